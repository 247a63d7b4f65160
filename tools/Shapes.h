// Rectangles, circles and the flood fill.
#pragma once

extern int RectFill; ///< 1: the rectangle tool draws filled rectangles
extern int CircFill; ///< 1: the circle tool draws filled circles
