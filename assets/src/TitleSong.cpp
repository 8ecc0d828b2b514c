// The title screens' theme: F major at 108 BPM, a triangle melody over bells and soft pads.
#include "Instruments.h"
#include "Score.h"
#include "Songs.h"

namespace {

// Kick is 1 so each value is the 1-based position of its instrument in song.instruments.
enum Instrument { Kick = 1, Hat, Bass, Lead, Bell, Pad };
// Channel values are 0-based, so KickChannel is channel 1, the one Songs.h reserves for the kick.
enum Channel { KickChannel, HatChannel, BassChannel, LeadChannel, BellChannel, PadLow, PadHigh };

struct Section {
  const char* chords;
  const char* melody;  // nullptr: the melody rests
};

// A null melody leaves the lead channel empty in that pattern.
const Section intro{"Fmaj7:16 Fmaj7 Bbmaj7 C", nullptr};
// Each bar adds up to 16 rows (4 + 2 + 2 + 8), four bars in all, because writeMelody must fill the
// 64-row pattern exactly.
const Section verse{"Fmaj7:16 Am7 Bbmaj7 C",
                    "C5:4 A4:2 C5:2 E5:8 | D5:2 C5:2 A4:4 G4:4 E4:4 | "
                    "F4:4 A4:4 D5:6 C5:2 | C5:4 Bb4:2 A4:2 G4:6 r:2"};
const Section answer{"Fmaj7:16 Am7 Gm7 C",
                     "C5:4 A4:2 C5:2 F5:8 | E5:2 D5:2 C5:4 A4:4 C5:4 | "
                     "D5:6 Bb4:2 A4:4 G4:4 | G4:4 A4:2 Bb4:2 C5:6 r:2"};
const Section chorus{"Dm7:16 Am7 Bbmaj7 C",
                     "F5:6 E5:2 D5:4 A4:4 | C5:6 D5:2 E5:8 | "
                     "D5:4 C5:2 Bb4:2 A4:4 F4:4 | G4:12 r:4"};
const Section bridge{"Gm7:16 Am7 Bbmaj7 C", "Bb4:8 D5:8 | C5:8 E5:8 | F5:8 D5:4 C5:4 | C5:4 F5:4 E5:6 r:2"};
const Section coda{"Bbmaj7:16 C Fmaj7 Fmaj7", "D5:4 F5:4 A5:8 | G5:4 E5:4 C5:8 | A4:8 C5:8 | F5:12 r:4"};

XmPattern& addSection(XmModule& song, const Section& section, bool hatsFromStart) {
  XmPattern& pattern = newPattern(song);
  const ChordChart chart(section.chords);
  writeKicks(pattern, {KickChannel, Kick, 19});
  // When hatsFromStart is false, the hats begin at row 32, halfway through the intro.
  writeStrokes(pattern, {HatChannel, Hat, 38}, "..x...o...x...o.", hatsFromStart ? 0 : 2 * kRowsPerBar);
  // Each figure sums to one 16-row bar (6 + 2 + 4 + 4 here, eight 2-row steps for the bell), as
  // writeFigure requires.
  writeFigure(pattern, {BassChannel, Bass, 18}, chart, "1:6 5:2 8:4 5:4", pitchOf("F2"));
  writeFigure(pattern, {BellChannel, Bell, 10}, chart, "1:2 5 8 10 12 10 8 5", pitchOf("C4"));
  // The two pad channels hold the chord's third and fifth for a whole bar each.
  writeFigure(pattern, {PadLow, Pad, 9}, chart, "3:16", pitchOf("A3"));
  writeFigure(pattern, {PadHigh, Pad, 8}, chart, "5:16", pitchOf("A3"));
  if (section.melody) writeMelody(pattern, {LeadChannel, Lead, 22}, section.melody);
  return pattern;
}

}  // namespace

XmModule titleSong() {
  XmModule song;
  song.name = "Kokmelo title";
  song.tempo = 108;
  song.instruments = {kickDrum("soft kick", 1.0),         hiHat("hat", 150), bass("round bass"),
                      triangleLead("triangle lead", 120), bell("bell", 90),  pad("pad", 170)};
  // Patterns are appended in order (intro 0, verse 1, answer 2, chorus 3, bridge 4, coda 5), and
  // these are the indices song.orders uses.
  addSection(song, intro, false);
  for (const Section* section : {&verse, &answer, &chorus, &bridge}) addSection(song, *section, true);
  // The jump back to order position 1, the first verse, goes on the hat channel, so the kick
  // channel holds only kicks.
  jumpAtEnd(addSection(song, coda, true), HatChannel, 1);
  // intro, verse, answer, chorus, verse, bridge, chorus, answer, coda; then back to the verse.
  song.orders = {0, 1, 2, 3, 1, 4, 3, 2, 5};
  return song;
}
