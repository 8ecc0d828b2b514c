/*
 * Turns text scores into XM pattern cells. tokens splits a melody, figure or chord chart into
 * words, each with a length in rows and an accent. pitchOf and chordOf read names through
 * pitchClass, and ChordChart stores one chord index per row so writeFigure can find the chord
 * under each step. The write functions walk tokens or stroke characters row by row and set cells
 * through put, which checks the pitch and fills note, instrument and volume on the part's channel.
 * Bad names, lengths, pitches and fits throw std::invalid_argument.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Instruments.h"

namespace {

// One token of a melody or figure, its length resolved.
struct Token {
  std::string body;  // a note name or degree, "r" or "-"
  // Always positive once tokens returns, since a zero or negative length throws.
  int rows;
  int accent;  // +1 louder, -1 softer, 0 as written
};

// Splits on spaces, skipping the "|" that may mark bars, and gives each token its length.
std::vector<Token> tokens(const std::string& text) {
  std::vector<Token> result;
  std::istringstream in(text);
  // rows lives outside the loop, so a token without ":n" reuses the previous length. The first
  // token must carry one: rows starts at 0 and the check below throws.
  int rows = 0;
  for (std::string word; in >> word;) {
    if (word == "|") continue;
    int accent = 0;
    if (word[0] == '^' || word[0] == '_') {
      accent = word[0] == '^' ? 1 : -1;
      word.erase(0, 1);
    }
    const size_t colon = word.find(':');
    if (colon != std::string::npos) {
      rows = std::stoi(word.substr(colon + 1));
      word.resize(colon);
    }
    if (rows <= 0 || word.empty()) throw std::invalid_argument("bad token in \"" + text + "\"");
    result.push_back({word, rows, accent});
  }
  return result;
}

int accented(int volume, int accent) {
  const double scale = accent > 0 ? 1.25 : accent < 0 ? 0.6 : 1.0;
  // Volume 56 with "^" becomes 70 and is capped at 64; with "_" it becomes 33.6, which rounds to
  // 34.
  return std::min(64, static_cast<int>(std::lround(volume * scale)));
}

int pitchClass(const std::string& name, size_t& used) {
  // A letter's index in this string is its pitch class (C 0, D 2, E 4, F 5, B 11). A name starting
  // with a space would match a gap, so it is rejected below.
  static const std::string letters = "C D EF G A B";
  const size_t letter = name.empty() ? std::string::npos : letters.find(name[0]);
  if (letter == std::string::npos || name[0] == ' ') throw std::invalid_argument("bad note name " + name);
  int pc = static_cast<int>(letter);
  used = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
    pc += name[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Adding 12 before the modulo turns Cb into 11 instead of -1, and B# wraps to 0.
  return (pc + 12) % 12;
}

void put(XmPattern& pattern, int row, const Part& part, int pitch, int volume) {
  if (pitch < 0 || pitch > 95) throw std::invalid_argument("pitch out of range: " + std::to_string(pitch));
  XmCell& cell = pattern.at(row, part.channel);
  // The cell holds the pitch plus one, so pitch 48 is stored as 49.
  cell.note = static_cast<uint8_t>(pitch + 1);
  cell.instrument = static_cast<uint8_t>(part.instrument);
  cell.volume = xmVolume(volume);
}

void putKeyOff(XmPattern& pattern, int row, const Part& part) { pattern.at(row, part.channel).note = kXmKeyOff; }

// Semitones above the root from the chord's intervals: for Am7 {0,3,7,10}, "3" gives 3, "10" gives
// 15, and "-5" gives -5. A chord without a fourth interval plays "7" as the octave.
int degreeInterval(const Chord& chord, std::string degree) {
  int shift = 0;
  if (degree[0] == '-') {
    shift = -12;
    degree.erase(0, 1);
  }
  const auto& i = chord.intervals;
  if (degree == "1") return shift;
  if (degree == "3") return shift + i.at(1);
  if (degree == "5") return shift + i.at(2);
  if (degree == "7") return shift + (i.size() > 3 ? i[3] : 12);
  if (degree == "8") return shift + 12;
  if (degree == "10") return shift + 12 + i.at(1);
  if (degree == "12") return shift + 12 + i.at(2);
  throw std::invalid_argument("bad chord degree " + degree);
}

int rootNear(int pitchClassOfRoot, int centre) {
  // The double modulo keeps the distance in 0..11 for negative differences. Root G (7) near centre
  // 36 gives (7-36)%12 = -5, then 7, which is over 6, so -5, and the result is 31.
  int distance = ((pitchClassOfRoot - centre) % 12 + 12) % 12;
  if (distance > 6) distance -= 12;
  return centre + distance;
}

}  // namespace

int pitchOf(const std::string& name) {
  size_t used = 0;
  const int pc = pitchClass(name, used);
  // The octave must follow the letter and accidental: "F#5" uses 2 characters, octave 5, so the
  // pitch is 6 + 60 = 66.
  if (used >= name.size()) throw std::invalid_argument("note name without octave: " + name);
  return pc + 12 * std::stoi(name.substr(used));
}

Chord chordOf(const std::string& name) {
  size_t used = 0;
  const int root = pitchClass(name, used);
  const std::string quality = name.substr(used);
  static const std::pair<const char*, std::vector<int>> qualities[] = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}}, {"sus4", {0, 5, 7}},  {"dim", {0, 3, 6}}};
  // The rest of the name must match a suffix exactly: "Bbmaj7" leaves "maj7", while an unlisted
  // suffix throws.
  for (const auto& [suffix, intervals] : qualities)
    if (quality == suffix) return {root, intervals};
  throw std::invalid_argument("unknown chord " + name);
}

ChordChart::ChordChart(const std::string& text) {
  for (const Token& token : tokens(text)) {
    chords_.push_back(chordOf(token.body));
    // Appends one copy of the chord's index per row: "Em:16 C" gives 16 zeros, then 16 ones.
    chordOfRow_.insert(chordOfRow_.end(), token.rows, chords_.size() - 1);
  }
}

// at() on both vectors throws std::out_of_range for a row past the chart.
const Chord& ChordChart::at(int row) const { return chords_.at(chordOfRow_.at(static_cast<size_t>(row))); }

void writeMelody(XmPattern& pattern, const Part& part, const std::string& text, int firstRow, int rows) {
  // A negative rows fills to the pattern's last row; otherwise the melody ends at firstRow + rows.
  const int end = rows < 0 ? pattern.rows : firstRow + rows;
  int row = firstRow;
  for (const Token& token : tokens(text)) {
    // A token starting at or past end throws here; a last token that overruns end is caught by the
    // check after the loop.
    if (row >= end) throw std::invalid_argument("melody runs past its rows: " + text);
    if (token.body == "r")
      putKeyOff(pattern, row, part);
    else if (token.body != "-")
      put(pattern, row, part, pitchOf(token.body), accented(part.volume, token.accent));
    // "-" writes nothing, so the earlier note sounds on while the row still advances.
    row += token.rows;
  }
  if (row != end) throw std::invalid_argument("melody fills " + std::to_string(row - firstRow) + " rows: " + text);
}

void writeFigure(XmPattern& pattern, const Part& part, const ChordChart& chart, const std::string& figure, int centre) {
  const std::vector<Token> steps = tokens(figure);
  int length = 0;
  for (const Token& step : steps) length += step.rows;
  // A 16-row figure over a 64-row pattern repeats four times, and the chart must cover all 64
  // rows.
  if (length == 0 || pattern.rows % length != 0 || chart.rows() != pattern.rows)
    throw std::invalid_argument("figure or chart does not fit the pattern: " + figure);
  for (int start = 0; start < pattern.rows; start += length) {
    int row = start;
    for (const Token& step : steps) {
      // Each step takes the chord of the row where it starts, so a chord change inside a step is
      // heard from the next step on.
      const Chord& chord = chart.at(row);
      if (step.body == "r")
        putKeyOff(pattern, row, part);
      else if (step.body != "-")
        put(pattern, row, part, rootNear(chord.root, centre) + degreeInterval(chord, step.body),
            accented(part.volume, step.accent));
      row += step.rows;
    }
  }
}

void writeStrokes(XmPattern& pattern, const Part& part, const std::string& strokes, int firstRow, int rows) {
  // Spaces only group strokes for reading and are dropped before rows are matched to marks.
  std::string marks;
  for (char c : strokes)
    if (c != ' ') marks += c;
  const int end = rows < 0 ? pattern.rows : firstRow + rows;
  for (int row = firstRow; row < end; ++row) {
    // Marks repeat from firstRow: with 16 marks, row firstRow + 17 uses mark 1.
    const char mark = marks.at(static_cast<size_t>(row - firstRow) % marks.size());
    if (mark == '.') continue;
    const double scale = mark == 'X' ? 1.0 : mark == 'x' ? 0.75 : mark == 'o' ? 0.45 : -1;
    if (scale < 0) throw std::invalid_argument("bad stroke in " + strokes);
    // kDrumNote - 1 because put adds the one back.
    put(pattern, row, part, kDrumNote - 1, static_cast<int>(std::lround(part.volume * scale)));
  }
}

void writeKicks(XmPattern& pattern, const Part& part) {
  for (int row = 0; row < pattern.rows; ++row) {
    // Clears each cell of the channel, so the kick channel ends with kicks alone.
    pattern.at(row, part.channel) = XmCell{};
    if (row % kRowsPerBeat == 0) put(pattern, row, part, kDrumNote - 1, part.volume);
  }
}

void writeDrums(XmPattern& pattern, const DrumKit& kit, bool full) {
  writeKicks(pattern, kit.kick);
  if (!full) {
    writeStrokes(pattern, kit.hat, kit.quietHats);
    return;
  }
  // Rows 4 and 12 of each bar for the first 48 rows; the fill then runs from row 48 to the
  // pattern's end.
  writeStrokes(pattern, kit.snare, "....X.......X...", 0, 3 * kRowsPerBar);
  writeStrokes(pattern, kit.snare, kit.fill, 3 * kRowsPerBar);
  writeStrokes(pattern, kit.hat, kit.busyHats);
}

void jumpAtEnd(XmPattern& pattern, int channel, int position) {
  // Sits on the last row so the whole pattern plays before the jump; parameter is the order
  // position.
  XmCell& cell = pattern.at(pattern.rows - 1, channel);
  cell.effect = kXmPositionJump;
  cell.parameter = static_cast<uint8_t>(position);
}

XmPattern& newPattern(XmModule& song, int rows) {
  song.patterns.emplace_back(rows, song.channels);
  return song.patterns.back();
}
