/*
 * Helps a game through its game-over screen. fadeStep darkens the board one step per call, down to
 * 96, and gameOverWaitStep counts the screen's wait. A NameEntry moves from armed, through
 * startNameEntry and typeNameKey, into the highscore table. It is armed again when committed, or
 * through the pointer that rememberNameEntry keeps for each game type.
 */
#include "game/game_over.h"

#include <algorithm>
#include <cstring>

namespace {
// A name has three positions, 0 to 2.
constexpr int kLastNamePosition = 2;
constexpr int kDarkestFade = 96;

// One remembered entry per game type (0 CLASSIC, 1 COLOR); any other type counts as CLASSIC, as at game start.
NameEntry* nameEntries[2] = {nullptr, nullptr};
int entrySlot(int32_t gameType) { return gameType == 1 ? 1 : 0; }

// Only letters and digits go into a name: the font shows them, and they read the same in every table.
bool isLetter(int key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }
bool isDigit(int key) { return key >= '0' && key <= '9'; }
char upperCase(int key) { return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key); }

template <typename Brightness> uint32_t fadeTowardsDark(Brightness& fade) {
    if (fade > kDarkestFade) fade -= 1;
    // The byte goes into all four channels, alpha included: fade 200 gives 0xC8C8C8C8, and the
    // darkest, 96, gives 0x60606060.
    return static_cast<uint32_t>(static_cast<uint8_t>(fade)) * 0x01010101u;
}
} // namespace

uint32_t fadeStep(uint8_t& fade) { return fadeTowardsDark(fade); }
uint32_t fadeStep(int32_t& fade) { return fadeTowardsDark(fade); }

bool gameOverWaitStep(int32_t& waitedFrames, bool buttonDown) {
    if (waitedFrames >= kGameOverWaitFrames) return false;
    waitedFrames += 1;
    // A held button caps the count kGameOverQuietFrames short of the end, so the screen ends only
    // after that many frames with no button down.
    if (buttonDown) waitedFrames = std::min(waitedFrames, kGameOverWaitFrames - kGameOverQuietFrames);
    return true;
}

bool startNameEntry(NameEntry& nameEntry, uint32_t score, int32_t place) {
    // Only an armed entry starts, so calls on later frames keep the name already typed.
    if (!nameEntry.armed) return false;
    nameEntry.entry.score = score;
    nameEntry.entry.place = place;
    std::memcpy(nameEntry.entry.name, "AAA", sizeof nameEntry.entry.name);
    nameEntry.armed = false;
    return true;
}

bool typeNameKey(NameEntry& nameEntry, int key, int32_t gameType) {
    const bool typed = isLetter(key) || isDigit(key);
    if (typed) nameEntry.entry.name[nameEntry.cursor] = upperCase(key);
    // At the last position the cursor stays, so each further typed key overwrites position 2.
    if ((typed || key == kKeyRight) && nameEntry.cursor < kLastNamePosition) nameEntry.cursor += 1;
    if (key == kKeyLeft && nameEntry.cursor > 0) nameEntry.cursor -= 1;
    // Only Down commits, and the entry is rearmed before insertHighscore stores it.
    if (key != kKeyDown) return false;
    nameEntry.armed = true;
    nameEntry.cursor = 0;
    insertHighscore(nameEntry.entry, gameType);
    return true;
}

void rememberNameEntry(int32_t gameType, NameEntry& nameEntry) { nameEntries[entrySlot(gameType)] = &nameEntry; }

void rearmNameEntry(int32_t gameType) {
    NameEntry* nameEntry = nameEntries[entrySlot(gameType)];
    if (!nameEntry) return;
    nameEntry->armed = true;
    nameEntry->cursor = 0;
}
