// Threads, delays and semaphores. Threads are real threads of the desktop; their name, priority, stack size and
// attributes are recorded as given. A lower priority number is the more urgent, as on the console.
#pragma once
#include "pspkerneltypes.h"

typedef int (*SceKernelThreadEntry)(SceSize args, void* argp);

#define PSP_THREAD_ATTR_VFPU 0x00004000u
#define PSP_THREAD_ATTR_USER 0x80000000u

struct SceKernelThreadOptParam {
    SceSize size;
    SceUID stackMpid;
};

struct SceKernelSemaOptParam {
    SceSize size;
};

// Creates a dormant thread. Returns its id (> 0) or a negative error.
SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority, int stackSize,
                             SceUInt attr, SceKernelThreadOptParam* option);
// Starts a dormant thread; the argument block is copied, so the caller's block may go away at once.
int sceKernelStartThread(SceUID thid, SceSize arglen, void* argp);
// Waits for the thread to end. timeout in microseconds, NULL for none. Returns the thread's exit status.
int sceKernelWaitThreadEnd(SceUID thid, SceUInt* timeout);
// Deletes a thread that has ended (or was never started); a running thread gives SCE_KERNEL_ERROR_NOT_DORMANT.
int sceKernelDeleteThread(SceUID thid);
// Ends the calling thread with the given status (only for threads created by sceKernelCreateThread).
int sceKernelExitThread(int status);
SceUID sceKernelGetThreadId(void);
int sceKernelDelayThread(SceUInt delay);
int sceKernelDelayThreadCB(SceUInt delay);

SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initVal, int maxVal, SceKernelSemaOptParam* option);
// Deleting a semaphore releases its waiters with SCE_KERNEL_ERROR_WAIT_DELETE.
int sceKernelDeleteSema(SceUID semaid);
int sceKernelSignalSema(SceUID semaid, int signal);
int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout);
int sceKernelWaitSemaCB(SceUID semaid, int signal, SceUInt* timeout);
