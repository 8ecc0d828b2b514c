// The CLASSIC game's theme: E minor at 120 BPM, a pulse lead over a driving bass. Channel 8 holds the danger part:
// an alarm of sixteenth notes on the chord's root.
#include "Instruments.h"
#include "Score.h"
#include "Songs.h"

namespace {

// Instrument numbers start at 1 and follow the order of song.instruments in classicSong: Kick is
// the first entry and Alarm the eighth, so the enum and that list must change together.
enum Instrument { Kick = 1, Snare, Hat, Bass, Lead, Bell, Pad, Alarm };
// Channels count from 0, so DangerChannel is 7, the eighth channel.
enum Channel {
  KickChannel,
  SnareChannel,
  HatChannel,
  BassChannel,
  LeadChannel,
  BellChannel,
  PadChannel,
  DangerChannel
};

struct Section {
  const char* chords;
  const char* melody;  // nullptr: the melody rests
  bool full;           // the snare and the busier hats play
};

// The intro has no melody and passes full as false, so the lead is not written and the drums play
// without the snare and the busier hats.
const Section intro{"Em:16 Em C D", nullptr, false};
const Section verse{"Em:16 C D Bm",
                    "E5:2 E5 G5 B5:4 A5:2 G5 F#5 | E5:4 G5:2 E5 C5:4 D5:2 E5 | "
                    "F#5:2 A5 D6:4 A5:2 F#5 D5:4 | F#5:4 E5:2 D5 B4:6 r:2",
                    true};
const Section answer{"Em:16 C Am B",
                     "E5:2 E5 G5 B5:4 A5:2 G5 F#5 | G5:4 E5:2 G5 C6:4 B5:2 A5 | "
                     "A5:2 A5 C6 E6:4 D6:2 C6 A5 | B5:4 F#5:2 A5 D#5:6 r:2",
                     true};
const Section chorus{"Am:16 Em C D", "C6:6 B5:2 A5:4 E5 | G5:6 F#5:2 E5:4 B4 | E5:4 G5 C6:6 B5:2 | A5:8 F#5:4 D5",
                     true};
const Section chorusTurn{"Am:16 Em C B", "C6:6 B5:2 A5:4 E5 | G5:6 A5:2 B5:4 E6 | D6:4 C6 B5 G5 | F#5:8 D#5:4 B4:2 r",
                         true};
const Section breakdown{"Am:16 Bm C D", "r:16 | B5:2 A5 F#5:4 D5:6 r:2 | -:16 | A5:2 B5 C6 D6 E6:6 r:2", false};
const Section coda{"C:16 D B7 B7", "E5:4 G5 C6:8 | D6:4 C6:2 B5 A5:8 | B5:4 F#5 D#5 F#5 | B5:8 A5:4 F#5:2 r", true};

// One kit serves every section, and writeDrums is given each section's full flag.
const DrumKit drums{{KickChannel, Kick, 24},  {SnareChannel, Snare, 40}, {HatChannel, Hat, 28},
                    "....X.......XoxX",        "o.X.o.X.o.X.o.Xo",        "..X...X...X...X."};

// Writes every part into a new pattern against the section's chord chart. The figures are the same
// in every section, so only the chords and the melody tell sections apart. The danger figure is
// written into every pattern, the intro included. The pattern is returned so that the caller can
// add a jump to it.
XmPattern& addSection(XmModule& song, const Section& section) {
  XmPattern& pattern = newPattern(song);
  const ChordChart chart(section.chords);
  writeDrums(pattern, drums, section.full);
  writeFigure(pattern, {BassChannel, Bass, 14}, chart, "^1:2 1 8 1 ^1 1 8 5", pitchOf("E2"));
  writeFigure(pattern, {BellChannel, Bell, 10}, chart, "1:2 3 5 8 5 3 1 3", pitchOf("E4"));
  writeFigure(pattern, {PadChannel, Pad, 9}, chart, "3:16", pitchOf("B3"));
  writeFigure(pattern, {DangerChannel, Alarm, 21}, chart, "^8:1 8 12 8", pitchOf("E4"));
  if (section.melody) writeMelody(pattern, {LeadChannel, Lead, 24}, section.melody);
  return pattern;
}

}  // namespace

XmModule classicSong() {
  XmModule song;
  song.name = "Kokmelo classic";
  song.tempo = 120;
  song.instruments = {kickDrum("kick", 0.2), snareDrum("snare", 118),       hiHat("hat", 150),
                      bass("bass"),          pulseLead("pulse lead", 0.25), bell("bell", 88),
                      pad("pad", 168),       blip("alarm", 0.125, 140)};
  // Patterns are numbered in the order they are created here: intro 0, verse 1, answer 2, chorus
  // 3, turn 4, breakdown 5, coda 6. The orders list refers to them by these numbers.
  addSection(song, intro);
  for (const Section* section : {&verse, &answer, &chorus, &chorusTurn, &breakdown}) addSection(song, *section);
  // The coda, the last order, gets a jump on the snare channel to order position 1, the verse, so
  // the intro is heard only once.
  jumpAtEnd(addSection(song, coda), SnareChannel, 1);
  // intro, verse, answer, chorus, turn, breakdown, verse, answer, turn, coda; then back to the verse.
  song.orders = {0, 1, 2, 3, 4, 5, 1, 2, 4, 6};
  return song;
}
