/*
 * Runs finished display lists against one process-wide EngineState, which is built with power-on
 * defaults on first use. The runner walks header words, checks that each payload fits in the list,
 * and hands register, matrix, clear, copy and draw commands to their handlers. Every run starts by
 * dropping converted textures and mapped pages. When the list lies outside video memory, a clear
 * is also given the next copy that touches memory, if one follows.
 */
#include "engine.h"

#include "diagnostics.h"
#include "engine_parts.h"
#include "memory_check.h"
#include "pspgu.h"

#include <cstring>

namespace ge {

namespace {

// Declared ahead because state() calls it before its definition.
void fillDefaults(EngineState& s);

// The function-local static is initialised once, so defaults are filled before any caller sees the
// state.
EngineState& state() {
    static EngineState s = [] {
        EngineState fresh;
        fillDefaults(fresh);
        return fresh;
    }();
    return s;
}

void setIdentity(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Register and value come in pairs. An odd count rejects the whole payload, while an unknown
// register skips only its own pair. The caller ignores the result.
bool applyRegisters(EngineState& s, const uint32_t* payload, uint32_t words) {
    if (words % 2 != 0) {
        report("GE", "register command with an odd payload of %u words skipped", words);
        return false;
    }
    for (uint32_t i = 0; i < words; i += 2) {
        uint32_t r = payload[i];
        if (r >= RegCount) {
            report("GE", "unknown register %u skipped", r);
            continue;
        }
        s.regs[r] = payload[i + 1];
    }
    return true;
}

void fillDefaults(EngineState& s) {
    // Zeroing first leaves every unlisted register at 0, including all enable flags.
    std::memset(&s, 0, sizeof s);
    s.regs[RegDrawPsm] = GU_PSM_8888;
    s.regs[RegDrawWidth] = 512;
    s.regs[RegScreenWidth] = 480;
    s.regs[RegScreenHeight] = 272;
    // The offset is 2048 - 240 = 1808, so the viewport centre of 2048 lands at 2048 - 1808 = 240,
    // the middle of a 480-pixel screen.
    s.regs[RegOffsetX] = 2048 - 240;
    s.regs[RegOffsetY] = 2048 - 136;
    s.regs[RegViewportCx] = 2048;
    s.regs[RegViewportCy] = 2048;
    s.regs[RegViewportW] = 480;
    s.regs[RegViewportH] = 272;
    // In draw.cpp this gives zCentre 32767.5 and zScale -32767.5, so clip z of -1 maps to 65535
    // and +1 maps to 0.
    s.regs[RegDepthNear] = 65535;
    s.regs[RegDepthFar] = 0;
    s.regs[RegScissorX1] = 480;
    s.regs[RegScissorY1] = 272;
    s.regs[RegDepthFunc] = GU_ALWAYS;
    s.regs[RegFrontFace] = GU_CW;
    s.regs[RegShadeModel] = GU_FLAT;
    s.regs[RegAlphaFunc] = GU_ALWAYS;
    s.regs[RegAlphaMask] = 0xFF;
    s.regs[RegBlendOp] = GU_ADD;
    s.regs[RegBlendSrc] = GU_SRC_ALPHA;
    s.regs[RegBlendDst] = GU_ONE_MINUS_SRC_ALPHA;
    s.regs[RegMaterialColor] = 0xFFFFFFFF;
    s.regs[RegTexPsm] = GU_PSM_8888;
    s.regs[RegTexFunc] = GU_TFX_MODULATE;
    s.regs[RegTexTcc] = GU_TCC_RGB;
    s.regs[RegTexFilterMin] = GU_NEAREST;
    s.regs[RegTexFilterMag] = GU_NEAREST;
    s.regs[RegTexWrapU] = GU_REPEAT;
    s.regs[RegTexWrapV] = GU_REPEAT;
    s.regs[RegTexScaleU] = floatBits(1.0f);
    s.regs[RegTexScaleV] = floatBits(1.0f);
    for (auto& m : s.matrices) setIdentity(m);
}

// Finds the copy that is the next command from word `from` on to touch memory; false when another kind of command (a
// draw, a clear, the end, anything unknown or cut short) comes first. Registers, matrices and skipped data touch none.
bool findNextCopy(const uint32_t* words, size_t wordCount, size_t from, CopyImageArgs& copy) {
    for (size_t at = from; at < wordCount;) {
        const uint32_t n = headerWords(words[at]);
        // at < wordCount, so the subtraction cannot wrap; a command that is cut short ends the
        // search.
        if (n > wordCount - at - 1) return false;
        switch (headerOp(words[at])) {
        case Op::Skip:
        case Op::SetReg:
        case Op::Matrix: break;
        case Op::CopyImage:
            // A copy of the wrong size is skipped by the runner, so it is not offered as the next
            // copy.
            if (n != wordsOf(sizeof(CopyImageArgs))) return false;
            std::memcpy(&copy, words + at + 1, sizeof copy);
            return true;
        default: return false;
        }
        at += 1 + size_t(n);
    }
    return false;
}

} // namespace

MappedPages& listPages() {
    static MappedPages pages;
    return pages;
}

void resetEngine() {
    fillDefaults(state());
    forgetTextures();
}

void executeList(const uint8_t* list, size_t bytes) {
    EngineState& s = state();
    // Cleared per list so that data changed since the last list is read again. This happens before
    // the address check, so even a rejected list drops the old caches.
    forgetTextures();
    listPages().forget();
    if (!list || reinterpret_cast<uintptr_t>(list) % 4 != 0) {
        report("GE", "display list at %p is not a word-aligned address; not run", static_cast<const void*>(list));
        return;
    }
    const uint32_t* words = reinterpret_cast<const uint32_t*>(list);
    // Bytes past the last whole word are ignored.
    const size_t wordCount = bytes / 4;
    // A list in video memory could be changed by its own clears: it is read only as it runs.
    const auto listStart = reinterpret_cast<uintptr_t>(list), vram = reinterpret_cast<uintptr_t>(vramBase());
    // Any overlap with video memory turns look-ahead off, because a clear could rewrite the words
    // scanned ahead.
    const bool lookAhead = listStart + bytes <= vram || listStart >= vram + vramSize();
    size_t at = 0;
    while (at < wordCount) {
        const uint32_t head = words[at];
        const uint32_t n = headerWords(head);
        const uint32_t* payload = words + at + 1;
        if (n > wordCount - at - 1) {
            report("GE", "command 0x%02x at byte %zu runs past the end of its %zu-byte list; list stopped",
                   unsigned(head >> 24), at * 4, bytes);
            return;
        }
        switch (headerOp(head)) {
        case Op::End:
            return;
        case Op::Skip:
            break;
        case Op::SetReg:
            applyRegisters(s, payload, n);
            break;
        case Op::Matrix:
            // The payload is the matrix kind, which must index matrices[0..3], followed by 16
            // floats, 17 words in all.
            if (n == 17 && payload[0] < 4)
                std::memcpy(s.matrices[payload[0]], payload + 1, 16 * sizeof(float));
            else
                report("GE", "malformed matrix command skipped");
            break;
        case Op::Clear:
            if (n == 1) {
                CopyImageArgs next;
                // at + 2 is the first word after the clear's one-word payload.
                const bool copyNext = lookAhead && findNextCopy(words, wordCount, at + 2, next);
                clearBuffers(s, payload[0], copyNext ? &next : nullptr);
            } else {
                report("GE", "malformed clear command skipped");
            }
            break;
        case Op::CopyImage:
            // An exact match is required; CopyImageArgs is 13 words.
            if (n == wordsOf(sizeof(CopyImageArgs))) {
                CopyImageArgs a;
                std::memcpy(&a, payload, sizeof a);
                copyImage(a);
            } else {
                report("GE", "malformed copy command skipped");
            }
            break;
        case Op::Draw:
            if (n == wordsOf(sizeof(DrawArgs))) {
                DrawArgs a;
                std::memcpy(&a, payload, sizeof a);
                // The whole list is passed because DrawArgs offsets count from the list start.
                drawPrimitives(s, a, list, bytes);
            } else {
                report("GE", "malformed draw command skipped");
            }
            break;
        default:
            report("GE", "unknown command 0x%02x at byte %zu skipped", unsigned(head >> 24), at * 4);
            break;
        }
        // Unknown and malformed commands are stepped over by their header count as well.
        at += 1 + size_t(n);
    }
    report("GE", "display list of %zu bytes has no end command; ran to its end", bytes);
}

} // namespace ge
