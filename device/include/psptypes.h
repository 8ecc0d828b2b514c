// Basic types of the console's SDK, re-made for the desktop.
#pragma once
#include <cstddef>
#include <cstdint>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;
typedef int64_t s64;

typedef int SceUID;
typedef unsigned int SceSize;
typedef int SceInt32;
typedef unsigned int SceUInt;
typedef unsigned int SceUInt32;
typedef uint64_t SceUInt64;
typedef int64_t SceInt64;

struct ScePspFVector3 {
    float x, y, z;
};

struct ScePspFVector4 {
    float x, y, z, w;
};

// Column-major 4 x 4 matrix: x, y, z, w are the columns.
struct ScePspFMatrix4 {
    ScePspFVector4 x, y, z, w;
};
