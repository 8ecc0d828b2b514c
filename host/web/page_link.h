// What the program and its web page share, in the program's memory, which the page reads and writes directly (the
// memory is shared between the threads of the page). The page finds it through kokmelo_page_link() and reads its
// fields as 32-bit words at fixed places, with Atomics for the counters:
//   word 0  frameSerial   frames published so far; frame n lies in frames[n % 2]
//   word 1  buttons       the console's buttons the player holds (PSP_CTRL_* bits), written by the page
//   word 2  stick         x | y << 8, 128 each at rest, written by the page
//   word 3  still         nonzero while the page is hidden or has lost the focus: the console stands still
//   word 4  audioWritten  stereo frames the program has put into the audio ring, counted from 0 (wrapping)
//   word 5  audioRead     stereo frames the page's audio worklet has taken from the ring
//   word 6  audioPlaying  the sound library's output switch
//   word 7  standingStill nonzero while the game is held at its vertical blank because of `still`
//   then    frames[2][480 * 272] packed RGBA pixels (from byte 32), then the ring of kAudioRingFrames stereo 16-bit
//           frames
#pragma once
#include "device/backend.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr int kAudioRingFrames = 4 * device::kAudioBlockFrames;
constexpr int32_t kStickAtRest = 128 | 128 << 8;

// All zero until the backend starts (so the link takes no room in the program file); the backend sets the stick at
// rest.
struct PageLink {
    std::atomic<int32_t> frameSerial;
    std::atomic<int32_t> buttons;
    std::atomic<int32_t> stick;
    std::atomic<int32_t> still;
    std::atomic<int32_t> audioWritten;
    std::atomic<int32_t> audioRead;
    std::atomic<int32_t> audioPlaying;
    std::atomic<int32_t> standingStill;
    uint32_t frames[2][device::kScreenWidth * device::kScreenHeight];
    int16_t audioRing[kAudioRingFrames * 2];
};
static_assert(sizeof(std::atomic<int32_t>) == 4, "the page reads the counters as 32-bit words");
static_assert(offsetof(PageLink, frames) == 32, "the page finds the frames at byte 32 (web/page.js)");

// The one link of this program.
PageLink& pageLink();

extern "C" {
// For the page: the link's address in the program's memory.
PageLink* kokmelo_page_link();
}
