/*
 * Tests the intro's random generator and the falling pieces it drives. A reset draws four values
 * that pick a piece's shape, delay, x and depth, and each advance step counts the delay down, then
 * lowers the piece until it starts again at the top. The generator's state is shared, so each test
 * that resets a piece seeds it first.
 */
#include "frontend/falling_pieces.h"
#include "frontend/intro.h"

#include <gtest/gtest.h>

namespace {

TEST(IntroRandom, FollowsTheLinearCongruenceFromAKnownState) {
    seedIntroRandom(1);
    const int expected[] = {38, 126, 33, 363, 459, 475, 98, 347};
    for (int value : expected) EXPECT_EQ(introRandom(), value);
}

// Every draw stays in 0 to 479, and over 200000 draws from this seed both ends turn up.
TEST(IntroRandom, CoversZeroTo479AndNeverMore) {
    seedIntroRandom(0xFFFFFFFFu);
    bool seenZero = false, seenTop = false;
    for (int i = 0; i < 200000; ++i) {
        const int r = introRandom();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 480);
        seenZero = seenZero || r == 0;
        seenTop = seenTop || r == 479;
    }
    EXPECT_TRUE(seenZero);
    EXPECT_TRUE(seenTop);
}

TEST(FallingPiece, ResetDrawsShapeDelayXAndDepthInThatOrder) {
    // From this state the generator gives 449, 441, 454, 385.
    seedIntroRandom(0xDEADBEEFu);
    resetFallingPiece(7);
    const FallingPiece& p = fallingPiece(7);
    EXPECT_EQ(p.vertices, kPieceMeshes[4].vertices); // 449 mod 5: the S
    EXPECT_EQ(p.indices, kPieceMeshes[4].indices);
    EXPECT_EQ(p.indexCount, 72);
    // With these draws, delay is 441 + 60 = 501, x is 454 / 48 − 5 ≈ 4.46 and z is 385 / −96 − 1 ≈
    // −5.01.
    EXPECT_EQ(p.delay, 441 + 60);
    EXPECT_EQ(p.age, 0);
    EXPECT_FLOAT_EQ(p.x, 454 / 48.0f - 5.0f);
    EXPECT_FLOAT_EQ(p.z, 385 / -96.0f - 1.0f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
}

TEST(FallingPiece, WaitsItsDelayFallsAndStartsAgainOnceBelowTheScreen) {
    seedIntroRandom(12345);
    resetFallingPiece(0);
    const FallingPiece& p = fallingPiece(0);
    const int delay = p.delay;
    for (int i = 0; i < delay; ++i) advanceFallingPiece(0);
    ASSERT_EQ(p.delay, 0);
    ASSERT_EQ(p.age, 0);
    ASSERT_FLOAT_EQ(p.y, 4.0f);

    float lastY = p.y;
    int steps = 0;
    // The loop runs at least once, since age is 0 when the fall starts, and stops when the reset
    // brings age back to 0.
    while (p.age != 0 || steps == 0) {
        ASSERT_GE(p.y, -4.5f);
        lastY = p.y;
        advanceFallingPiece(0);
        ++steps;
        ASSERT_LT(steps, 1000);
    }
    // It fell 0.015 a step, was reset on the first step that took it below -4.5, and waits again at the top.
    EXPECT_EQ(steps, 567);
    EXPECT_LT(lastY - 0.015f, -4.5f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_GE(p.delay, 60);
    EXPECT_LT(p.delay, 540);
}

TEST(FallingPiece, ResetOfAllKeepsEveryPieceOnScreenAndHidden) {
    seedIntroRandom(99);
    resetFallingPieces();
    for (int i = 0; i < kFallingPieceCount; ++i) {
        const FallingPiece& p = fallingPiece(i);
        // At least 60 steps of waiting: the first intro frame (two steps) shows no piece.
        EXPECT_GE(p.delay, 60) << i;
        EXPECT_GE(p.x, -5.0f) << i;
        EXPECT_LT(p.x, 5.0f) << i;
        EXPECT_LE(p.z, -1.0f) << i;
        EXPECT_GT(p.z, -6.0f) << i;
    }
}

// The split lies at z = −3: a piece strictly in front of it is in the front layer, and one at −3
// or further back is not.
TEST(FallingPiece, TheLayerPlaneBelongsToTheBackLayer) {
    const struct {
        float z;
        bool front;
    } cases[] = {{-1.0f, true}, {-2.99f, true}, {-3.0f, false}, {-3.01f, false}, {-5.99f, false}};
    for (const auto& c : cases) {
        FallingPiece p{};
        p.z = c.z;
        EXPECT_EQ(inFrontLayer(p), c.front) << c.z;
    }
}

} // namespace
