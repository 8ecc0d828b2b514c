// The GUM matrix stack: projection, view, model and texture matrices kept by the library and loaded into the list
// before each draw.
#pragma once
#include "pspgu.h"

void sceGumMatrixMode(int mode);
void sceGumLoadIdentity(void);
void sceGumLoadMatrix(const ScePspFMatrix4* m);
void sceGumMultMatrix(const ScePspFMatrix4* m);
void sceGumStoreMatrix(ScePspFMatrix4* m);
void sceGumPushMatrix(void);
void sceGumPopMatrix(void);
void sceGumPerspective(float fovy, float aspect, float near, float far);
void sceGumOrtho(float left, float right, float bottom, float top, float near, float far);
void sceGumLookAt(ScePspFVector3* eye, ScePspFVector3* center, ScePspFVector3* up);
void sceGumTranslate(const ScePspFVector3* v);
void sceGumScale(const ScePspFVector3* v);
void sceGumRotateX(float angle);
void sceGumRotateY(float angle);
void sceGumRotateZ(float angle);
void sceGumRotateXYZ(const ScePspFVector3* v);
void sceGumRotateZYX(const ScePspFVector3* v);
void sceGumUpdateMatrix(void);
void sceGumDrawArray(int prim, int vtype, int count, const void* indices, const void* vertices);
