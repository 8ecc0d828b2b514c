// Failures injected into the C library's file calls. The test binary is linked with --wrap for fseek, fread, fsync
// and link, so that the game's own calls come here first and fail when a test asks for it.
#pragma once

enum class IoCall { fseek, fread, fsync, link };

// The nth call of that kind from now on (1 = the next) fails once with the error.
void failCall(IoCall call, int nth, int error);
// No failure pending.
void clearFaults();
