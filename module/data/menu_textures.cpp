#include "data/menu_textures.h"

#include <pspgu.h>

// Ids: 0 the font, 1 to 7 the bricks, 8 to 13 the balls, 14 the ball frame, 15 the cursor.
const TextureDescriptor kMenuTextures[kMenuTextureCount] = {
    {0, GU_PSM_8888, 256, 64, true, 1, "menufont_01.png"},
    {1, GU_PSM_8888, 16, 16, true, 1, "brick_blue.png"},
    {2, GU_PSM_8888, 16, 16, true, 1, "brick_green.png"},
    {3, GU_PSM_8888, 16, 16, true, 1, "brick_lime.png"},
    {4, GU_PSM_8888, 16, 16, true, 1, "brick_orange.png"},
    {5, GU_PSM_8888, 16, 16, true, 1, "brick_red.png"},
    {6, GU_PSM_8888, 16, 16, true, 1, "brick_pink.png"},
    {7, GU_PSM_8888, 16, 16, true, 1, "brick_yellow.png"},
    {8, GU_PSM_8888, 32, 32, true, 1, "ball_blue.png"},
    {9, GU_PSM_8888, 32, 32, true, 1, "ball_green.png"},
    {10, GU_PSM_8888, 32, 32, true, 1, "ball_grey.png"},
    {11, GU_PSM_8888, 32, 32, true, 1, "ball_pink.png"},
    {12, GU_PSM_8888, 32, 32, true, 1, "ball_red.png"},
    {13, GU_PSM_8888, 32, 32, true, 1, "ball_yellow.png"},
    {14, GU_PSM_8888, 32, 32, true, 1, "ball_frame.png"},
    {15, GU_PSM_8888, 32, 32, true, 1, "ball_select.png"},
};
