// The two lists of ten best scores, their places and their display lines.
#include "frontend/highscore.h"
#include "frontend/highscore_internal.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

struct HighscoreTable {
    HighscoreEntry entries[kHighscoreGameTypes][kHighscoreEntries];
};
// The file is this block byte for byte: numbers little-endian, no padding.
static_assert(sizeof(HighscoreEntry) == 12);
static_assert(sizeof(HighscoreTable) == kHighscoreTableBytes);
static_assert(std::endian::native == std::endian::little);

// Every name "PSP"; CLASSIC from 10000 down by 1000, COLOR from 50000 down by 5000.
constexpr HighscoreTable defaultTable() {
    constexpr uint32_t kTopScore[kHighscoreGameTypes] = {10000, 50000};
    HighscoreTable defaults{};
    for (int type = 0; type < kHighscoreGameTypes; ++type) {
        for (int i = 0; i < kHighscoreEntries; ++i) {
            defaults.entries[type][i] = {kTopScore[type] - i * (kTopScore[type] / 10), {'P', 'S', 'P', '\0'}, i + 1};
        }
    }
    return defaults;
}

HighscoreTable table = defaultTable();

// "%05d  %s" of a score up to five digits and a three-letter name needs 11 characters and the NUL.
constexpr int kLineBytes = 12;
char lines[kHighscoreEntries][kLineBytes];

bool validGameType(int gameType) { return gameType >= 0 && gameType < kHighscoreGameTypes; }
bool validPlace(int place) { return place >= 1 && place <= kHighscoreEntries; }

unsigned char* tableBytes() { return reinterpret_cast<unsigned char*>(&table); }

} // namespace

void loadHighscores(const char* dataDirectory) { readHighscoreFile(dataDirectory, tableBytes()); }

int findHighscorePlace(uint32_t score, int gameType) {
    if (!validGameType(gameType)) return 0;
    // Strictly greater: a score equal to one in the list goes below it.
    for (int i = 0; i < kHighscoreEntries; ++i) {
        if (table.entries[gameType][i].score < score) return i + 1;
    }
    return 0;
}

HighscoreEntry highscoreEntry(int place, int gameType) {
    if (!validGameType(gameType) || !validPlace(place)) return {};
    return table.entries[gameType][place - 1];
}

void insertHighscore(const HighscoreEntry& entry, int gameType) {
    if (!validGameType(gameType) || !validPlace(entry.place)) return;
    HighscoreEntry* list = table.entries[gameType];
    // The old last entry falls off the list.
    std::memmove(&list[entry.place], &list[entry.place - 1], (kHighscoreEntries - entry.place) * sizeof *list);
    list[entry.place - 1] = entry;
    writeHighscoreFile(tableBytes());
}

void formatHighscoreLines(int gameType) {
    if (!validGameType(gameType)) return;
    for (int i = 0; i < kHighscoreEntries; ++i) {
        const HighscoreEntry& entry = table.entries[gameType][i];
        // A name is read no further than its four bytes, and a line that does not fit is cut at its end.
        std::snprintf(lines[i], kLineBytes, "%05d  %.4s", static_cast<int>(entry.score), entry.name);
    }
}

const char* highscoreLine(int index) { return index >= 0 && index < kHighscoreEntries ? lines[index] : ""; }

void resetHighscoreTable() {
    table = defaultTable();
    std::memset(lines, 0, sizeof lines);
}
