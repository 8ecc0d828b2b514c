// The game's sound calls through the device's output driver into the headless audio, captured and checked as a
// player would hear it: when a sound begins, how loud it is, and when there is silence.
#include "gfx/temp_dir.h"
#include "platform/sound.h"
#include "virtual_console.h"
#include "wav_chunks.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int64_t kFrameAudio = VirtualConsole::kFrameAudio;
constexpr int64_t kBlock = VirtualConsole::kBlock;
constexpr int16_t kAmplitude = 10000;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { startConsole(); }

    void TearDown() override {
        if (soundStarted_) shutdownSound();
        console_.reset();
    }

    void startConsole(bool hasAudioDevice = true) {
        console_.reset();
        console_ = std::make_unique<VirtualConsole>(dir_.file("capture.wav"), hasAudioDevice);
    }

    int startSound() {
        soundStarted_ = true;
        return initSound();
    }

    // Ends the sound system and the run; returns the captured stereo frames.
    std::vector<int16_t> endCapture() {
        shutdownSound();
        soundStarted_ = false;
        EXPECT_TRUE(console_->finish());
        WavData wav;
        EXPECT_TRUE(readWav(dir_.file("capture.wav"), wav));
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_EQ(static_cast<int64_t>(wav.samples.size()), console_->frames() * kFrameAudio * 2);
        return wav.samples;
    }

    std::string writeSample(const std::string& name, const std::vector<int16_t>& samples, int channels = 1,
                            int rate = 44100, int bits = 16) {
        const std::string path = dir_.file(name);
        writeWav(path, samples, channels, rate, bits);
        return path;
    }

    SAMPLE* load(const std::string& path) {
        SAMPLE* sample = nullptr;
        EXPECT_EQ(loadSample(path.c_str(), sample), 1);
        EXPECT_NE(sample, nullptr);
        return sample;
    }

    VirtualConsole& console() { return *console_; }

    TempDir dir_;

private:
    std::unique_ptr<VirtualConsole> console_;
    bool soundStarted_ = false;
};

// The output holds at most two blocks, the one playing among them: a sample played in a frame sounds from the first
// block queued after that frame, which begins more than one and at most two blocks after the frame's time.
void expectSoundsFromNextBlock(const std::vector<int16_t>& capture, int64_t playedAtFrame, int64_t searchFrom = 0) {
    const int64_t played = playedAtFrame * kFrameAudio;
    const int64_t onset = firstSoundFrame(capture, searchFrom);
    EXPECT_GT(onset, played + kBlock);
    EXPECT_LE(onset, played + 2 * kBlock);
}

TEST_F(SoundTest, PlayedSampleSoundsFromTheNextBlockAtFullVolume) {
    ASSERT_EQ(startSound(), 1);
    SAMPLE* tone = load(writeSample("tone.wav", squareWave(4410, kAmplitude)));
    console().runFrames(10);
    // The game's frame takes its time before the sample is played; the sound thread must not have mixed ahead.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    playSample(tone);
    console().runFrames(20);
    freeSample(tone);
    const auto capture = endCapture();

    expectSoundsFromNextBlock(capture, 10);
    // The library mixes one voice at full volume (255 of its 256 steps) to half scale, leaving headroom for the
    // other voices, and shares it evenly between left and right.
    const int64_t onset = firstSoundFrame(capture);
    const int left = peakIn(capture, onset, onset + 4410, 0);
    const int right = peakIn(capture, onset, onset + 4410, 1);
    EXPECT_NEAR(left, kAmplitude * 255 / 256 / 4, kAmplitude / 100) << "the effect sounds in the middle";
    EXPECT_NEAR(right, kAmplitude * 255 / 256 / 4, kAmplitude / 100) << "the effect sounds in the middle";
    EXPECT_EQ(peakIn(capture, onset + 4410 + kBlock, console().frames() * kFrameAudio), 0) << "the sample ended";
}

// The host's volumes reach the mix: the library's own volumes (0-128) follow them, an effect at half the effects
// volume sounds at about half its amplitude, and music switched off leaves the effects exactly as they were.
TEST_F(SoundTest, HostVolumesScaleTheEffectsAndMusicOffLeavesThemAlone) {
    auto playTone = [&](int musicPercent, int effectsPercent, int libraryMusic, int libraryEffects) {
        device::setAudioVolumes(musicPercent, effectsPercent);
        startConsole();
        EXPECT_EQ(startSound(), 1);
        SAMPLE* tone = load(writeSample("tone.wav", squareWave(4410, kAmplitude)));
        console().runFrames(10); // the sound thread's updates have handed the volumes to the library
        playSample(tone);
        console().runFrames(20);
        freeSample(tone);
        auto capture = endCapture(); // the sound thread has ended: the library's volumes may be read
        EXPECT_EQ(md_musicvolume, libraryMusic) << musicPercent;
        EXPECT_EQ(md_sndfxvolume, libraryEffects) << effectsPercent;
        return capture;
    };
    const auto full = playTone(100, 100, 128, 128);
    const auto musicOff = playTone(-5, 100, 0, 128);
    const auto half = playTone(40, 50, 51, 64);
    device::setAudioVolumes(100, 100);
    EXPECT_TRUE(musicOff == full) << "music off changed the effects";
    const int64_t onset = firstSoundFrame(full);
    ASSERT_GE(onset, 0);
    EXPECT_EQ(firstSoundFrame(half), onset);
    const int fullPeak = peakIn(full, onset, onset + 4410);
    EXPECT_NEAR(peakIn(half, onset, onset + 4410), fullPeak / 2, fullPeak / 50);
}

TEST_F(SoundTest, SameRunGivesTheSameCapture) {
    auto run = [&] {
        EXPECT_EQ(startSound(), 1);
        SAMPLE* tone = load(writeSample("tone.wav", squareWave(3000, kAmplitude)));
        for (int frame = 0; frame < 40; ++frame) {
            if (frame % 7 == 3) playSample(tone);
            console().runFrames(1);
        }
        freeSample(tone);
        return endCapture();
    };
    const auto first = run();
    startConsole();
    const auto second = run();
    EXPECT_EQ(first, second);
}

struct LoadFailure {
    const char* name;
    std::optional<Bytes> file; // none: the file is missing
    const char* expectedOutput;
};

std::vector<LoadFailure> loadFailures() {
    const Bytes tone = simpleWav({}, 2000);
    Bytes cutShort = riffWave({{"fmt ", fmtBody({})}, {"data", Bytes(100, 0x11), 1000000}});
    return {
        {"missing", std::nullopt, "Could not open requested file\n"},
        {"empty", Bytes{}, "Sample format not recognized\n"},
        {"stereo", simpleWav({.channels = 2}, 2000), "Sample format not recognized\n"},
        {"no channels", simpleWav({.channels = 0, .blockAlign = 2}, 2000), "Sample format not recognized\n"},
        {"data past the end", cutShort, "Sample format not recognized\n"},
        {"no data", riffWave({{"fmt ", fmtBody({})}, {"data", {}}}), "Sample format not recognized\n"},
        {"far too long", Bytes(4u << 20 | 1, 0), "Out of memory to load sample\n"},
    };
}

class SampleLoadFailure : public SoundTest, public ::testing::WithParamInterface<LoadFailure> {};

// A refused file gives no sample and harms none loaded before it: that one still plays and is freed cleanly.
TEST_P(SampleLoadFailure, PrintsTheLibrarysReasonAndGivesNoSample) {
    ASSERT_EQ(startSound(), 1);
    SAMPLE* good = load(writeSample("good.wav", squareWave(2000, kAmplitude)));
    const std::string path = dir_.file("bad.wav");
    if (GetParam().file) writeBytes(path, *GetParam().file);
    SAMPLE* sample = reinterpret_cast<SAMPLE*>(0x1);
    ::testing::internal::CaptureStdout();
    const int result = loadSample(path.c_str(), sample);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().expectedOutput);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(sample, nullptr);
    // What the games then do with the missing sample is harmless.
    playSample(sample);
    freeSample(sample);
    playSample(good);
    console().runFrames(5);
    freeSample(good);
    EXPECT_GT(peakIn(endCapture(), 0, 5 * kFrameAudio), kAmplitude / 8);
}

std::string failureName(const ::testing::TestParamInfo<LoadFailure>& failure) {
    std::string name = failure.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sound, SampleLoadFailure, ::testing::ValuesIn(loadFailures()), failureName);

// The mixer holds 384 samples; a load past that is refused, and every sample loaded before it frees cleanly.
TEST_F(SoundTest, LoadPastTheMixersLastSampleIsRefused) {
    ASSERT_EQ(startSound(), 1);
    const std::string path = writeSample("click.wav", squareWave(10, kAmplitude));
    std::vector<SAMPLE*> loaded;
    SAMPLE* sample = nullptr;
    ::testing::internal::CaptureStdout();
    while (loaded.size() < 1000 && loadSample(path.c_str(), sample) == 1) loaded.push_back(sample);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Out of sample handles to load sample\n");
    EXPECT_EQ(loaded.size(), 384u);
    EXPECT_EQ(sample, nullptr);
    for (SAMPLE* s : loaded) freeSample(s);
    sample = load(path);
    freeSample(sample);
}

TEST_F(SoundTest, EightBitAndOtherRatesPlay) {
    ASSERT_EQ(startSound(), 1);
    SAMPLE* eightBit = load(writeSample("eight.wav", squareWave(2000, kAmplitude), 1, 44100, 8));
    SAMPLE* slow = load(writeSample("slow.wav", squareWave(1000, kAmplitude), 1, 22050));
    console().runFrames(2);
    playSample(eightBit);
    console().runFrames(20);
    playSample(slow);
    console().runFrames(20);
    freeSample(eightBit);
    freeSample(slow);
    const auto capture = endCapture();
    expectSoundsFromNextBlock(capture, 2);
    expectSoundsFromNextBlock(capture, 22, 22 * kFrameAudio);
    // 1000 frames at 22050 Hz last 2000 frames at 44100 Hz.
    const int64_t onset = firstSoundFrame(capture, 22 * kFrameAudio);
    EXPECT_GT(peakIn(capture, onset + 1900, onset + 1990), kAmplitude / 8);
    EXPECT_EQ(peakIn(capture, onset + 2100, onset + 4000), 0);
}

TEST_F(SoundTest, NinthSampleTakesOverAVoice) {
    ASSERT_EQ(startSound(), 1);
    SAMPLE* tone = load(writeSample("tone.wav", squareWave(44100, kAmplitude / 8)));
    SAMPLE* click = load(writeSample("click.wav", squareWave(200, kAmplitude)));
    console().runFrames(2);
    for (int i = 0; i < 8; ++i) playSample(tone);
    console().runFrames(10);
    playSample(click); // all eight voices still sound the tone
    console().runFrames(10);
    freeSample(tone);
    freeSample(click);
    const auto capture = endCapture();

    // Eight tones at an eighth of the amplitude add up to one at full (half of it on each side); the click, taking over one of their voices,
    // comes on top of seven.
    const int64_t clickAt = 12 * kFrameAudio;
    const int eightTones = peakIn(capture, clickAt - kBlock, clickAt);
    EXPECT_NEAR(eightTones, kAmplitude * 255 / 256 / 4, kAmplitude / 50);
    int64_t clickOnset = clickAt + kBlock + 1;
    const int withClick = peakIn(capture, clickOnset, clickAt + 2 * kBlock + 200);
    EXPECT_GT(withClick, eightTones * 3 / 2);
}

TEST_F(SoundTest, OutputSwitchSilencesAndBringsBackTheSound) {
    ASSERT_EQ(startSound(), 1);
    SAMPLE* tone = load(writeSample("long.wav", squareWave(44100 * 3, kAmplitude)));
    console().runFrames(2);
    playSample(tone);
    console().runFrames(18);
    MikMod_DisableOutput(); // frame 20: the pause begins
    console().runFrames(30);
    MikMod_EnableOutput(); // frame 50: the game resumes
    console().runFrames(30);
    freeSample(tone);
    const auto capture = endCapture();

    EXPECT_GT(peakIn(capture, 4 * kFrameAudio, 20 * kFrameAudio), kAmplitude / 8);
    // What was queued when the pause began still plays out.
    EXPECT_EQ(peakIn(capture, 20 * kFrameAudio + 2 * kBlock, 50 * kFrameAudio), 0);
    EXPECT_GT(peakIn(capture, 50 * kFrameAudio, 80 * kFrameAudio), kAmplitude / 8);
}

TEST_F(SoundTest, FreeingASoundingSampleSilencesIt) {
    ASSERT_EQ(startSound(), 1);
    SAMPLE* tone = load(writeSample("long.wav", squareWave(44100, kAmplitude)));
    console().runFrames(2);
    playSample(tone);
    console().runFrames(10);
    freeSample(tone); // frame 12
    // A new sample may take the freed one's place in the library; the old voice must not pick it up.
    SAMPLE* other = load(writeSample("other.wav", squareWave(44100, kAmplitude)));
    console().runFrames(20);
    freeSample(other);
    const auto capture = endCapture();

    EXPECT_GT(peakIn(capture, 4 * kFrameAudio, 12 * kFrameAudio), kAmplitude / 8);
    EXPECT_EQ(peakIn(capture, 12 * kFrameAudio + 2 * kBlock, 32 * kFrameAudio), 0);
}

TEST_F(SoundTest, WithoutAnAudioDeviceTheGameStaysSilent) {
    startConsole(false);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(startSound(), 4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not initialize sound, reason: Could not open sound device.\n");
    // The games go on loading and playing: each load is refused with the same reason, nothing sounds, nothing breaks.
    SAMPLE* tone = nullptr;
    const std::string path = writeSample("tone.wav", squareWave(4410, kAmplitude));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadSample(path.c_str(), tone), 4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not open sound device\n");
    EXPECT_EQ(tone, nullptr);
    playSample(tone);
    console().runFrames(10);
    freeSample(tone);
    const auto capture = endCapture();
    EXPECT_EQ(firstSoundFrame(capture), -1);
}

} // namespace
