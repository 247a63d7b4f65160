// Painting single pixels under the two-colours-per-cell rule.
#pragma once

extern bool
    PaintingWithRight; ///< the right button paints (the mouse copy sets it): REUSE takes the higher colour

/// Multicolour: true when the cell of pixel (x, y) can take the colour: it is B, the cell has at most two
/// free colours, or it is one of exactly three.
bool CanIpaintMC(int x, int y, unsigned char colour);
/// Paints pixel (x, y) with a colour as the mode's rule and the clash mode allow; a wide pixel whole.
void CarefulPixel(const int &x, const int &y, unsigned char colour);
/// The paint rules of the modes, for pixel (x, y) inside the picture and a colour 0-15: hires, two colours a
/// cell; AFLI, two a slice; multicolour, B and three a cell, both pixels of the wide pixel holding (x, y).
/// DENY leaves a colour the unit cannot take unpainted, REUSE paints one the unit has instead, SET lets it
/// replace a colour of the unit.
void PaintCellPixel(int x, int y, unsigned char colour);
void PaintSlicePixel(int x, int y, unsigned char colour);
void PaintWidePixel(int x, int y, unsigned char colour);
/// Replaces one colour by another throughout the cell of pixel (x, y).
void SETchrBlk(const int &x, const int &y, const unsigned char &oldColour, const unsigned char &newColour);
/// Replaces one colour by another throughout the slice of pixel (x, y).
void SETchrSlice(const int &x, const int &y, const unsigned char &oldColour, const unsigned char &newColour);
/// Replaces colour `from` by `to` in the 8 x 8 cell whose top-left pixel is (cellX, cellY); in multicolour
/// mode by wide pixels, both pixels of each.
void SetBlkCol(int cellX, int cellY, int from, int to);
/// Replaces colour `from` by `to` in the 8 pixels of row y from column cellX.
void SetSlcCol(int cellX, int y, int from, int to);

/// While one lives, CarefulPixel follows each hires cell's colour counts from the cell's first pixel on
/// instead of converting the cell for every pixel: the same pixels, faster for a large stamp. Every pixel
/// painted meanwhile must go through CarefulPixel. AFLI and REUSE, which need the whole conversion, convert
/// as before; multicolour has its own rule.
class CellCountBatch {
  public:
    CellCountBatch();
    ~CellCountBatch();
    CellCountBatch(const CellCountBatch &) = delete;
    CellCountBatch &operator=(const CellCountBatch &) = delete;
};
