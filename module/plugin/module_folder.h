// The module's folder as the current directory. The start-up enters it; when it cannot (a folder too long for its
// 1024-byte buffer, or one it may not enter), the current directory is still the host's, and no file of the game
// may be looked for or written there.
#pragma once

// Whether the start-up failed to enter the module's folder.
bool moduleFolderLost();
// The start-up's verdict.
void setModuleFolderLost(bool lost);
