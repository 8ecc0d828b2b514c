// The engine's commands, one file each; the list runner in engine.cpp dispatches to them.
#pragma once
#include "commands.h"
#include "engine_state.h"
#include "memory_check.h"

#include <cstddef>
#include <cstdint>

namespace ge {

// nextCopy: the copy that is the list's next command to touch memory, if there is one.
void clearBuffers(const EngineState& s, uint32_t flags, const CopyImageArgs* nextCopy);
void copyImage(const CopyImageArgs& a);

// The copy will be carried out and writes all four bytes of every pixel of the block of width x height 8888 pixels
// at `first` (rows `stride` pixels apart) without reading any of them: what the block held before does not matter.
bool copyOverwritesBlock(const CopyImageArgs& a, const uint32_t* first, int width, int height, int stride);

// Draws one primitive batch whose vertex and index data lie in the list [list, list + listBytes).
void drawPrimitives(const EngineState& s, const DrawArgs& a, const uint8_t* list, size_t listBytes);

// Main memory found mapped while the current list runs (copy sources, textures).
MappedPages& listPages();

// Tells cached, converted textures that video memory in [p, p + bytes) has been written.
void invalidateTextures(uintptr_t p, size_t bytes);
// Forgets every converted texture: a new list may come with new texture data.
void forgetTextures();

} // namespace ge
