// Recording lists: sceGuStart, sceGuFinish, sceGuSync, sceGuGetMemory and the capacity of the caller's buffer.
#include "../ge/diagnostics.h"
#include "../ge/engine.h"
#include "../ge/memory_check.h"
#include "gu_library.h"
#include "pspgu.h"

#include <algorithm>
#include <cstring>

namespace gu {

// There is one Library for the process, built on first use.
Library& lib() {
    static Library l;
    return l;
}

namespace {

// overflowed is set on every call. The report is made once per buffer address across lists,
// because overflowedLists is emptied only when sceGuInit replaces the whole Library.
void reportOverflow(ListRecorder& list, const char* caller) {
    list.overflowed = true;
    Library& l = lib();
    if (std::find(l.overflowedLists.begin(), l.overflowedLists.end(), list.base) != l.overflowedLists.end()) return;
    l.overflowedLists.push_back(list.base);
    ge::report("GU",
               "display list at %p is full (%zu bytes): %s and every later command of this list dropped; "
               "the list is reported once",
               static_cast<void*>(list.base), list.capacityWords * 4, caller);
}

// Room for `words` more words, always keeping one for the end command.
bool fits(const ListRecorder& list, size_t words) { return list.usedWords + words + 1 <= list.capacityWords; }

uint32_t* wordAt(const ListRecorder& list, size_t index) {
    return reinterpret_cast<uint32_t*>(list.base) + index;
}

void startList(int cid, void* buffer, size_t capacityBytes) {
    Library& l = lib();
    // A finished direct list still waiting is run first, before a new list can reuse its buffer.
    runPending();
    if (l.list.open)
        ge::report("GU", "sceGuStart while the list at %p is still open: that list is dropped",
                   static_cast<void*>(l.list.base));
    // Memory that sceGuGetMemory handed out after an earlier overflow is freed here. Pointers to
    // it are invalid from now on.
    l.sinks.clear();
    l.mappedPages.forget();
    l.list = ListRecorder{};
    if (!buffer) {
        ge::report("GU", "sceGuStart without a list buffer: nothing is recorded until the next sceGuStart");
        return;
    }
    auto address = reinterpret_cast<uintptr_t>(buffer);
    // The buffer start is rounded up to a word. For example, address 0x1002 becomes 0x1004, which
    // loses 2 bytes.
    const uintptr_t aligned = (address + 3) & ~uintptr_t{3};
    // The buffer must hold at least two words after alignment. For example, 9 bytes at 0x1002 is
    // refused, since 9 < 2 + 8.
    if (capacityBytes < aligned - address + 8) {
        ge::report("GU", "sceGuStart with a list of %zu bytes: too small to record anything", capacityBytes);
        return;
    }
    l.list.base = reinterpret_cast<uint8_t*>(aligned);
    // The capacity is truncated to whole words.
    l.list.capacityWords = (capacityBytes - (aligned - address)) / 4;
    l.list.context = cid;
    l.list.open = true;
    // The GUM matrices are marked so that the first draw of this list sends them again.
    markGumMatricesDirty();
    // Call and send lists leave the draw buffer registers as they are; only direct lists set them.
    if (cid == GU_DIRECT) {
        // A direct list draws into the current draw buffer, whatever the previous list left behind.
        setRegs({{ge::RegDrawPsm, uint32_t(l.drawPsm)},
                 {ge::RegDrawOffset, l.drawOffset},
                 {ge::RegDrawWidth, uint32_t(l.drawWidth)}},
                "sceGuStart");
    }
}

} // namespace

uint32_t* beginCommand(ge::Op op, uint32_t words, const char* caller) {
    ListRecorder& list = lib().list;
    if (!list.open) {
        ge::reportOnce(caller, "GU", "%s called with no display list open: ignored", caller);
        return nullptr;
    }
    if (list.overflowed) return nullptr;
    // The +1 here is the command header. fits adds one more word for the End command that
    // sceGuFinish writes.
    if (!fits(list, size_t(words) + 1)) {
        reportOverflow(list, caller);
        return nullptr;
    }
    uint32_t* head = wordAt(list, list.usedWords);
    *head = ge::header(op, words);
    // usedWords counts the header and the payload.
    list.usedWords += 1 + words;
    return head + 1;
}

void setRegs(std::initializer_list<std::pair<ge::Reg, uint32_t>> regs, const char* caller) {
    uint32_t* out = beginCommand(ge::Op::SetReg, uint32_t(regs.size() * 2), caller);
    if (!out) return;
    for (const auto& [reg, value] : regs) {
        *out++ = reg;
        *out++ = value;
    }
}

uint8_t* takeListMemory(size_t bytes, size_t align, const char* caller) {
    ListRecorder& list = lib().list;
    if (!list.open || list.overflowed) {
        if (!list.open) ge::reportOnce(caller, "GU", "%s called with no display list open: ignored", caller);
        return nullptr;
    }
    // The data starts after the skip header, padded so that its address is aligned.
    auto dataAt = reinterpret_cast<uintptr_t>(wordAt(list, list.usedWords + 1));
    // For example, data that would start 8 bytes past a 16-byte boundary, with align 16, gets 8
    // pad bytes. The command then spans (8 + bytes + 3) / 4 words.
    const size_t padBytes = (align - dataAt % align) % align;
    const size_t words = (padBytes + bytes + 3) / 4;
    // Sizes that a command header cannot express, or that do not fit, mark the list as overflowed.
    if (words > ge::kMaxPayloadWords || !fits(list, words + 1)) {
        reportOverflow(list, caller);
        return nullptr;
    }
    uint32_t* payload = beginCommand(ge::Op::Skip, uint32_t(words), caller);
    return payload ? reinterpret_cast<uint8_t*>(payload) + padBytes : nullptr;
}

bool offsetInList(const void* p, size_t bytes, uint32_t& offset) {
    const ListRecorder& list = lib().list;
    if (!list.open) return false;
    auto a = reinterpret_cast<uintptr_t>(p);
    auto base = reinterpret_cast<uintptr_t>(list.base);
    const size_t used = list.usedWords * 4;
    // The a - base > used test comes first so that used - (a - base) cannot wrap. For example,
    // with 64 bytes used, 8 bytes at base + 60 fails because 8 > 4.
    if (a < base || a - base > used || bytes > used - (a - base)) return false;
    offset = uint32_t(a - base);
    return true;
}

uint32_t vramOffsetOf(const void* p) {
    auto a = reinterpret_cast<uintptr_t>(p);
    // A pointer inside VRAM becomes its offset from the base. Any other value is taken to be an
    // offset already.
    if (ge::insideVram(a, 1)) return uint32_t(a - reinterpret_cast<uintptr_t>(ge::vramBase()));
    return uint32_t(a);
}

void runPending() {
    Library& l = lib();
    if (!l.pending.base) return;
    // pending is cleared before the run, so each finished direct list runs at most once.
    FinishedList run = l.pending;
    l.pending = {};
    ge::executeList(run.base, run.bytes);
}

} // namespace gu

using namespace gu;

void sceGuInit(void) {
    // sceGuTerm runs first, dropping any pending and recorded lists. Of the old state, only the
    // display switch survives the reset.
    sceGuTerm();
    Library& l = lib();
    const bool displayOn = l.displayOn;
    // Assigning a fresh Library also empties overflowedLists, so overflows are reported again.
    l = Library{};
    l.displayOn = displayOn;
    resetGumMatrices();
    ge::resetEngine();
}

void sceGuTerm(void) {
    Library& l = lib();
    l.pending = {};
    l.list = ListRecorder{};
    l.sendable.clear();
    l.sinks.clear();
}

void sceGuStart(int cid, void* list) { startList(cid, list, GU_DEFAULT_LIST_SIZE); }

void sceGuStartSized(int cid, void* list, unsigned int size) { startList(cid, list, size); }

int sceGuFinish(void) {
    Library& l = lib();
    ListRecorder& list = l.list;
    if (!list.open) {
        ge::reportOnce("sceGuFinish", "GU", "sceGuFinish called with no display list open: ignored");
        return 0;
    }
    *wordAt(list, list.usedWords++) = ge::header(ge::Op::End, 0); // room for it is always kept
    list.open = false;
    // The byte size includes the End word.
    const FinishedList done{list.base, list.usedWords * 4};
    // A direct list waits for sceGuSync or the next sceGuStart.
    if (list.context == GU_DIRECT) {
        l.pending = done;
    } else {
        auto same = [&](const FinishedList& f) { return f.base == done.base; };
        // A call or send list recorded again in the same buffer replaces its earlier entry, so
        // sceGuSendList runs the new size.
        l.sendable.erase(std::remove_if(l.sendable.begin(), l.sendable.end(), same), l.sendable.end());
        l.sendable.push_back(done);
    }
    return int(done.bytes);
}

int sceGuSync(int /*mode*/, int /*what*/) {
    // Lists run synchronously: every mode finds the engine done once the pending list has run.
    runPending();
    return 0;
}

// A negative size is refused with null; every other failure still returns memory.
void* sceGuGetMemory(int size) {
    if (size < 0) {
        ge::report("GU", "sceGuGetMemory(%d): negative size refused", size);
        return nullptr;
    }
    // This memory is 16-byte aligned inside a Skip command, so the engine steps over it.
    uint8_t* p = takeListMemory(size_t(size), 16, "sceGuGetMemory");
    if (p) return p;
    // No room (or no open list): the caller still gets writable memory of its own, and its draws are dropped.
    Library& l = lib();
    // The 16 extra bytes keep the rounded-up pointer inside the block. Such blocks are freed at
    // the next sceGuStart or at sceGuTerm.
    l.sinks.push_back(std::make_unique<uint8_t[]>(size_t(size) + 16));
    auto a = reinterpret_cast<uintptr_t>(l.sinks.back().get());
    return reinterpret_cast<void*>((a + 15) & ~uintptr_t{15});
}

void sceGuSendList(int /*mode*/, const void* list, void* /*context*/) {
    Library& l = lib();
    for (const FinishedList& f : l.sendable) {
        if (f.base == list) {
            // Any pending direct list runs before the sent one, so lists run in the order they
            // were finished.
            runPending();
            ge::executeList(f.base, f.bytes);
            return;
        }
    }
    ge::report("GU", "sceGuSendList(%p): not a list finished by this library; not run", list);
}
