// The console's audio output as a libmikmod output driver. The library's software mixer fills blocks of
// kAudioBlockFrames stereo 16-bit frames and the driver hands them to the backend, which keeps at most two waiting
// to be played, as the console's double-buffered audio channel does. The driver is registered when the device
// library loads, before any game can register the library's own drivers, so that device 0 (the first registered
// driver that finds its device) is always this one.
//
// On the console the sound thread blocks inside the audio call until there is room. Here the library calls Update
// with its own lock held, and the game's Sample_Play and Voice_SetVolume wait for that lock: a wait for room inside
// Update would hold up the game. So the driver only looks for room (it asks before it mixes: a block mixed early
// would hold stale sound) and, finding none, returns at once; the thread then blocks at its next kernel delay,
// which the game's update loop makes right after each update, with no lock held (waitForAudioRoom).
//
// The host's music and effects volumes reach the library here too: Update writes them into the library's own music
// and effects volumes with its lock held, where the library reads them whenever it sets a voice's volume (the
// player at each tick of the song, the game's Voice_SetVolume after it starts an effect).
#include "device/backend.h"

#include "../internal.h"

#include <mikmod.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace {

constexpr int kBlockSamples = device::kAudioBlockFrames * 2; // interleaved left, right
constexpr ULONG kBlockBytes = kBlockSamples * sizeof(int16_t);
// A backend that cannot tell room ahead of a submit may make the submit wait, but never longer than this.
constexpr int kSubmitWaitMicros = 1000;
// Longer than one block takes to play (23 ms): room has come by then unless the output is held (a window without
// focus), and the thread then simply comes round again.
constexpr int kRoomWaitMicros = 30000;
constexpr int kMaxVoices = 256; // voice numbers are bytes

// Set on the sound thread when its update found the output full; its next kernel delay waits for room.
thread_local bool outputFull = false;

// Only ever touched with the library's lock held (Update, PlayStop, Init all run under it).
std::array<int16_t, kBlockSamples> block;
bool blockMixed = false;

// The library unloads a sample without taking its lock (Sample_Free), while the sound thread may be mixing that very
// sample. This lock serialises mixing, voice starts and unloading; it is always taken after the library's lock. It is
// taken again by the thread that holds it when a song plays: the module player starts its notes from inside the mix.
std::recursive_mutex mixing;
// The sample handle each voice was last started with, so that unloading a sample also stops the voices playing it
// (otherwise a voice would read freed memory, or a later sample loaded into the same handle).
std::array<SWORD, kMaxVoices> voiceSample;

// The host's volumes in percent, set from any thread.
std::atomic<int> musicPercent{100};
std::atomic<int> effectsPercent{100};

// The library's volumes run to 128: 100 percent is exactly its own default, so full volume mixes as it always has.
UBYTE libraryVolume(int percent) { return static_cast<UBYTE>((percent * 128 + 50) / 100); }

device::Backend* backend() { return device::backend(); }

BOOL isPresent() {
    // Always "present": with no usable output Init fails and the library reports it, rather than falling back to a
    // desktop sound server that the device does not pace.
    return 1;
}

int init() {
    device::Backend* b = backend();
    if (!b || !b->audioOpen()) {
        MikMod_errno = MMERR_OPENING_AUDIO;
        return 1;
    }
    blockMixed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(mixing);
        voiceSample.fill(-1);
    }
    return VC_Init();
}

void exitDriver() { VC_Exit(); }

int playStart() {
    if (device::Backend* b = backend()) b->audioPlaying(true);
    return VC_PlayStart();
}

void playStop() {
    VC_PlayStop();
    blockMixed = false; // a block mixed before the output went off must not play when it comes back
    if (device::Backend* b = backend()) b->audioPlaying(false);
}

void update() {
    md_musicvolume = libraryVolume(musicPercent.load(std::memory_order_relaxed));
    md_sndfxvolume = libraryVolume(effectsPercent.load(std::memory_order_relaxed));
    device::Backend* b = backend();
    if (!b) return;
    if (!blockMixed) {
        if (!b->audioHasRoom(0)) {
            outputFull = true;
            return;
        }
        std::lock_guard<std::recursive_mutex> lock(mixing);
        VC_WriteBytes(reinterpret_cast<SBYTE*>(block.data()), kBlockBytes);
        blockMixed = true;
    }
    if (!b->audioSubmit(block.data(), kSubmitWaitMicros)) {
        outputFull = true;
        return;
    }
    blockMixed = false;
    // Usually that block filled the output: the thread's next delay then waits for room at once, rather than coming
    // round for one more update that would only find the output full (a wake-up less per block).
    if (!b->audioHasRoom(0)) outputFull = true;
}

void voicePlay(UBYTE voice, SWORD handle, ULONG start, ULONG size, ULONG repStart, ULONG repEnd, UWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(mixing);
    voiceSample[voice] = handle;
    VC_VoicePlay(voice, handle, start, size, repStart, repEnd, flags);
}

void sampleUnload(SWORD handle) {
    std::lock_guard<std::recursive_mutex> lock(mixing);
    for (int voice = 0; voice < kMaxVoices; ++voice) {
        if (voiceSample[voice] != handle) continue;
        VC_VoiceStop(static_cast<UBYTE>(voice));
        voiceSample[voice] = -1;
    }
    VC_SampleUnload(handle);
}

MDRIVER consoleAudio = {
    nullptr,                       // next
    "Console audio output",        // Name
    "Console audio output v1.0",   // Version
    0,                             // HardVoiceLimit
    255,                           // SoftVoiceLimit
    "console",                     // Alias
    "",                            // CmdLineHelp
    nullptr,                       // CommandLine
    isPresent,
    VC_SampleLoad,
    sampleUnload,
    VC_SampleSpace,
    VC_SampleLength,
    init,
    exitDriver,
    nullptr, // Reset: the library re-initialises instead
    VC_SetNumVoices,
    playStart,
    playStop,
    update,
    nullptr, // Pause
    VC_VoiceSetVolume,
    VC_VoiceGetVolume,
    VC_VoiceSetFrequency,
    VC_VoiceGetFrequency,
    VC_VoiceSetPanning,
    VC_VoiceGetPanning,
    voicePlay,
    VC_VoiceStop,
    VC_VoiceStopped,
    VC_VoiceGetPosition,
    VC_VoiceRealVolume,
};

struct RegisterAtLoad {
    RegisterAtLoad() { MikMod_RegisterDriver(&consoleAudio); }
} registerAtLoad;

} // namespace

namespace device {

void setAudioVolumes(int music, int effects) {
    musicPercent.store(std::clamp(music, 0, 100), std::memory_order_relaxed);
    effectsPercent.store(std::clamp(effects, 0, 100), std::memory_order_relaxed);
}

} // namespace device

namespace device::internal {

uint64_t waitForAudioRoom() {
    if (!outputFull) return 0;
    outputFull = false;
    Backend* b = device::backend();
    if (!b) return 0;
    const auto start = std::chrono::steady_clock::now();
    b->audioHasRoom(kRoomWaitMicros);
    return uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

} // namespace device::internal
