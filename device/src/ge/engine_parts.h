// The engine's commands, one file each; the list runner in engine.cpp dispatches to them.
#pragma once
#include "commands.h"
#include "engine_state.h"

#include <cstddef>
#include <cstdint>

namespace ge {

void clearBuffers(const EngineState& s, uint32_t flags);
void copyImage(const CopyImageArgs& a);

// Draws one primitive batch whose vertex and index data lie in the list [list, list + listBytes).
void drawPrimitives(const EngineState& s, const DrawArgs& a, const uint8_t* list, size_t listBytes);

// Tells cached, converted textures that video memory in [p, p + bytes) has been written.
void invalidateTextures(uintptr_t p, size_t bytes);
// Forgets every converted texture: a new list may come with new texture data.
void forgetTextures();

} // namespace ge
