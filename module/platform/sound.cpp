#include "platform/sound.h"

#include "platform/wav_check.h"

#include "pspthreadman.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSoundThreadPriority = 18; // more urgent than the game thread
constexpr int kSoundThreadStackSize = 0x10000;
constexpr int kSampleVoices = 8;
constexpr UWORD kFullVolume = 255; // the library's scale runs to 256
constexpr SceUInt kShutdownWaitMicros = 100000;
// With the output switched off the update has nothing to wait on: the thread sleeps about one audio block
// (1024 frames at 44100 Hz) between updates instead of spinning.
constexpr SceUInt kIdleDelayMicros = 23000;

struct SoundState {
    // Whether the library is initialised. Without it the library cannot even load a sample (it would crash), so
    // loads are refused with the reason it gave when it failed to start.
    bool libraryRunning = false;
    bool outputOn = false;
    int startError = MMERR_OPENING_AUDIO;
    SceUID thread = -1;
    // Written by the game thread, read by the sound thread once per update.
    std::atomic<bool> stopRequested{false};
};

SoundState sound;

// A refused sample file is reported with the library's own text for that kind of failure.
int libraryError(WavRefusal refusal) {
    switch (refusal) {
    case WavRefusal::unreadable: return MMERR_OPENING_FILE;
    case WavRefusal::tooLarge: return MMERR_SAMPLE_TOO_BIG;
    default: return MMERR_UNKNOWN_WAVE_TYPE;
    }
}

// Failures are learned from the results and MikMod_errno instead.
void ignoreLibraryError() {}

// The library may outlive this module in the process (it is shared), and registering its loaders a second time ties
// their list into a loop that never ends: they are registered only where none are yet.
void registerLoadersOnce() {
    CHAR* registered = MikMod_InfoLoader();
    if (!registered) MikMod_RegisterAllLoaders();
    MikMod_free(registered);
}

// The library's update mixes one block and hands it to the audio output, which holds the thread until there is room:
// so the loop runs exactly at the pace of playback.
int soundThreadEntry(SceSize /*args*/, void* /*argp*/) {
    while (!sound.stopRequested.load(std::memory_order_acquire)) {
        MikMod_Update();
        sceKernelDelayThread(MikMod_Active() ? 1 : kIdleDelayMicros);
    }
    return 0;
}

} // namespace

int initSound() {
    sound.stopRequested.store(false, std::memory_order_release);
    sound.thread = -1;

    if (!MikMod_InitThreads()) std::printf("MikMod_InitThreads failed..\n");
    MikMod_RegisterErrorHandler(ignoreLibraryError);
    MikMod_RegisterAllDrivers();
    registerLoadersOnce();
    // 16-bit stereo with software mixing of samples and music; no surround.
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC;
    if (MikMod_Init("")) {
        sound.startError = MikMod_errno;
        std::printf("Could not initialize sound, reason: %s.\n", MikMod_strerror(sound.startError));
        return 4;
    }
    sound.libraryRunning = true;
    // The music voices are fixed here once: loading a song that asks for voices of its own would resize the mixer,
    // which silences every sound that plays. Songs are loaded without asking (see music.cpp).
    MikMod_SetNumVoices(kMusicVoices, kSampleVoices);
    MikMod_EnableOutput();
    sound.outputOn = true;

    sound.thread =
        sceKernelCreateThread("KokmeloAudio", soundThreadEntry, kSoundThreadPriority, kSoundThreadStackSize, 0, nullptr);
    if (sound.thread > 0) {
        if (sceKernelStartThread(sound.thread, 0, nullptr) >= 0) return 1;
        // A thread that never ran is as good as none: do not report sound as running.
        sceKernelDeleteThread(sound.thread);
        sound.thread = -1;
    }
    std::printf("Could not create thread.\n");
    return 2;
}

void shutdownSound() {
    sound.stopRequested.store(true, std::memory_order_release);
    if (sound.thread > 0) {
        // The thread notices the flag within one update (at most about a millisecond of waiting for the output).
        // Should it take longer, wait on: the library must not end under a running update.
        SceUInt timeout = kShutdownWaitMicros;
        if (sceKernelWaitThreadEnd(sound.thread, &timeout) == SCE_KERNEL_ERROR_WAIT_TIMEOUT)
            sceKernelWaitThreadEnd(sound.thread, nullptr);
        sceKernelDeleteThread(sound.thread);
        sound.thread = -1;
    }
    MikMod_Exit();
    sound.libraryRunning = false;
    sound.outputOn = false;
}

int loadSample(const char* path, SAMPLE*& sample) {
    sample = nullptr;
    if (!sound.libraryRunning) {
        std::printf("%s\n", MikMod_strerror(sound.startError));
        return 4;
    }
    std::vector<uint8_t> file, plain;
    WavRefusal refusal = readWavFile(path, file);
    if (refusal == WavRefusal::none) refusal = plainWav(file, plain);
    if (refusal != WavRefusal::none) {
        std::printf("%s\n", MikMod_strerror(libraryError(refusal)));
        return 4;
    }
    sample = Sample_LoadMem(reinterpret_cast<const char*>(plain.data()), int(plain.size()));
    if (sample && sample->handle < 0) {
        // The library hands back a sample whose sound it could not store (out of memory or of handles); freeing it
        // the library's way would free at index -1 of its sound table, so only the record goes.
        MikMod_free(sample);
        sample = nullptr;
    }
    if (sample) {
        // The library's WAV loader leaves a sample panned hard left; the effects belong in the middle.
        sample->panning = PAN_CENTER;
        return 1;
    }
    std::printf("%s\n", MikMod_strerror(MikMod_errno));
    return 4;
}

void playSample(SAMPLE* sample) {
    if (!sample) return; // a sample that failed to load stays silent
    // Flags 0: not critical, so when all 8 voices sound the library takes one over. When it finds none it returns
    // -1, which the volume call ignores.
    const SBYTE voice = Sample_Play(sample, 0, 0);
    Voice_SetVolume(voice, kFullVolume);
}

void freeSample(SAMPLE* sample) { Sample_Free(sample); }

void setSoundOutput(bool on) {
    // The library's switches reach into its driver, which is there only while the library runs.
    if (!sound.libraryRunning) return;
    if (on)
        MikMod_EnableOutput();
    else
        MikMod_DisableOutput();
    sound.outputOn = on;
}

bool soundRunning() { return sound.libraryRunning; }

bool soundOutputOn() { return sound.libraryRunning && sound.outputOn; }
