// The quit question's keys: Return is also the game's pause key, so neither it nor Esc may answer Yes.
#include "window/quit_question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(QuitQuestion, ReturnAndEscapeAnswerNoAndYesIsAButtonOfItsOwn) {
    const auto onReturn = std::find_if(std::begin(kQuitButtons), std::end(kQuitButtons),
                                       [](const QuitButton& b) { return b.onReturn; });
    const auto onEscape = std::find_if(std::begin(kQuitButtons), std::end(kQuitButtons),
                                       [](const QuitButton& b) { return b.onEscape; });
    ASSERT_NE(onReturn, std::end(kQuitButtons));
    ASSERT_NE(onEscape, std::end(kQuitButtons));
    EXPECT_EQ(onReturn->answer, QuitAnswer::kNo);
    EXPECT_EQ(onEscape->answer, QuitAnswer::kNo);
    EXPECT_TRUE(std::any_of(std::begin(kQuitButtons), std::end(kQuitButtons),
                            [](const QuitButton& b) { return b.answer == QuitAnswer::kYes; }));
}

} // namespace
