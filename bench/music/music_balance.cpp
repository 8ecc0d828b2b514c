// How loud the music may play under the effects. Each theme is played for a pass (or the seconds given) at full
// music volume and each effect alone at full volume, through the game's own sound system against a virtual console;
// from their levels follows the highest music volume (percent, as settings.ini's music_volume) at which every effect
// stands at least 7 dB above every theme's RMS and a theme's peak plus an effect's peak stays below full scale.
// That volume is then checked by ear's stand-in: each theme with every effect played over it, looking for clipping.
//   build/bench/music/bench_music_balance [SECONDS]
#include "music/music_analysis.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "sound/virtual_console.h"
#include "sound/wav_file.h"

#include "device/backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kMarginDb = 7;
constexpr int kFullScale = 32767;
const char* const kThemes[] = {"title", "classic", "color"};
const Song kThemeSongs[] = {Song::Title, Song::Classic, Song::Color};
const char* const kEffects[] = {"brick_drop.wav", "lines.wav", "new_level.wav"};

struct Level {
    double rmsDb = 0;
    int peak = 0;
};

std::string dataFolder() {
    const char* build = std::getenv("KOKMELO_BUILD");
    return std::string(build ? build : "build") + "/stage/GAME_Kokmelo";
}

std::string captureFile() { return "/tmp/kokmelo-music-balance.wav"; }

// Runs the game's sound system on a fresh virtual console for the given frames; at each frame the callback may play.
template <typename EachFrame>
std::vector<int16_t> render(int musicPercent, int frames, EachFrame eachFrame) {
    std::vector<int16_t> audio;
    {
        VirtualConsole console(captureFile());
        device::setAudioVolumes(musicPercent, 100);
        if (initSound() != 1) return audio;
        loadMusic(dataFolder().c_str());
        for (int frame = 0; frame < frames; ++frame) {
            eachFrame(frame);
            musicFrame();
            console.runFrames(1);
        }
        freeMusic();
        shutdownSound();
        console.finish();
    }
    WavData wav;
    if (readWav(captureFile(), wav)) audio = wav.samples;
    std::remove(captureFile().c_str());
    return audio;
}

Level levelOf(const std::vector<int16_t>& audio, int64_t from, int64_t to) {
    Level level;
    level.rmsDb = rmsDbfs(audio, from, to);
    for (int64_t k = 2 * from; k < 2 * to; ++k) level.peak = std::max(level.peak, std::abs(int(audio[k])));
    return level;
}

Level themeLevel(Song song, int seconds) {
    const std::vector<int16_t> audio = render(100, seconds * 60, [song](int frame) {
        if (frame == 0) playSong(song);
    });
    return levelOf(audio, 44100, int64_t(audio.size() / 2));
}

// The effect's level over its own length, as the game plays it (full volume, on one of the effect voices).
Level effectLevel(const char* file) {
    SAMPLE* sample = nullptr;
    int64_t length = 0;
    const std::vector<int16_t> audio = render(0, 120, [&](int frame) {
        if (frame == 0 && loadSample((dataFolder() + "/Samples/" + file).c_str(), sample) == 1)
            length = sample->length;
        if (frame == 10) playSample(sample);
        if (frame == 119) freeSample(sample);
    });
    const int64_t start = std::max<int64_t>(firstSoundFrame(audio), 0);
    return levelOf(audio, start, std::min<int64_t>(start + length, int64_t(audio.size() / 2)));
}

// Every effect over the theme, one after another, at the music volume: the loudest sample heard.
int loudestOver(Song song, int musicPercent, int seconds) {
    std::vector<SAMPLE*> samples(std::size(kEffects), nullptr);
    const std::vector<int16_t> audio = render(musicPercent, seconds * 60, [&](int frame) {
        if (frame == 0) {
            playSong(song);
            for (size_t i = 0; i < samples.size(); ++i)
                loadSample((dataFolder() + "/Samples/" + kEffects[i]).c_str(), samples[i]);
        }
        if (frame > 60 && frame % 20 == 0) playSample(samples[(frame / 20) % samples.size()]);
        if (frame == seconds * 60 - 1)
            for (SAMPLE* sample : samples) freeSample(sample);
    });
    return levelOf(audio, 0, int64_t(audio.size() / 2)).peak;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 120;
    std::vector<Level> themes, effects;
    for (size_t i = 0; i < std::size(kThemes); ++i) {
        themes.push_back(themeLevel(kThemeSongs[i], seconds));
        std::printf("theme %-8s at music volume 100: RMS %6.1f dBFS, peak %5d\n", kThemes[i], themes.back().rmsDb,
                    themes.back().peak);
    }
    for (const char* file : kEffects) {
        effects.push_back(effectLevel(file));
        std::printf("effect %-14s: RMS %6.1f dBFS over its length, peak %5d\n", file, effects.back().rmsDb,
                    effects.back().peak);
    }
    // The output driver scales the music by (percent * 128 + 50) / 100 out of 128.
    int best = 0;
    for (int percent = 1; percent <= 100; ++percent) {
        const double gain = double((percent * 128 + 50) / 100) / 128;
        bool fits = true;
        for (const Level& theme : themes)
            for (const Level& effect : effects)
                fits = fits && effect.rmsDb - (theme.rmsDb + 20 * std::log10(gain)) >= kMarginDb &&
                       theme.peak * gain + effect.peak < kFullScale;
        if (fits) best = percent;
    }
    std::printf("highest music volume with every effect %.0f dB above every theme and no clipping: %d\n", kMarginDb,
                best);
    const double gain = double((best * 128 + 50) / 100) / 128;
    for (size_t i = 0; i < std::size(kThemes); ++i) {
        double margin = 1e9;
        for (const Level& effect : effects)
            margin = std::min(margin, effect.rmsDb - themes[i].rmsDb - 20 * std::log10(gain));
        std::printf("at %d: theme %-8s RMS %6.1f dBFS, quietest effect %.1f dB above it, loudest sample with effects "
                    "over it %d of %d\n",
                    best, kThemes[i], themes[i].rmsDb + 20 * std::log10(gain), margin,
                    loudestOver(kThemeSongs[i], best, std::min(seconds, 30)), kFullScale);
    }
    return 0;
}
