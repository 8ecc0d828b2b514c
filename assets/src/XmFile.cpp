/*
 * Turns an XmModule into the bytes of an XM file. encodeXm first checks every count and range
 * against the format's limits, so the writers after it can assume each value fits its field. It
 * then appends the song header and order table, every pattern packed cell by cell, and every
 * instrument with its fixed 263-byte header, its sample headers and its delta-coded frames, all
 * little-endian. writeXm writes those bytes to a path.
 */
#include "XmFile.h"

#include <cstdio>
#include <stdexcept>

namespace {

using Bytes = std::vector<uint8_t>;

// Only the low 8 bits are kept. putU16 relies on this when it passes v >> 8.
void putU8(Bytes& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
void putU16(Bytes& out, unsigned v) {
  putU8(out, v);
  putU8(out, v >> 8);
}
// Low half first, which makes the whole value little-endian.
void putU32(Bytes& out, uint32_t v) {
  putU16(out, v & 0xffff);
  putU16(out, v >> 16);
}
// Text in a field of fixed size, padded with zeros.
void putText(Bytes& out, const std::string& text, size_t size) {
  // Overlong text is refused, never cut. Text exactly as long as the field gets no terminating
  // zero.
  if (text.size() > size) throw std::invalid_argument("\"" + text + "\" is longer than " + std::to_string(size));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), size - text.size(), 0);
}

void check(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument(what);
}

void checkInstrument(const XmInstrument& instrument) {
  const std::string name = "instrument " + instrument.name;
  check(!instrument.samples.empty() && instrument.samples.size() <= 16, name + ": 1 to 16 samples");
  // All 96 entries are checked, including the default zeros. Those point at sample 0, which exists
  // because the check above throws first when samples is empty.
  for (uint8_t index : instrument.sampleOfNote) check(index < instrument.samples.size(), name + ": note map");
  check(instrument.envelope.empty() || (instrument.envelope.size() >= 2 && instrument.envelope.size() <= 12),
        name + ": 2 to 12 envelope points");
  // Any negative value means no sustain point. With no envelope, only a negative value passes.
  check(instrument.sustainPoint < static_cast<int>(instrument.envelope.size()), name + ": sustain point");
  for (size_t i = 1; i < instrument.envelope.size(); ++i)
    check(instrument.envelope[i].tick > instrument.envelope[i - 1].tick, name + ": envelope ticks must rise");
  for (const XmSample& sample : instrument.samples) {
    check(!sample.frames.empty() && sample.volume <= 64, name + ": sample " + sample.name);
    // Bounds are in frames: with 100 frames, start 90 and length 10 pass, while length 11 fails.
    check(!sample.looped || (sample.loopLength > 0 && sample.loopStart + sample.loopLength <= sample.frames.size()),
          name + ": loop of " + sample.name);
  }
}

void checkModule(const XmModule& module) {
  check(module.channels >= 1 && module.channels <= 32, "1 to 32 channels");
  check(module.speed >= 1 && module.speed <= 31 && module.tempo >= 32 && module.tempo <= 255, "speed or tempo");
  check(!module.orders.empty() && module.orders.size() <= 256, "1 to 256 orders");
  // restart is an index into orders, not a pattern number.
  check(module.restart >= 0 && module.restart < static_cast<int>(module.orders.size()), "restart position");
  check(!module.patterns.empty() && module.patterns.size() <= 256, "1 to 256 patterns");
  // Each order entry is an index into patterns.
  for (uint8_t order : module.orders) check(order < module.patterns.size(), "order names a missing pattern");
  for (const XmPattern& pattern : module.patterns)
    check(pattern.channels == module.channels && pattern.rows >= 1 && pattern.rows <= 256, "pattern shape");
  check(!module.instruments.empty() && module.instruments.size() <= 128, "1 to 128 instruments");
  for (const XmInstrument& instrument : module.instruments) checkInstrument(instrument);
}

void putHeader(Bytes& out, const XmModule& module) {
  // The magic text is exactly 17 characters, so it fills its field with no padding.
  putText(out, "Extended Module: ", 17);
  putText(out, module.name, 20);
  putU8(out, 0x1a);
  putText(out, "Kokmelo assetgen", 20);
  // Version 1.04.
  putU16(out, 0x0104);
  // 276 = 4 for this field + 16 for the eight 16-bit fields that follow + 256 for the order table.
  putU32(out, 276);  // this field, the fields up to the tempo and the order table
  putU16(out, static_cast<unsigned>(module.orders.size()));
  putU16(out, static_cast<unsigned>(module.restart));
  putU16(out, static_cast<unsigned>(module.channels));
  putU16(out, static_cast<unsigned>(module.patterns.size()));
  putU16(out, static_cast<unsigned>(module.instruments.size()));
  putU16(out, 1);  // linear frequency table
  putU16(out, static_cast<unsigned>(module.speed));
  putU16(out, static_cast<unsigned>(module.tempo));
  // The table always takes 256 bytes; positions past the song's length stay zero.
  Bytes orders(256, 0);
  for (size_t i = 0; i < module.orders.size(); ++i) orders[i] = module.orders[i];
  out.insert(out.end(), orders.begin(), orders.end());
}

// A cell with every field set is stored whole; any other cell as a mask byte and the fields it names.
void putCell(Bytes& out, const XmCell& cell) {
  // Mask bit i stands for fields[i]: note, instrument, volume, effect and parameter, in that
  // order.
  const uint8_t fields[] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.parameter};
  unsigned mask = 0;
  for (int i = 0; i < 5; ++i)
    if (fields[i]) mask |= 1u << i;
  // For example, a cell with only note 49 and instrument 1 becomes 0x83, 49, 1. An empty cell
  // becomes the single byte 0x80. A whole cell starts with its note rather than a byte with 0x80
  // set.
  if (mask == 0x1f) {
    out.insert(out.end(), fields, fields + 5);
    return;
  }
  putU8(out, 0x80 | mask);
  for (int i = 0; i < 5; ++i)
    if (fields[i]) putU8(out, fields[i]);
}

void putPattern(Bytes& out, const XmPattern& pattern) {
  Bytes packed;
  for (const XmCell& cell : pattern.cells) putCell(packed, cell);
  // The packed size must fit the 16-bit field written below.
  check(packed.size() <= 0x7fff, "pattern too large");
  // 9 = this field (4) + packing type (1) + rows (2) + packed size (2).
  putU32(out, 9);  // header length
  putU8(out, 0);   // packing type
  putU16(out, static_cast<unsigned>(pattern.rows));
  putU16(out, static_cast<unsigned>(packed.size()));
  out.insert(out.end(), packed.begin(), packed.end());
}

void putEnvelopes(Bytes& out, const XmInstrument& instrument) {
  // All 12 point slots are always written (48 bytes), with unused slots zero.
  for (size_t i = 0; i < 12; ++i) {
    const bool used = i < instrument.envelope.size();
    putU16(out, used ? instrument.envelope[i].tick : 0);
    putU16(out, used ? instrument.envelope[i].value : 0);
  }
  out.insert(out.end(), 48, 0);  // no panning envelope
  putU8(out, static_cast<unsigned>(instrument.envelope.size()));
  putU8(out, 0);
  // A missing sustain point is written as 0; bit 1 of the type byte below says whether it applies.
  putU8(out, instrument.sustainPoint < 0 ? 0 : static_cast<unsigned>(instrument.sustainPoint));
  putU8(out, 0);  // volume loop start and end
  putU8(out, 0);
  out.insert(out.end(), 3, 0);  // panning sustain, loop start and end
  // Bit 0 turns the envelope on and bit 1 the sustain. For example, an envelope with sustain point
  // 1 gives type 3.
  unsigned type = instrument.envelope.empty() ? 0 : 1;
  if (!instrument.envelope.empty() && instrument.sustainPoint >= 0) type |= 2;
  putU8(out, type);
  putU8(out, 0);
}

void putSampleHeader(Bytes& out, const XmSample& sample) {
  // Lengths and loop bounds are in bytes, two per frame: 1000 frames give 2000, and loop start 90
  // gives 180.
  putU32(out, static_cast<uint32_t>(sample.frames.size() * 2));
  putU32(out, sample.looped ? sample.loopStart * 2 : 0);
  putU32(out, sample.looped ? sample.loopLength * 2 : 0);
  putU8(out, sample.volume);
  // The int8 to uint8 cast keeps the two's-complement bits, so -8 is stored as 0xF8.
  putU8(out, static_cast<uint8_t>(sample.finetune));
  putU8(out, 0x10 | (sample.looped ? 1 : 0));  // 16-bit, forward loop or none
  putU8(out, sample.panning);
  putU8(out, static_cast<uint8_t>(sample.relativeNote));
  putU8(out, 0);
  putText(out, sample.name, 22);
}

// Each frame is stored as its difference from the one before.
void putSampleFrames(Bytes& out, const XmSample& sample) {
  // Starting at 0 makes the first stored value the first frame itself.
  uint16_t previous = 0;
  for (int16_t frame : sample.frames) {
    const uint16_t value = static_cast<uint16_t>(frame);
    // Unsigned subtraction wraps modulo 65536, so adding the deltas back with the same wrap
    // restores each frame. For example, frames 100 and -100 store 100 and 0xFF38.
    putU16(out, static_cast<uint16_t>(value - previous));
    previous = value;
  }
}

void putInstrument(Bytes& out, const XmInstrument& instrument) {
  // Recorded so that the resize below can pad the header to exactly 263 bytes from here.
  const size_t start = out.size();
  putU32(out, 263);  // the header's size, up to the first sample header
  putText(out, instrument.name, 22);
  putU8(out, 0);
  putU16(out, static_cast<unsigned>(instrument.samples.size()));
  putU32(out, 40);  // each sample header's size
  out.insert(out.end(), instrument.sampleOfNote.begin(), instrument.sampleOfNote.end());
  putEnvelopes(out, instrument);
  putU8(out, instrument.vibratoType);
  putU8(out, instrument.vibratoSweep);
  putU8(out, instrument.vibratoDepth);
  putU8(out, instrument.vibratoRate);
  putU16(out, instrument.fadeout);
  // 241 bytes are written up to the fadeout, so 22 reserved zero bytes follow.
  out.resize(start + 263, 0);  // reserved
  // Every sample header comes first, then every sample's frames, both in the same order.
  for (const XmSample& sample : instrument.samples) putSampleHeader(out, sample);
  for (const XmSample& sample : instrument.samples) putSampleFrames(out, sample);
}

}  // namespace

std::vector<uint8_t> encodeXm(const XmModule& module) {
  // Validation runs before anything is appended, so an invalid module yields no partial bytes.
  checkModule(module);
  Bytes out;
  putHeader(out, module);
  // Patterns must all come before any instrument.
  for (const XmPattern& pattern : module.patterns) putPattern(out, pattern);
  for (const XmInstrument& instrument : module.instruments) putInstrument(out, instrument);
  return out;
}

void writeXm(const std::string& path, const XmModule& module) {
  const Bytes bytes = encodeXm(module);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // As in writeWav, fclose runs even after a short fwrite.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot finish " + path);
}
