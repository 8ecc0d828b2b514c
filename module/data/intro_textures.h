// The intro's textures: one per distinct letter of the logo word KOKMELO, in order of first appearance.
#pragma once
#include "gfx/texture_cache.h"

constexpr int kIntroTextureCount = 5;
extern const TextureDescriptor kIntroTextures[kIntroTextureCount];
