// The credits: the intro's falling pieces around the team's names, inside a clipping window.
#pragma once
#include "platform/input_event.h"

class TextureCache;

// One frame inside the menu's frame; true (and nothing drawn) when the buttons hold Cross.
bool creditsFrame(ButtonMask buttons, TextureCache* cache);
