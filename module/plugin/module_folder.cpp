#include "plugin/module_folder.h"

namespace {
bool lost = false;
} // namespace

bool moduleFolderLost() { return lost; }
void setModuleFolderLost(bool value) { lost = value; }
