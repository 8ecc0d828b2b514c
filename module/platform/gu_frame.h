// The start and the end every frame shares: open the list and clear, then draw the list, swap and wait for the
// vertical blank, so that one call of a frame function is one displayed frame.
#pragma once

void beginFrame(void* list, unsigned int clearColour);
// Returns the video-memory offset of the buffer the next frame is drawn into.
void* presentFrame();
