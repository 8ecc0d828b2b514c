// Debris: one heap record per brick or ball that bursts from a cleared cell. It flies in a parabola, fades over 255
// frames and is freed once it is found outside the screen area.
#include "game/debris.h"
#include "game/play_screen.h"

#include <new>

namespace {
constexpr float kGravity = 0.05f;
// The area a debris may be in: a record found outside it is freed.
constexpr float kLeftEdge = -16.0f;
constexpr float kRightEdge = 480.0f;
constexpr float kTopEdge = -16.0f;
constexpr float kBottomEdge = 272.0f;

Debris* head = nullptr;
Debris* tail = nullptr;

// A speed from -2.0 up to 1.99609375 pixels a frame.
float randomSpeed() { return random1024() / 256.0f - 2.0f; }

bool outsideScreen(const Debris& d) {
    return d.x < kLeftEdge || d.x > kRightEdge || d.y < kTopEdge || d.y > kBottomEdge;
}

// Unlinks and frees one record; previous is the record before it, or null at the head.
Debris* removeDebris(Debris* previous, Debris* debris) {
    Debris* next = debris->next;
    (previous ? previous->next : head) = next;
    if (tail == debris) tail = previous;
    delete debris;
    return next;
}
} // namespace

void spawnDebris(int32_t x, int32_t y, int32_t textureId, float size) {
    // Nothing depends on one flying brick: one that cannot be had is left out.
    Debris* debris = new (std::nothrow) Debris{};
    if (!debris) return;
    debris->x = static_cast<float>(x);
    debris->y = static_cast<float>(y);
    debris->vx = randomSpeed();
    debris->vy = randomSpeed();
    debris->gravity = kGravity;
    debris->size = size;
    debris->textureId = textureId;
    debris->alpha = 255;
    (tail ? tail->next : head) = debris;
    tail = debris;
}

const Debris* firstDebris() { return head; }

void updateDebris() {
    // Found outside now, after it was drawn there once: a record that crosses the border is shown one more frame.
    Debris* previous = nullptr;
    for (Debris* d = head; d;) {
        if (outsideScreen(*d)) {
            d = removeDebris(previous, d);
        } else {
            previous = d;
            d = d->next;
        }
    }
    for (Debris* d = head; d; d = d->next) {
        d->x += d->vx;
        d->y += d->vy;
        d->vy += d->gravity;
        if (d->alpha > 0) --d->alpha;
    }
}

void freeAllDebris() {
    while (head) removeDebris(nullptr, head);
}
