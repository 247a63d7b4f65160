// True-colour rasters back into the picture by nearest palette colour.
#pragma once

struct BITMAP;

/// Index of the palette colour nearest to a screen colour; the lowest index wins a tie.
unsigned char GetMatchCol(int colour);
/// Converts a 320 x 200 raster into the picture, under the two-colour rule in the strict clash modes.
void ConvBackBMP(BITMAP *bitmap);
