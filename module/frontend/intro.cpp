// The intro's frame: a background fading from black to the menu's red, the back layer of falling pieces, the letter
// tiles, then the front layer of pieces over them.
#include "frontend/intro.h"

#include "data/intro_textures.h"
#include "frontend/falling_pieces.h"
#include "frontend/title_tiles.h"
#include "gfx/texture_cache.h"
#include "platform/gu_frame.h"

#include "pspgu.h"
#include "pspgum.h"
#include "psprtc.h"
#include "psputils.h"

#include <cstdio>

namespace {

alignas(16) unsigned int introList[262144 / sizeof(unsigned int)];
unsigned int backgroundColour = 0xFF000000;
TextureCache* introCache = nullptr;

constexpr float kRadiansPerDegree = 0.017453294f;
constexpr int kPieceVertexType = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_INDEX_16BIT;
constexpr int kTileVertexType = GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_INDEX_16BIT;

// One step of the fade: each channel climbs by one until it reaches the menu's clear colour 0xFF1009B2.
unsigned int introBackgroundColour() {
    if ((backgroundColour & 0xFF) < 178) backgroundColour += 0x000001;
    if (((backgroundColour >> 8) & 0xFF) < 9) backgroundColour += 0x000100;
    if (((backgroundColour >> 16) & 0xFF) < 16) backgroundColour += 0x010000;
    return backgroundColour;
}

// Places a shown piece: at its position, turned by its age. It is drawn only in the pass of its layer.
void drawPiece(const FallingPiece& p, bool front) {
    sceGumMatrixMode(GU_MODEL);
    sceGumLoadIdentity();
    const ScePspFVector3 position{p.x, p.y, p.z};
    const ScePspFVector3 unit{1.0f, 1.0f, 1.0f};
    const float age = float(p.age);
    const ScePspFVector3 turn{age * 0.45f * kRadiansPerDegree, age * 0.79f * kRadiansPerDegree,
                              age * 1.32f * kRadiansPerDegree};
    sceGumTranslate(&position);
    sceGumScale(&unit);
    sceGumRotateXYZ(&turn);
    if (inFrontLayer(p) == front) sceGumDrawArray(GU_TRIANGLES, kPieceVertexType, p.indexCount, p.indices, p.vertices);
}

// Drawn twice: first with the blend function, which against the black environment colour shows the texture's
// colours inverted, then modulated, the texture's own colours over the inverted pass.
void drawTitleTile(int textureId, float x, const TileVertex* quad) {
    if (introCache) introCache->bindTexture(textureId);
    sceGumMatrixMode(GU_MODEL);
    sceGumLoadIdentity();
    const ScePspFVector3 position{x, 0.0f, -2.5f};
    const ScePspFVector3 size{0.75f, 0.75f, 0.0f};
    sceGumTranslate(&position);
    sceGumScale(&size);
    sceGuTexFunc(GU_TFX_BLEND, GU_TCC_RGBA);
    sceGumDrawArray(GU_TRIANGLES, kTileVertexType, kTileIndexCount, kTileIndices, quad);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGumDrawArray(GU_TRIANGLES, kTileVertexType, kTileIndexCount, kTileIndices, quad);
}

// The tiles lie on z = -2.5 with the depth test off: they cover the back layer, and the front layer covers them.
void drawTitleTiles() {
    sceGuEnable(GU_TEXTURE_2D);
    sceGuDisable(GU_DEPTH_TEST);
    float x = -2.5f;
    for (int position = 0; position < kTitleTileCount; ++position) {
        if (advanceTitleTile(position)) drawTitleTile(kTileTextureIds[position], x, titleTileQuad(position));
        x += 0.8f;
    }
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuDisable(GU_TEXTURE_2D);
}

} // namespace

void loadIntro(const char* dataDirectory) {
    u64 tick = 0;
    sceRtcGetCurrentTick(&tick);
    seedIntroRandom(uint32_t(tick));

    introCache = new TextureCache();
    // The data directory fits 1024 bytes, so the folder always fits here.
    char folder[1024 + sizeof "/Textures"];
    std::snprintf(folder, sizeof folder, "%s/Textures", dataDirectory);
    introCache->loadTextureList(folder, kIntroTextures, kIntroTextureCount);

    if (!createTitleTiles()) std::printf("Out of memory for the intro's letter tiles.\n");
    resetFallingPieces();
    sceKernelDcacheWritebackAll();
}

void drawFallingPieces(bool front) {
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDisable(GU_TEXTURE_2D);
    for (int i = 0; i < kFallingPieceCount; ++i) {
        const FallingPiece& p = fallingPiece(i);
        if (p.delay == 0) drawPiece(p, front);
        advanceFallingPiece(i);
    }
    sceGuEnable(GU_TEXTURE_2D);
    sceGuDisable(GU_DEPTH_TEST);
}

void introFrame() {
    beginFrame(introList, introBackgroundColour());

    sceGumMatrixMode(GU_PROJECTION);
    sceGumLoadIdentity();
    sceGumPerspective(75.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    sceGumMatrixMode(GU_VIEW);
    sceGumLoadIdentity();

    sceGuAmbient(0xFFFFFFFF);
    sceGuColor(0xFFFFFFFF);
    sceGuTexEnvColor(0xFF000000);

    sceGuDisable(GU_CULL_FACE);
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexWrap(GU_CLAMP, GU_CLAMP);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);

    drawFallingPieces(false);
    drawTitleTiles();
    drawFallingPieces(true);

    sceGuDisable(GU_BLEND);
    sceGuDisable(GU_ALPHA_TEST);
    sceGuEnable(GU_CULL_FACE);
    presentFrame();
}

void unloadIntro() {
    destroyTitleTiles();
    delete introCache;
    introCache = nullptr;
}
