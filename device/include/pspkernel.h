// The kernel services a user module sees.
#pragma once
#include "pspkerneltypes.h"
#include "pspmoduleinfo.h"
#include "pspmodulemgr.h"
#include "pspsysmem.h"
#include "pspthreadman.h"
#include "psputils.h"
