/*
 * Reads an XM file's header fields, order list and pattern cells straight from its bytes. readXm
 * checks the signature and version, then walks the pattern blocks in file order, each giving its
 * own header length and packed size. readNote decodes one cell and advances the shared offset.
 * Reads beyond the buffer give zeros.
 */
#include "xm_reader.h"

#include <cstring>

namespace {

unsigned u16(const std::vector<uint8_t>& b, size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0; }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | uint32_t(u16(b, at + 2)) << 16; }

// One packed cell: a byte with the top bit set says which fields follow; any other byte is a note with all five.
XmNote readNote(const std::vector<uint8_t>& b, size_t& at) {
  uint8_t fields[5] = {};
  const uint8_t first = at < b.size() ? b[at++] : 0;
  // For 0x83, only the note and instrument bytes follow. A plain first byte is itself the note,
  // and the four other fields follow it.
  const unsigned mask = first & 0x80 ? first : 0x1f;
  if (!(first & 0x80)) fields[0] = first;
  for (int i = first & 0x80 ? 0 : 1; i < 5; ++i)
    if (mask & (1u << i)) fields[i] = at < b.size() ? b[at++] : 0;
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

}  // namespace

XmSong readXm(const std::vector<uint8_t>& b) {
  XmSong song;
  if (b.size() < 336 || std::memcmp(b.data(), "Extended Module: ", 17) != 0 || u16(b, 58) != 0x0104) return song;
  const unsigned length = u16(b, 64), patterns = u16(b, 70);
  song.channels = static_cast<int>(u16(b, 68));
  song.linear = u16(b, 74) & 1;
  song.speed = static_cast<int>(u16(b, 76));
  song.tempo = static_cast<int>(u16(b, 78));
  for (unsigned i = 0; i < length && i < 256; ++i) song.orders.push_back(b[80 + i]);
  // The header length, counted from offset 60, places the first pattern.
  size_t at = 60 + u32(b, 60);
  for (unsigned p = 0; p < patterns && at + 9 <= b.size(); ++p) {
    const unsigned rows = u16(b, at + 5), packed = u16(b, at + 7);
    at += u32(b, at);
    const size_t end = at + packed;
    std::vector<std::vector<XmNote>> pattern(rows, std::vector<XmNote>(static_cast<size_t>(song.channels)));
    for (auto& row : pattern)
      for (XmNote& note : row)
        if (at < end) note = readNote(b, at);
    song.patterns.push_back(pattern);
    at = end;
  }
  return song;
}
