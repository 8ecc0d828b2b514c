// The COLOR game's theme: G major at 132 BPM, a bouncing pulse over octave-jumping bass, running bells and
// off-beat blips. Channel 8 holds the danger part: a whirl of sixteenth notes high above.
#include "Instruments.h"
#include "Score.h"
#include "Songs.h"

namespace {

// As in the classic song, instrument numbers start at 1 and match the order of song.instruments:
// Stab is the seventh entry, the "stab" blip, and Whirl is the eighth.
enum Instrument { Kick = 1, Snare, Hat, Bass, Lead, Bell, Stab, Whirl };
// Channels count from 0. DangerChannel, 7, carries the whirl figure, which every section writes,
// the intro included.
enum Channel {
  KickChannel,
  SnareChannel,
  HatChannel,
  BassChannel,
  LeadChannel,
  BellChannel,
  StabChannel,
  DangerChannel
};

// Each section becomes one pattern. full is handed to writeDrums, and a null melody leaves the
// lead channel unwritten.
struct Section {
  const char* chords;
  const char* melody;  // nullptr: the melody rests
  bool full;           // the snare and the busier hats play
};

// Unlike the classic intro, this one sets full, so the snare and the busier hats play from the
// very first pattern. Of all the sections only the breakdown clears the flag.
const Section intro{"G:16 Em C D", nullptr, true};
const Section verse{"G:16 Em C D",
                    "G5:2 B5 D6:3 B5:1 C6:2 B5 A5 G5 | E5:2 G5 B5:3 G5:1 A5:2 G5 E5:4 | "
                    "C6:2 B5 G5 E5 G5:3 A5:1 G5:4 | F#5:2 A5 D6:4 C6:2 A5 F#5:4",
                    true};
const Section answer{"G:16 Bm C D",
                     "G5:2 B5 D6:3 B5:1 C6:2 B5 A5 G5 | F#5:2 B5 D6:3 B5:1 A5:2 F#5 D5:4 | "
                     "E5:2 G5 C6 E6 D6:3 C6:1 B5:2 A5 | A5:4 B5:2 C6 D6:6 r:2",
                     true};
const Section chorus{"C:16 D Bm Em",
                     "E6:3 D6:1 C6:2 G5 A5 G5 E5:4 | F#5:3 G5:1 A5:2 D6 C6 A5 F#5:4 | "
                     "B5:3 A5:1 F#5:2 D5 F#5 A5 B5:4 | G5:4 E5:2 G5 B5:6 r:2",
                     true};
const Section chorusTurn{"C:16 D G G",
                         "E6:3 D6:1 C6:2 G5 A5 G5 E5:4 | F#5:3 G5:1 A5:2 D6 E6 F#6 D6:4 | "
                         "G6:4 D6:2 B5 G5:4 A5:2 B5 | G5:8 r",
                         true};
const Section breakdown{"Em:16 C Am D7",
                        "r:8 E5:2 G5 B5:4 | C6:2 B5 G5:4 E5:6 r:2 | -:8 A5:2 C6 E6:4 | "
                        "D6:2 C6 A5 F#5 D5 F#5 A5 C6",
                        false};
const Section coda{"Em:16 C D D7",
                   "B5:4 G5:2 E5 G5 A5 B5:4 | C6:4 B5:2 A5 G5:4 E5 | A5:2 F#5 D5 F#5 A5 B5 C6:4 | "
                   "D6:8 r:4 D5:2 F#5",
                   true};

const DrumKit drums{{KickChannel, Kick, 20},  {SnareChannel, Snare, 33}, {HatChannel, Hat, 21},
                    "....X.......X.oX",        "o.Xoo.Xoo.Xoo.XX",        "..o...o...o...o."};

// Laid out like the classic song's addSection, with a stab part in place of the pad. Every figure
// reads the same chord chart, so all parts change chord together, and pitchOf gives each part its
// own starting note. The pattern is returned for the jump added to the coda.
XmPattern& addSection(XmModule& song, const Section& section) {
  XmPattern& pattern = newPattern(song);
  const ChordChart chart(section.chords);
  writeDrums(pattern, drums, section.full);
  writeFigure(pattern, {BassChannel, Bass, 12}, chart, "^1:2 8 1 8 ^1 8 5 8", pitchOf("G2"));
  writeFigure(pattern, {BellChannel, Bell, 7}, chart, "1:1 3 5 8 10 8 5 3", pitchOf("G4"));
  writeFigure(pattern, {StabChannel, Stab, 11}, chart, "-:2 3 - 5 - 3 - 5", pitchOf("G4"));
  writeFigure(pattern, {DangerChannel, Whirl, 12}, chart, "^10:1 8 5 8", pitchOf("G4"));
  if (section.melody) writeMelody(pattern, {LeadChannel, Lead, 39}, section.melody);
  return pattern;
}

}  // namespace

XmModule colorSong() {
  XmModule song;
  song.name = "Kokmelo color";
  song.tempo = 132;
  song.instruments = {kickDrum("kick", 0.4), snareDrum("snare", 136),         hiHat("hat", 112),
                      bass("bass"),          pulsePluck("pulse lead", 0.125), bell("bell", 160),
                      blip("stab", 0.5, 96), blip("whirl", 0.25, 150)};
  // Patterns are created in this order: intro 0, verse 1, answer 2, chorus 3, turn 4, breakdown 5,
  // coda 6. The orders list refers to them by these numbers.
  addSection(song, intro);
  for (const Section* section : {&verse, &answer, &chorus, &chorusTurn, &breakdown}) addSection(song, *section);
  // The jump added to the coda returns to order position 1, the verse, so the loop skips the
  // intro.
  jumpAtEnd(addSection(song, coda), SnareChannel, 1);
  // intro, verse, answer, chorus, turn, breakdown, verse, answer, chorus, turn, coda; then back to the verse.
  song.orders = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 6};
  return song;
}
