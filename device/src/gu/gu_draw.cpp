// Drawing calls: block copies, primitive batches and matrices.
#include "../ge/diagnostics.h"
#include "../ge/memory_check.h"
#include "../ge/vertex_format.h"
#include "gu_library.h"
#include "pspgu.h"

#include <cstring>

using namespace gu;

namespace {

// Where the engine finds `bytes` of caller data: in place when it lies in the open list, else a copy put into the
// list now. False when the data is not readable or the list is full (both reported).
bool placeInList(const void* data, size_t bytes, const char* what, uint32_t& offset) {
    // Data already in the written part of the open list, such as vertices from sceGuGetMemory, is
    // used where it lies without a copy.
    if (offsetInList(data, bytes, offset)) return true;
    // Readability is checked only for data outside the list, against the pages mapped for this
    // list.
    if (!lib().mappedPages.readable(reinterpret_cast<uintptr_t>(data), bytes)) {
        ge::report("GU", "sceGuDrawArray: %s at %p (%zu bytes) is not readable memory; draw skipped", what, data,
                   bytes);
        return false;
    }
    uint8_t* copy = takeListMemory(bytes, 4, "sceGuDrawArray");
    // On a full list, takeListMemory has already reported the overflow.
    if (!copy) return false;
    std::memcpy(copy, data, bytes);
    // The offset is taken again for the copy, which now lies in the written part of the list, so
    // this succeeds.
    return offsetInList(copy, bytes, offset);
}

} // namespace

void sceGuCopyImage(int psm, int sx, int sy, int width, int height, int srcw, void* src, int dx, int dy, int destw,
                    void* dest) {
    // The payload is CopyImageArgs rounded up to whole words. Each pointer is split into two
    // 32-bit halves so that a 64-bit pointer fits into words.
    uint32_t* out = beginCommand(ge::Op::CopyImage, ge::wordsOf(sizeof(ge::CopyImageArgs)), "sceGuCopyImage");
    if (!out) return;
    ge::CopyImageArgs a{};
    a.psm = uint32_t(psm);
    a.sx = uint32_t(sx);
    a.sy = uint32_t(sy);
    a.width = uint32_t(width);
    a.height = uint32_t(height);
    a.srcw = uint32_t(srcw);
    ge::splitPointer(src, a.srcLo, a.srcHi);
    a.dx = uint32_t(dx);
    a.dy = uint32_t(dy);
    a.destw = uint32_t(destw);
    ge::splitPointer(dest, a.destLo, a.destHi);
    std::memcpy(out, &a, sizeof a);
}

void sceGuDrawArray(int prim, int vtype, int count, const void* indices, const void* vertices) {
    if (!lib().list.open) {
        ge::reportOnce("sceGuDrawArray", "GU", "sceGuDrawArray called with no display list open: ignored");
        return;
    }
    // A zero or negative count draws nothing and is not reported.
    if (count <= 0) return;
    const ge::VertexLayout layout = ge::vertexLayout(uint32_t(vtype));
    // Counts above 0xFFFF are refused together with unusable vertex types.
    if (!layout.valid || count > 0xFFFF) {
        ge::report("GU", "sceGuDrawArray: vertex type 0x%x with %d vertices is not drawable; skipped", unsigned(vtype),
                   count);
        return;
    }
    ge::DrawArgs a{};
    a.prim = uint32_t(prim);
    a.vtype = uint32_t(vtype);
    a.count = uint32_t(count);

    size_t vertexCount = size_t(count);
    if (layout.indexSize) {
        const size_t indexBytes = size_t(count) * layout.indexSize;
        if (!indices) {
            ge::report("GU", "sceGuDrawArray: indexed vertex type without indices; skipped");
            return;
        }
        // The index data is placed before the vertices because the number of vertices to place
        // depends on the indices.
        if (!placeInList(indices, indexBytes, "index data", a.indexOffset)) return;
        a.indexBytes = uint32_t(indexBytes);
        // Only the vertices the indices reach are needed.
        const uint8_t* placed = lib().list.base + a.indexOffset;
        size_t highest = 0;
        for (int i = 0; i < count; ++i) {
            size_t index;
            if (layout.indexSize == 1) {
                index = placed[i];
            } else {
                uint16_t v;
                std::memcpy(&v, placed + 2 * size_t(i), 2);
                index = v;
            }
            if (index > highest) highest = index;
        }
        // For example, the indices 0, 5, 2 give a highest index of 5, so 6 vertices, each stride
        // bytes, are placed.
        vertexCount = highest + 1;
    }
    if (!vertices) {
        ge::report("GU", "sceGuDrawArray without vertices; skipped");
        return;
    }
    const size_t vertexBytes = vertexCount * size_t(layout.stride);
    if (!placeInList(vertices, vertexBytes, "vertex data", a.vertexOffset)) return;
    a.vertexBytes = uint32_t(vertexBytes);

    // The Draw command comes after the Skip commands holding any copies. If the Draw does not fit,
    // those copies stay in the list without a draw.
    uint32_t* out = beginCommand(ge::Op::Draw, ge::wordsOf(sizeof a), "sceGuDrawArray");
    if (out) std::memcpy(out, &a, sizeof a);
}

void sceGuSetMatrix(int type, const ScePspFMatrix4* matrix) {
    // Only matrix types 0 to 3 are accepted.
    if (type < 0 || type > 3 || !matrix) {
        ge::report("GU", "sceGuSetMatrix(%d, %p): bad matrix ignored", type, static_cast<const void*>(matrix));
        return;
    }
    // The 17 words are the type followed by 16 floats.
    uint32_t* out = beginCommand(ge::Op::Matrix, 17, "sceGuSetMatrix");
    if (!out) return;
    out[0] = uint32_t(type);
    std::memcpy(out + 1, matrix, 16 * sizeof(float));
}
