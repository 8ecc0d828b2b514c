#include "platform/music.h"

#include "platform/file_bytes.h"
#include "platform/sound.h"

#include <mikmod.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Far more than a song of ours (tens of KB) or any module a player may bring.
constexpr size_t kMaxSongFileBytes = 16u << 20;
const char* const kSongNames[kSongCount] = {"title", "classic", "color", "game_over", "highscore"};
// The forms the library reads best; a player's own module may be any of them.
const char* const kSongForms[] = {".xm", ".it", ".s3m", ".mod"};
// The themes play on and on by their own jump back; the jingles end.
constexpr bool kSongLoops[kSongCount] = {true, true, true, false, false};
// After a jingle's last row its released notes fade by their own envelopes; then what may still ring is stopped.
constexpr int kReleaseFrames = 30;
// Frames held at silence at the end of a fade, before the song is stopped.
constexpr int kSilentFrames = 3;
constexpr int kVolumeGlideStep = (kFullSongVolume + kMusicFadeFrames - 1) / kMusicFadeFrames;

// What the game asked for last.
struct Wanted {
    Song song = Song::None;
    unsigned take = 0; // counts restarts, so that a restart of the same song is seen
    int tempo = 0;
    int volume = kFullSongVolume;
    unsigned channelsOff = 0; // one bit a channel
};

// What the module player does now.
struct Playing {
    Song song = Song::None;
    unsigned take = 0;
    MODULE* module = nullptr;
    int tempo = 0;
    int volume = 0;
    unsigned channelsOff = 0;
    int fadeFrames = 0; // frames of the fade-out towards a switch gone by
    int releaseFrames = 0; // frames since a jingle played its last row
    bool ended = false;
};

struct MusicState {
    MODULE* songs[kSongCount] = {};
    Wanted wanted;
    Playing playing;
};

MusicState music;

int index(Song song) { return static_cast<int>(song); }

// The first of the song's files that exists; the .xm name when there is none, for the message.
std::string songPath(const char* dataDirectory, const char* name) {
    const std::string stem = std::string(dataDirectory) + "/Music/" + name;
    for (const char* form : kSongForms) {
        if (FILE* f = std::fopen((stem + form).c_str(), "rb")) {
            std::fclose(f);
            return stem + form;
        }
    }
    return stem + kSongForms[0];
}

// The library's reason, or our own for a song with too many channels; none when the song is fine.
MODULE* loadSong(const std::string& path, std::string& reason) {
    std::vector<uint8_t> bytes;
    const FileBytes read = readFileBytes(path.c_str(), kMaxSongFileBytes, bytes);
    if (read != FileBytes::read) {
        reason = MikMod_strerror(read == FileBytes::tooLarge ? MMERR_NOT_A_MODULE : MMERR_OPENING_FILE);
        return nullptr;
    }
    // maxchan 0: the song plays on the voices fixed at start-up; it never resizes the mixer. The library refuses an
    // empty file without a reason of its own.
    MikMod_errno = 0;
    MODULE* song = Player_LoadMem(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0, 0);
    if (!song) {
        reason = MikMod_strerror(MikMod_errno ? MikMod_errno : MMERR_NOT_A_MODULE);
        return nullptr;
    }
    // More channels than voices would have the player write past its voice table.
    if (song->numchn > kMusicVoices) {
        reason = path.substr(path.rfind('/') + 1) + " has " + std::to_string(song->numchn) +
                 " channels; the game plays songs of at most " + std::to_string(kMusicVoices);
        Player_Free(song);
        return nullptr;
    }
    return song;
}

// Silences the music at once. The player's stop leaves the voices of held notes sounding: they are stopped too.
void silence() {
    Player_Stop();
    for (int voice = 0; voice < kMusicVoices; ++voice) Voice_Stop(static_cast<SBYTE>(voice));
}

void applyChannels(MODULE* module, unsigned channelsOff) {
    for (int channel = 0; channel < module->numchn; ++channel) {
        if (channelsOff & (1u << channel))
            Player_Mute(channel);
        else
            Player_Unmute(channel);
    }
}

void applyTempo(MODULE* module, int tempo) { Player_SetTempo(static_cast<UWORD>(tempo ? tempo : module->inittempo)); }

// Starts the song asked for from its beginning, at the volume asked for (it starts from silence: no fade-in).
void startWanted() {
    const Wanted& wanted = music.wanted;
    Playing& now = music.playing;
    now = Playing{};
    now.song = wanted.song;
    now.take = wanted.take;
    if (wanted.song == Song::None) return;
    now.module = music.songs[index(wanted.song)];
    // A song that could not be loaded stays silent; a jingle among them counts as played.
    now.ended = !now.module && !kSongLoops[index(wanted.song)];
    if (!now.module) return;
    now.module->loop = kSongLoops[index(wanted.song)];
    now.module->wrap = 0;
    Player_Start(now.module);
    // The module may have played before: back to its first row (this also stops its voices and resets its tempo).
    Player_SetPosition(0);
    now.tempo = wanted.tempo;
    applyTempo(now.module, now.tempo);
    now.volume = wanted.volume;
    Player_SetVolume(static_cast<SWORD>(now.volume));
    now.channelsOff = wanted.channelsOff;
    applyChannels(now.module, now.channelsOff);
}

// One frame of the fade towards a switch; true once it is done (at once when nothing sounds). The player takes a
// new volume at its next tick, which may come a frame later: the song is held at silence for a few frames before it
// is stopped, so that the stop cuts nothing that can be heard.
bool fadedOut() {
    Playing& now = music.playing;
    if (!now.module || now.ended) return true;
    ++now.fadeFrames;
    const int left = std::max(kMusicFadeFrames - now.fadeFrames, 0);
    Player_SetVolume(static_cast<SWORD>(now.volume * left / kMusicFadeFrames));
    return now.fadeFrames >= kMusicFadeFrames + kSilentFrames;
}

// Brings tempo, channels and volume of the song that plays to what was asked.
void follow() {
    const Wanted& wanted = music.wanted;
    Playing& now = music.playing;
    if (now.tempo != wanted.tempo) applyTempo(now.module, now.tempo = wanted.tempo);
    if (now.channelsOff != wanted.channelsOff) applyChannels(now.module, now.channelsOff = wanted.channelsOff);
    if (now.volume != wanted.volume) {
        const int step = std::clamp(wanted.volume - now.volume, -kVolumeGlideStep, kVolumeGlideStep);
        now.volume += step;
        Player_SetVolume(static_cast<SWORD>(now.volume));
    }
}

} // namespace

void loadMusic(const char* dataDirectory) {
    if (!soundRunning()) return;
    for (int i = 0; i < kSongCount; ++i) {
        const std::string path = songPath(dataDirectory, kSongNames[i]);
        std::string reason;
        music.songs[i] = loadSong(path, reason);
        if (!music.songs[i])
            std::printf("%s\nCouldn't load %s\n", reason.c_str(), path.substr(path.rfind('/') + 1).c_str());
    }
}

void freeMusic() {
    if (music.playing.module) silence();
    for (MODULE*& song : music.songs) {
        if (song) Player_Free(song);
        song = nullptr;
    }
    music = MusicState{};
}

void playSong(Song song) {
    if (song == music.wanted.song) return;
    music.wanted.song = song;
    ++music.wanted.take;
}

void restartSong() { ++music.wanted.take; }

void setSongTempo(int bpm) { music.wanted.tempo = std::max(bpm, 0); }

void setSongVolume(int volume) { music.wanted.volume = std::clamp(volume, 0, kFullSongVolume); }

void setSongChannel(int channel, bool on) {
    if (channel < 0 || channel >= kMusicVoices) return;
    const unsigned bit = 1u << channel;
    music.wanted.channelsOff = on ? music.wanted.channelsOff & ~bit : music.wanted.channelsOff | bit;
}

bool songEnded() {
    const Playing& now = music.playing;
    return now.song != Song::None && now.song == music.wanted.song && now.take == music.wanted.take && now.ended;
}

void musicFrame() {
    // While the output is off (a paused game) the music stands still with it. Starting a song then would switch
    // the output back on.
    if (!soundOutputOn()) return;
    Playing& now = music.playing;
    if (now.song != music.wanted.song || now.take != music.wanted.take) {
        if (!fadedOut()) return;
        if (now.module) silence();
        startWanted();
        return;
    }
    if (!now.module || now.ended) return;
    follow();
    // A jingle that has played its last row, and whose notes have had their time to fade: what may still ring is
    // stopped, and the game may go on.
    if (!Player_Active() && ++now.releaseFrames >= kReleaseFrames) {
        silence();
        now.ended = true;
    }
}
