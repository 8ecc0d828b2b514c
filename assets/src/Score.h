#pragma once
// Songs written as text. A melody is note names with lengths in rows; an accompaniment is a one-bar figure of
// chord degrees that follows a chord chart; drums are one stroke character a row. Lengths must fill the pattern
// exactly, so a slip in a song is an error at generation time, not a bar out of step.
//
// Pitches count semitones from C-0 (C4, middle C, is 48; the pattern cell's note is one more).
#include <string>
#include <vector>

#include "XmFile.h"

constexpr int kRowsPerBeat = 4;
constexpr int kRowsPerBar = 16;

// "C4", "F#5", "Bb3".
int pitchOf(const std::string& name);

struct Chord {
  int root;                    // pitch class, 0 is C
  std::vector<int> intervals;  // semitones above the root, the root (0) first
};
// "E", "Em", "C7", "Am7", "Fmaj7", "C6", "Csus4".
Chord chordOf(const std::string& name);

// The chords of one pattern: "Em:16 C:16 D:8 D7:8", names with lengths in rows (a name without one takes the
// length before).
class ChordChart {
 public:
  explicit ChordChart(const std::string& text);
  const Chord& at(int row) const;
  int rows() const { return static_cast<int>(chordOfRow_.size()); }

 private:
  std::vector<Chord> chords_;
  std::vector<size_t> chordOfRow_;
};

// Where a part writes: its channel (0-based), its instrument (1-based) and its volume (0..64).
struct Part {
  int channel;
  int instrument;
  int volume;
};

// Tokens: a note name, "r" (a key-off: the note before stops) or "-" (the note before holds on), each with an
// optional ":rows" length; a length left out is the one before. A leading "^" plays the note louder, "_" softer.
// Fills rows firstRow.. of the pattern, and must reach its last row exactly unless rows says how many to fill.
void writeMelody(XmPattern& pattern, const Part& part, const std::string& text, int firstRow = 0, int rows = -1);

// A one-bar figure in the tokens of a melody, with chord degrees in place of note names: 1, 3, 5, 7 (the chord's
// seventh, or its octave where it has none), 8, 10, 12 (the octave, and the third and fifth above it); a leading
// "-" takes the degree an octave down. Repeated bar by bar, each note taken from the chord of its row, each root
// at the octave nearest to centre.
void writeFigure(XmPattern& pattern, const Part& part, const ChordChart& chart, const std::string& figure, int centre);

// One stroke a row, repeated over rows firstRow.. of the pattern: "X" loud, "x" normal, "o" soft, "." none.
void writeStrokes(XmPattern& pattern, const Part& part, const std::string& strokes, int firstRow = 0, int rows = -1);

// The kick on every beat, from the first row to the last, and nothing else on its channel.
void writeKicks(XmPattern& pattern, const Part& part);

// The driving themes' drums: the kick on every beat; in a full section a snare on the second and fourth beats, its
// last bar's strokes a fill of the song's own, and busy hats; otherwise quiet hats alone.
struct DrumKit {
  Part kick, snare, hat;
  const char* fill;       // the snare's strokes in the last bar of a full section
  const char* busyHats;   // a bar of hats in a full section
  const char* quietHats;  // a bar of hats otherwise
};
void writeDrums(XmPattern& pattern, const DrumKit& kit, bool full);

// The song carries on from the given order position after the pattern's last row.
void jumpAtEnd(XmPattern& pattern, int channel, int position);

// A new empty pattern of the song, its channels as many as the song's.
XmPattern& newPattern(XmModule& song, int rows = 4 * kRowsPerBar);
