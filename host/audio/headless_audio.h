// Audio of the headless front end: no sound device. Blocks are paced on the virtual clock, as the console's
// double-buffered output would take them, and can be captured to a WAV file at their place in virtual time.
//
// Pacing: a block may be queued while fewer than two blocks lie ahead of the virtual time (the one playing counts).
// Each block follows the one before; after a time without blocks (output off) it starts at the virtual time.
// Determinism: at each vertical blank, while the sound library plays, the game thread waits (a bounded real time)
// until the sound thread has filled the queue again. All mixing thus happens while the game is parked in its
// vertical blank, never during its frame, and the same run gives the same capture.
#pragma once
#include "audio/wav_capture.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

class HeadlessAudio {
public:
    explicit HeadlessAudio(std::string capturePath); // empty: no capture

    // Sound thread: see device::Backend::audioHasRoom and audioSubmit.
    bool hasRoom(int maxWaitMicros);
    bool submit(const int16_t* block, int maxWaitMicros);
    // Game thread, from the sound library's output switch: see device::Backend::audioPlaying.
    void setPlaying(bool playing);
    // Called at each vertical blank once the virtual clock has moved to this many microseconds since the start.
    void advanceTo(uint64_t elapsedMicros);
    // Ends the run's audio; writes the capture (up to the virtual time reached) if one was asked for. False when it
    // could not be written. Later calls give the same answer.
    bool finish();

    // Where the next block will go and where virtual time stands, in frames (for tests).
    uint64_t queueEnd() const;
    uint64_t now() const;

private:
    bool roomLocked() const;
    bool producerExpectedLocked() const;
    void waitFilledLocked(std::unique_lock<std::mutex>& lock);

    std::string capturePath_;
    WavCapture capture_;
    bool captureFailed_ = false;
    bool finished_ = false;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t now_ = 0;      // virtual time in frames
    uint64_t queueEnd_ = 0; // frame position where the next block goes
    bool playing_ = false;
    // Set when the sound thread failed to come within the fill wait (no thread, or a stalled one), so that the game
    // is not held at every vertical blank; cleared as soon as it comes again.
    bool producerAbsent_ = false;
};
