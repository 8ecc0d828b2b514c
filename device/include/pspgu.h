// The GU display-list library: calls record commands into the caller's list, and the graphics engine draws the list
// into video memory when it is finished and synced.
#pragma once
#include "psptypes.h"

// Primitive types
#define GU_POINTS 0
#define GU_LINES 1
#define GU_LINE_STRIP 2
#define GU_TRIANGLES 3
#define GU_TRIANGLE_STRIP 4
#define GU_TRIANGLE_FAN 5
#define GU_SPRITES 6

// States for sceGuEnable / sceGuDisable
#define GU_ALPHA_TEST 0
#define GU_DEPTH_TEST 1
#define GU_SCISSOR_TEST 2
#define GU_STENCIL_TEST 3
#define GU_BLEND 4
#define GU_CULL_FACE 5
#define GU_DITHER 6
#define GU_FOG 7
#define GU_CLIP_PLANES 8
#define GU_TEXTURE_2D 9
#define GU_LIGHTING 10
#define GU_LIGHT0 11
#define GU_LIGHT1 12
#define GU_LIGHT2 13
#define GU_LIGHT3 14
#define GU_LINE_SMOOTH 15
#define GU_PATCH_CULL_FACE 16
#define GU_COLOR_TEST 17
#define GU_COLOR_LOGIC_OP 18
#define GU_FACE_NORMAL_REVERSE 19
#define GU_PATCH_FACE 20
#define GU_FRAGMENT_2X 21

// Matrix modes
#define GU_PROJECTION 0
#define GU_VIEW 1
#define GU_MODEL 2
#define GU_TEXTURE 3

// Vertex format: the bits of one vertex type word
#define GU_TEXTURE_SHIFT(n) ((n) << 0)
#define GU_TEXTURE_8BIT GU_TEXTURE_SHIFT(1)
#define GU_TEXTURE_16BIT GU_TEXTURE_SHIFT(2)
#define GU_TEXTURE_32BITF GU_TEXTURE_SHIFT(3)
#define GU_TEXTURE_BITS GU_TEXTURE_SHIFT(3)

#define GU_COLOR_SHIFT(n) ((n) << 2)
#define GU_COLOR_5650 GU_COLOR_SHIFT(4)
#define GU_COLOR_5551 GU_COLOR_SHIFT(5)
#define GU_COLOR_4444 GU_COLOR_SHIFT(6)
#define GU_COLOR_8888 GU_COLOR_SHIFT(7)
#define GU_COLOR_BITS GU_COLOR_SHIFT(7)

#define GU_NORMAL_SHIFT(n) ((n) << 5)
#define GU_NORMAL_8BIT GU_NORMAL_SHIFT(1)
#define GU_NORMAL_16BIT GU_NORMAL_SHIFT(2)
#define GU_NORMAL_32BITF GU_NORMAL_SHIFT(3)
#define GU_NORMAL_BITS GU_NORMAL_SHIFT(3)

#define GU_VERTEX_SHIFT(n) ((n) << 7)
#define GU_VERTEX_8BIT GU_VERTEX_SHIFT(1)
#define GU_VERTEX_16BIT GU_VERTEX_SHIFT(2)
#define GU_VERTEX_32BITF GU_VERTEX_SHIFT(3)
#define GU_VERTEX_BITS GU_VERTEX_SHIFT(3)

#define GU_WEIGHT_SHIFT(n) ((n) << 9)
#define GU_WEIGHT_BITS GU_WEIGHT_SHIFT(3)

#define GU_INDEX_SHIFT(n) ((n) << 11)
#define GU_INDEX_8BIT GU_INDEX_SHIFT(1)
#define GU_INDEX_16BIT GU_INDEX_SHIFT(2)
#define GU_INDEX_BITS GU_INDEX_SHIFT(3)

#define GU_TRANSFORM_SHIFT(n) ((n) << 23)
#define GU_TRANSFORM_3D GU_TRANSFORM_SHIFT(0)
#define GU_TRANSFORM_2D GU_TRANSFORM_SHIFT(1)
#define GU_TRANSFORM_BITS GU_TRANSFORM_SHIFT(1)

// Pixel formats
#define GU_PSM_5650 0
#define GU_PSM_5551 1
#define GU_PSM_4444 2
#define GU_PSM_8888 3
#define GU_PSM_T4 4
#define GU_PSM_T8 5
#define GU_PSM_T16 6
#define GU_PSM_T32 7

// Shading
#define GU_FLAT 0
#define GU_SMOOTH 1

// Front face
#define GU_CW 0
#define GU_CCW 1

// Test functions
#define GU_NEVER 0
#define GU_ALWAYS 1
#define GU_EQUAL 2
#define GU_NOTEQUAL 3
#define GU_LESS 4
#define GU_LEQUAL 5
#define GU_GREATER 6
#define GU_GEQUAL 7

// Clear buffer bits
#define GU_COLOR_BUFFER_BIT 1
#define GU_STENCIL_BUFFER_BIT 2
#define GU_DEPTH_BUFFER_BIT 4

// Texture functions and colour components
#define GU_TFX_MODULATE 0
#define GU_TFX_DECAL 1
#define GU_TFX_BLEND 2
#define GU_TFX_REPLACE 3
#define GU_TFX_ADD 4
#define GU_TCC_RGB 0
#define GU_TCC_RGBA 1

// Texture filters and wrap modes
#define GU_NEAREST 0
#define GU_LINEAR 1
#define GU_REPEAT 0
#define GU_CLAMP 1

// Blending operations and factors
#define GU_ADD 0
#define GU_SUBTRACT 1
#define GU_REVERSE_SUBTRACT 2
#define GU_MIN 3
#define GU_MAX 4
#define GU_ABS 5
#define GU_SRC_COLOR 0
#define GU_ONE_MINUS_SRC_COLOR 1
#define GU_SRC_ALPHA 2
#define GU_ONE_MINUS_SRC_ALPHA 3
#define GU_DST_ALPHA 4
#define GU_ONE_MINUS_DST_ALPHA 5
#define GU_DOUBLE_SRC_ALPHA 6
#define GU_ONE_MINUS_DOUBLE_SRC_ALPHA 7
#define GU_DOUBLE_DST_ALPHA 8
#define GU_ONE_MINUS_DOUBLE_DST_ALPHA 9
#define GU_DST_COLOR 0
#define GU_ONE_MINUS_DST_COLOR 1
#define GU_FIX 10

// List contexts and synchronisation
#define GU_DIRECT 0
#define GU_CALL 1
#define GU_SEND 2
#define GU_TAIL 0
#define GU_HEAD 1
#define GU_SYNC_FINISH 0
#define GU_SYNC_SIGNAL 1
#define GU_SYNC_DONE 2
#define GU_SYNC_LIST 3
#define GU_SYNC_SEND 4
#define GU_SYNC_WAIT 0
#define GU_SYNC_NOWAIT 1

#define GU_FALSE 0
#define GU_TRUE 1

// Colour helpers: colours are 0xAABBGGRR.
#define GU_ABGR(a, b, g, r) \
    ((((unsigned int)(a)) << 24) | (((unsigned int)(b)) << 16) | (((unsigned int)(g)) << 8) | ((unsigned int)(r)))
#define GU_ARGB(a, r, g, b) GU_ABGR((a), (b), (g), (r))
#define GU_RGBA(r, g, b, a) GU_ARGB((a), (r), (g), (b))

// Library set-up and lists
//
// List capacity: sceGuStart has no size argument, so it takes the list buffer to hold GU_DEFAULT_LIST_SIZE bytes
// (256 KiB, the largest list the game keeps). Code that knows a smaller (or larger) buffer says so with
// sceGuStartSized, an addition of this platform. A command that does not fit is never written: the list is reported
// once on standard error and the rest of it is dropped (sceGuGetMemory then hands out memory of its own, so the
// caller's writes stay harmless); the part recorded before the overflow is still drawn.
//
// sceGuSync runs the finished list on the calling thread: when it returns, the list has been drawn (a list still
// pending when the next sceGuStart comes is drawn first).
// Vertex and index data given to sceGuDrawArray: data that lies in the open list (from sceGuGetMemory) is read from
// there when the list runs; any other data is copied into the list when the call is made, after the library has made
// sure it is mapped memory. Textures and copy sources are read when the list runs, over exactly the extent their call
// describes: in video memory, or in mapped main memory; copy destinations must lie in video memory. Anything else is
// reported on standard error and that draw or copy is skipped.
#define GU_DEFAULT_LIST_SIZE (256 * 1024)
void sceGuInit(void);
void sceGuTerm(void);
void sceGuStart(int cid, void* list);
void sceGuStartSized(int cid, void* list, unsigned int size);
int sceGuFinish(void);
int sceGuSync(int mode, int what);
void* sceGuGetMemory(int size);
void sceGuSendList(int mode, const void* list, void* context);

// Buffers and display. Buffer pointers are VRAM-relative offsets cast to pointers (an absolute video-memory address
// is taken as well).
void sceGuDrawBuffer(int psm, void* fbp, int fbw);
void sceGuDispBuffer(int width, int height, void* dispbp, int dispbw);
void sceGuDepthBuffer(void* zbp, int zbw);
void* sceGuSwapBuffers(void);
int sceGuDisplay(int state);

// Viewport and clipping
void sceGuOffset(unsigned int x, unsigned int y);
void sceGuViewport(int cx, int cy, int width, int height);
void sceGuDepthRange(int near, int far);
void sceGuScissor(int x, int y, int w, int h);
void sceGuRegion(int x, int y, int w, int h);

// States
void sceGuEnable(int state);
void sceGuDisable(int state);
int sceGuGetStatus(int state);
void sceGuSetStatus(int state, int status);
void sceGuDepthFunc(int function);
void sceGuDepthMask(int mask);
void sceGuFrontFace(int order);
void sceGuShadeModel(int mode);
void sceGuAlphaFunc(int func, int value, int mask);
void sceGuBlendFunc(int op, int src, int dest, unsigned int srcfix, unsigned int destfix);
void sceGuColor(unsigned int color);
void sceGuAmbient(unsigned int color);
void sceGuAmbientColor(unsigned int color);

// Clearing
void sceGuClearColor(unsigned int color);
void sceGuClearDepth(unsigned int depth);
void sceGuClearStencil(unsigned int stencil);
void sceGuClear(int flags);

// Texturing
void sceGuTexMode(int tpsm, int maxmips, int a2, int swizzle);
void sceGuTexImage(int mipmap, int width, int height, int tbw, const void* tbp);
void sceGuTexFunc(int tfx, int tcc);
void sceGuTexEnvColor(unsigned int color);
void sceGuTexFilter(int min, int mag);
void sceGuTexWrap(int u, int v);
void sceGuTexScale(float u, float v);
void sceGuTexOffset(float u, float v);
void sceGuTexFlush(void);
void sceGuTexSync(void);

// Transfers and drawing
void sceGuCopyImage(int psm, int sx, int sy, int width, int height, int srcw, void* src, int dx, int dy, int destw,
                    void* dest);
void sceGuDrawArray(int prim, int vtype, int count, const void* indices, const void* vertices);
void sceGuSetMatrix(int type, const ScePspFMatrix4* matrix);
