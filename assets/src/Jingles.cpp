// The jingles for a game's end. Each is one short pattern; every channel ends with a key-off four rows before the
// last, so that all has died away before the song stops (the library leaves a voice sounding as it was when the
// song ran out).
#include "Instruments.h"
#include "Score.h"
#include "Songs.h"

namespace {

constexpr int kJingleChannels = 6;

XmModule jingle(const std::string& name, int tempo) {
  XmModule song;
  song.name = name;
  song.tempo = tempo;
  song.channels = kJingleChannels;
  return song;
}

}  // namespace

XmModule gameOverSong() {
  // F minor to G7 to C minor, each chord's notes falling, at 120 BPM: 26 rows, 3.25 s.
  enum Instrument { Kick = 1, Bass, Lead, Pad, Bell };
  XmModule song = jingle("Kokmelo game over", 120);
  song.instruments = {kickDrum("soft kick", 0.8), bass("bass"), triangleLead("triangle lead"), pad("pad", 100),
                      bell("bell", 160)};
  XmPattern& pattern = newPattern(song, 26);
  writeMelody(pattern, {0, Kick, 23}, "C4:12 C4:10 r:4");
  writeMelody(pattern, {1, Bass, 27}, "F2:6 G2 C2:10 r:4");
  writeMelody(pattern, {2, Lead, 27}, "Ab5:2 F5 C5 F5 D5 B4 C5:10 r:4");
  writeMelody(pattern, {3, Pad, 15}, "Ab4:6 G4 G4:10 r:4");
  writeMelody(pattern, {4, Pad, 13}, "F4:6 F4 Eb4:10 r:4");
  writeMelody(pattern, {5, Bell, 14}, "-:12 G4:2 Eb4 C4:6 r:4");
  song.orders = {0};
  return song;
}

XmModule highscoreSong() {
  // A rising C major call, a quick IV-V and a long C, at 150 BPM: 32 rows, 3.2 s.
  enum Instrument { Kick = 1, Snare, Bass, Lead, Brass };
  XmModule song = jingle("Kokmelo highscore", 150);
  song.instruments = {kickDrum("kick", 0.3), snareDrum("snare", 118), bass("bass"), pulseLead("pulse lead", 0.25),
                      pulseLead("brass", 0.5, 150)};
  XmPattern& pattern = newPattern(song, 32);
  writeMelody(pattern, {0, Kick, 22}, "C4:6 C4 C4:4 C4:12 r:4");
  writeMelody(pattern, {1, Snare, 19}, "-:8 _C4:1 _C4 C4 ^C4 -:4 ^C4:12 r:4");
  writeMelody(pattern, {2, Bass, 22}, "C3:4 G2:2 C3:6 F2:2 G2 C3:12 r:4");
  writeMelody(pattern, {3, Lead, 21}, "C5:2 E5 G5 C6:6 A5:2 B5 C6:12 r:4");
  writeMelody(pattern, {4, Brass, 14}, "G4:12 A4:2 B4 G5:12 r:4");
  writeMelody(pattern, {5, Brass, 12}, "E4:12 C5:2 D5 E5:12 r:4");
  song.orders = {0};
  return song;
}
