// The menu's textures: the font, the seven bricks and the balls of the two games.
#pragma once
#include "gfx/texture_cache.h"

constexpr int kMenuTextureCount = 16;
extern const TextureDescriptor kMenuTextures[kMenuTextureCount];
