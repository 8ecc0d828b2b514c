#include "gfx/vram_allocator.h"

#include <pspge.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr uint32_t kVramSize = 0x200000;

struct VramBlock {
    uint32_t offset;
    uint32_t size;
    VramBlock* up;   // next block above in memory
    VramBlock* down; // next block below in memory
};

// The block with the highest offset; the blocks below it are linked downwards in order of offset.
VramBlock* head = nullptr;

uintptr_t vramBase() { return reinterpret_cast<uintptr_t>(sceGeEdramGetAddr()); }

void* addressOf(uint32_t offset) { return reinterpret_cast<void*>(vramBase() | offset); }

uint32_t endOf(const VramBlock* block) { return block->offset + block->size; }

VramBlock* newBlock(uint32_t offset, uint32_t size) {
    auto* block = static_cast<VramBlock*>(std::malloc(sizeof(VramBlock)));
    if (block) *block = {offset, size, nullptr, nullptr};
    return block;
}

// Best fit: the smallest gap that holds size, the top gap winning ties and the higher of equal interior gaps
// winning. The top gap is offered only while the block would end below its very last byte. Returns the block just
// below the chosen gap, or nullptr when none fits.
VramBlock* blockBelowBestGap(uint32_t size) {
    VramBlock* chosen = nullptr;
    uint32_t chosenGap = 0;
    if (endOf(head) + size <= kVramSize - 1) {
        chosen = head;
        chosenGap = kVramSize - endOf(head);
    }
    for (VramBlock* block = head; block->down; block = block->down) {
        const uint32_t gap = block->offset - endOf(block->down);
        if (gap >= size && (!chosen || gap < chosenGap)) {
            chosen = block->down;
            chosenGap = gap;
        }
    }
    return chosen;
}

} // namespace

void* vramAlloc(unsigned int size) {
    // No request larger than video memory can be met, and refusing it here also keeps the rounding from wrapping.
    if (size > kVramSize) return nullptr;
    const uint32_t rounded = (size + 15) & ~15u;

    if (!head) {
        head = newBlock(0, rounded);
        return head ? addressOf(0) : nullptr;
    }

    VramBlock* below = blockBelowBestGap(rounded);
    if (!below) return nullptr;
    VramBlock* block = newBlock(endOf(below), rounded);
    if (!block) return nullptr;
    block->down = below;
    block->up = below->up;
    if (below->up) below->up->down = block;
    below->up = block;
    if (below == head) head = block;
    return addressOf(block->offset);
}

void vramFree(void* address) {
    if (!address || !head) return;
    const uintptr_t base = vramBase();
    const uintptr_t absolute = reinterpret_cast<uintptr_t>(address);
    // An address outside video memory starts no block; "address AND NOT base" alone could alias one.
    if (absolute < base || absolute >= base + kVramSize) return;
    const uint32_t offset = uint32_t(absolute & ~base);

    VramBlock* block = head;
    while (block && block->offset != offset) block = block->down;
    if (!block) return;
    if (block == head) head = block->down;
    if (block->down) block->down->up = block->up;
    if (block->up) block->up->down = block->down;
    std::free(block);
}
