// The host's last resort: whatever escapes every other check ends the program with its reason and status 2, never
// with an abort and a core file.
#pragma once

// Installs the handler for the whole process (every thread, the module's included).
void installLastResortHandler();
