/*
 * Five 64 x 64 GU_PSM_8888 letter textures for the intro, with ids 0 to 4 matching their array
 * positions.
 */
#include "data/intro_textures.h"

#include <pspgu.h>

const TextureDescriptor kIntroTextures[kIntroTextureCount] = {
    {0, GU_PSM_8888, 64, 64, true, 1, "k.png"},
    {1, GU_PSM_8888, 64, 64, true, 1, "o.png"},
    {2, GU_PSM_8888, 64, 64, true, 1, "m.png"},
    {3, GU_PSM_8888, 64, 64, true, 1, "e.png"},
    {4, GU_PSM_8888, 64, 64, true, 1, "l.png"},
};
