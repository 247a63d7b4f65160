// True-colour rasters back into the picture by nearest palette colour.
#pragma once

#include "picture/BestPair.h"
#include "picture/Budget.h"

struct BITMAP;

/// The import's distance between two palette colours: the sum of their red, green and blue differences.
int PaletteDistance(unsigned char a, unsigned char b);
/// Index of the palette colour nearest to 0xRRGGBB; the lowest index wins a tie.
unsigned char NearestPaletteColour(int rgb);
/// Index of the palette colour nearest to a screen colour; the lowest index wins a tie.
unsigned char GetMatchCol(int colour);
/// Converts a 320 x 200 raster into the chosen units of the picture, under the two-colour rule in the strict
/// clash modes (where the units start as a new picture has them); in multicolour mode each wide pixel takes
/// the colour nearest to the mean of its two raster pixels.
void ConvBackBMP(BITMAP *bitmap, const UnitSet &units = AllUnits());

extern int
    ImportMethod; ///< how Load Picture imports an image: 0 ConvBackBMP, 1 best pair, 2 ordered, 3 diffusion
extern int ImportBackground; ///< the B the best multicolour import keeps, or -1 to search all 16 colours

/// The dither of the import method: none for the editor's own import and the plain best pair.
Dither ImportDither();
/// Converts an image into the chosen units of the picture by ImportMethod: the editor's own import under the
/// clash mode, or the best colours of each cell (each slice in AFLI mode) plain, with ordered dither or with
/// diffusion; in multicolour mode the best three colours of each cell over B, which is `background` or, for
/// -1, the best of all 16. The whole picture's import passes every unit and ImportBackground.
void ConvImage(BITMAP *image, const UnitSet &units, int background);
/// Fits the chosen units: each gets the best colours for its own pixels as the screen shows them (the best
/// pair of a cell, of a slice in AFLI mode; in multicolour the best three over the picture's B), dithered as
/// the import method dithers. Nothing else changes.
void FitUnits(const UnitSet &units);
