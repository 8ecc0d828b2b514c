#pragma once
// How colours look to a player who lacks one kind of cone: the green-sensitive ones (deuteranopia) or the
// red-sensitive ones (protanopia), together about one man in twelve with their milder forms. The full-strength
// matrices of Machado, Oliveira and Fernandes (2009), applied in linear light.
#include "Canvas.h"

enum class ColourVision { Deuteranopia, Protanopia };

// Straight-alpha colour in, straight-alpha colour out; alpha is kept.
Colour simulateColourVision(const Colour& colour, ColourVision vision);
Canvas simulateColourVision(const Canvas& canvas, ColourVision vision);
