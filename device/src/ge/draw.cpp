// Primitive batches: decodes vertices, transforms them and hands triangles and sprites to the rasterisers.
#include "diagnostics.h"
#include "engine_parts.h"

namespace ge {

void drawPrimitives(const EngineState&, const DrawArgs&, const uint8_t*, size_t) {
    reportOnce("draw-pending", "GE", "primitive drawing is not available yet; draws skipped");
}

void invalidateTextures(uintptr_t, size_t) {}
void forgetTextures() {}

} // namespace ge
