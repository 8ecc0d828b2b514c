// The GU library's own state: the list being recorded and the shadow of the state it has sent, shared by the
// files of the library.
#pragma once
#include "../ge/commands.h"
#include "../ge/memory_check.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace gu {

struct ListRecorder {
    uint8_t* base = nullptr;    // word-aligned start of the caller's buffer
    size_t capacityWords = 0;   // words we may write
    size_t usedWords = 0;       // words written so far
    int context = 0;            // GU_DIRECT, GU_CALL or GU_SEND
    bool open = false;          // between sceGuStart and sceGuFinish
    bool overflowed = false;    // a command did not fit: the rest of the list is dropped
};

struct FinishedList {
    const uint8_t* base = nullptr;
    size_t bytes = 0;
};

struct Library {
    ListRecorder list;
    FinishedList pending;                // finished direct list waiting for sceGuSync
    std::vector<FinishedList> sendable;  // finished call/send lists sceGuSendList may run
    std::vector<std::unique_ptr<uint8_t[]>> sinks; // memory handed out after an overflow
    std::vector<const void*> overflowedLists;      // lists already reported as overflowing
    ge::MappedPages mappedPages; // while this list is recorded

    int drawPsm = 3;
    uint32_t drawOffset = 0;
    int drawWidth = 512;
    uint32_t dispOffset = 0;
    int dispWidth = 512;
    int screenWidth = 480, screenHeight = 272;
    uint32_t depthOffset = 0;
    int depthWidth = 0;
    bool displayOn = false;
    uint32_t enabled = 0; // bit per GU state
};

Library& lib();

// Starts a command of `words` payload words and returns where the payload goes, or null when no list is open or
// the command does not fit (then the list is marked as overflowing, reported once, and nothing is written).
uint32_t* beginCommand(ge::Op op, uint32_t words, const char* caller);
void setRegs(std::initializer_list<std::pair<ge::Reg, uint32_t>> regs, const char* caller);

// Memory taken from the list (inside a Skip command), `align`-byte aligned; null on overflow.
uint8_t* takeListMemory(size_t bytes, size_t align, const char* caller);
// Byte offset from the list start when [p, p + bytes) lies in the part of the list written so far.
bool offsetInList(const void* p, size_t bytes, uint32_t& offset);

// VRAM offset from a buffer pointer: an offset cast to a pointer, or an absolute video-memory address.
uint32_t vramOffsetOf(const void* p);

// Runs the pending finished list, if there is one.
void runPending();

// The GUM matrices are sent again with the next draw (every new list starts with them), or all go back to identity.
void markGumMatricesDirty();
void resetGumMatrices();

// Tells the display which buffer to show (or nothing while the display is off).
void showDisplayBuffer();

} // namespace gu
