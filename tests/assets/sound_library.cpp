#include "sound_library.h"

bool startSoundLibrary() {
  CHAR* silent = const_cast<CHAR*>("nosound");
  if (MikMod_DriverFromAlias(silent) == 0) MikMod_RegisterDriver(&drv_nos);
  CHAR* loaders = MikMod_InfoLoader();
  if (!loaders) MikMod_RegisterAllLoaders();
  MikMod_free(loaders);
  // Other output drivers may be registered before this one (the device layer's, when it is linked in).
  md_device = MikMod_DriverFromAlias(silent);
  md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC;
  md_mixfreq = 44100;
  return MikMod_Init(const_cast<CHAR*>("")) == 0;
}
