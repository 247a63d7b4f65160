// True-colour rasters back into the picture by nearest palette colour.
#pragma once

struct BITMAP;

/// The import's distance between two palette colours: the sum of their red, green and blue differences.
int PaletteDistance(unsigned char a, unsigned char b);
/// Index of the palette colour nearest to 0xRRGGBB; the lowest index wins a tie.
unsigned char NearestPaletteColour(int rgb);
/// Index of the palette colour nearest to a screen colour; the lowest index wins a tie.
unsigned char GetMatchCol(int colour);
/// Converts a 320 x 200 raster into the picture, under the two-colour rule in the strict clash modes; in
/// multicolour mode each wide pixel takes the colour nearest to the mean of its two raster pixels.
void ConvBackBMP(BITMAP *bitmap);

extern int
    ImportMethod; ///< how Load Picture imports an image: 0 ConvBackBMP, 1 best pair, 2 ordered, 3 diffusion
extern int ImportBackground; ///< the B the best multicolour import keeps, or -1 to search all 16 colours

/// Converts an image into the picture by ImportMethod: the editor's own import under the clash mode, or the
/// best colours of each cell (each slice in AFLI mode) plain, with ordered dither or with diffusion; in
/// multicolour mode the best B (ImportBackground when it is a colour) and three colours of each cell.
void ConvImage(BITMAP *image);
