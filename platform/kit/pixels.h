// Single pixels and solid areas of the framebuffer, clipped to the screen.
#pragma once

// Replace: the pixel takes the colour; invert: it flips whatever the colour.
void PlotPixel(int x, int y, int colour, int rule);
// Every pixel of the rectangle, both corners included, corners in any order.
void FillArea(int x1, int y1, int x2, int y2, int colour, int rule);
// Clips the rectangle (corners put in order) to the screen; false when
// nothing of it is on the screen.
bool ClipToScreen(int* x1, int* y1, int* x2, int* y2);
