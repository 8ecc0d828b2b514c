#include "game/debris.h"
#include "game/play_screen.h"

#include "frontend/text.h"

#include "pspgu.h"

namespace {
constexpr uint32_t kWhite = 0x00FFFFFF;
}

void drawDebris() {
    // Each debris keeps its texture's colours and fades through the vertex colour's alpha.
    sceGuTexEnvColor(0xFF000000);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    for (const Debris* d = firstDebris(); d; d = d->next)
        drawGameSprite(d->textureId, uint32_t(d->alpha) << 24 | kWhite, d->x, d->y, d->size, d->size);
    sceGuDisable(GU_BLEND);
    updateDebris();
}
