#include "picture/Plotting.h"

#include "picture/Conversion.h"
#include "picture/Picture.h"

#include <allegro.h>

bool PaintingWithRight = false;

namespace {
// True when a unit just converted with n colours can take the colour: pixel row k's slots hold them.
bool SlotsAdmit(int n, int k, unsigned char colour) {
    return n <= 1 || (n == 2 && (colour == ConvChr[0][8][k] || colour == ConvChr[1][8][k]));
}

// REUSE: one of the two lowest colours of the unit just converted (pixel row k's slots). The left button
// gets the lower one and the right button the higher, swapped when the unit already shows drawing colour
// 1 as its higher colour or drawing colour 2 as its lower one.
unsigned char ReusedColour(int k) {
    const unsigned char lower = ConvChr[0][8][k];
    const unsigned char higher = ConvChr[1][8][k];
    const bool right = PaintingWithRight;
    const bool swapped = higher == DrawCol1 || lower == DrawCol2;
    return right != swapped ? higher : lower;
}

// Replaces colour `from` by `to` in rows y .. y + rows - 1 of the eight columns from cellX.
void ReplaceColour(int cellX, int y, int rows, int from, int to) {
    for (int x = cellX; x < cellX + ChrSizeX; x++)
        for (int row = y; row < y + rows; row++)
            if (BmpPixel(x, row) == from) BmpPixel(x, row) = static_cast<unsigned char>(to & 15);
}
} // namespace

void CarefulPixel(const int &x, const int &y, unsigned char colour) {
    if (x < 0 || y < 0 || x >= FieldSizeX || y >= FieldSizeY) return;
    colour &= 15; // a C64 colour is a nybble
    const unsigned char old = BmpPixel(x, y);
    if (old == colour) return;
    const bool allowed = AFLImode ? CanIpaintSlice(x, y, colour) : CanIpaintBlk(x, y, colour);
    if (!allowed) {
        switch (ClashTestMode) {
        case 2:
            return;
        case 3:
            colour = ReusedColour(AFLImode ? y % ChrSizeY : 0);
            break;
        case 4:
            if (AFLImode)
                SETchrSlice(x, y, old, colour);
            else
                SETchrBlk(x, y, old, colour);
            break;
        }
    }
    BmpPixel(x, y) = colour;
}

bool CanIpaintBlk(const int &x, const int &y, const unsigned char &colour) {
    return SlotsAdmit(ConvertChr(x / ChrSizeX + (y / ChrSizeY) * NoOfChrX), 0, colour);
}

bool CanIpaintSlice(const int &x, const int &y, const unsigned char &colour) {
    return SlotsAdmit(ConvertSlice(x, y), y % ChrSizeY, colour);
}

void SETchrBlk(const int &x, const int &y, const unsigned char &oldColour, const unsigned char &newColour) {
    if (oldColour != newColour) SetBlkCol(x - x % ChrSizeX, y - y % ChrSizeY, oldColour, newColour);
}

void SETchrSlice(const int &x, const int &y, const unsigned char &oldColour, const unsigned char &newColour) {
    if (oldColour != newColour) SetSlcCol(x - x % ChrSizeX, y, oldColour, newColour);
}

void SetBlkCol(int cellX, int cellY, int from, int to) {
    ReplaceColour(cellX, cellY, ChrSizeY, from, to);
}

void SetSlcCol(int cellX, int y, int from, int to) {
    ReplaceColour(cellX, y, 1, from, to);
}
