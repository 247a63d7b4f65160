// Rectangles, circles and the flood fill.
#pragma once

#include "tools/Pen.h"

#include <atomic>

extern std::atomic<int> RectFill; ///< 1: the rectangle tool draws filled rectangles
extern std::atomic<int> CircFill; ///< 1: the circle tool draws filled circles

/// Commits the rectangle from the drag start to the picture position under the pointer, in the colour of
/// the button that dragged it.
void RectDraw();
/// Commits the circle around the drag start through the picture position under the pointer.
void CircleDraw();
/// Stamps the outline of a circle of radius r around (cx, cy) with the pen (the round pen or the brush, or
/// the stamp given); radius 0 stamps the centre once.
void Circler(int cx, int cy, int r, unsigned char colour, PenStamp stamp = DrawBmpPixel);
/// Flood fill at the picture position under the pointer, once per press: drawing colour 1 with the left
/// button, else drawing colour 2.
void Filler();
