#include "picture/Conversion.h"

#include "picture/Picture.h"

namespace {
constexpr int NoOfChr = NoOfChrX * NoOfChrY; // 1000 cells

// Sorts rows r0 .. r0 + rows - 1 of the cell whose top-left pixel is (x0, y0) into colour slots, lowest
// colour first, in one pass over the pixels: slot s gets its colour's row masks in ConvChr[s][r][0] and
// the colour itself in ConvChr[s][8][k]. Returns the number of distinct colours.
int FillSlots(int x0, int y0, int r0, int rows, int k) {
    unsigned char masks[16][8] = {};
    unsigned present = 0;
    for (int b = 0; b < ChrSizeX; b++) {
        const unsigned char *column = &BmpPixel(x0 + b, y0);
        for (int r = r0; r < r0 + rows; r++) {
            const unsigned colour = column[r] & 15; // a C64 colour is a nybble
            masks[colour][r] |= pow2[b];
            present |= 1u << colour;
        }
    }
    int n = 0;
    for (; present; present &= present - 1, n++) {
        const int colour = __builtin_ctz(present);
        for (int r = r0; r < r0 + rows; r++) ConvChr[n][r][0] = masks[colour][r];
        ConvChr[n][8][k] = static_cast<unsigned char>(colour);
    }
    if (n == 1) {
        // The second colour of a single-colour unit shows nowhere; repeating the first keeps the whole
        // unit in its one colour whatever its bitmap bits say.
        for (int r = r0; r < r0 + rows; r++) ConvChr[1][r][0] = 0;
        ConvChr[1][8][k] = ConvChr[0][8][k];
    }
    return n;
}

// Colour byte of pixel row k's slots: the 1-bits' colour in the high nybble, the 0-bits' in the low one.
unsigned char ColourByte(int k) {
    return static_cast<unsigned char>(ConvChr[0][8][k] << 4 | ConvChr[1][8][k]);
}
} // namespace

int ConvertChr(int c) {
    if (c < 0 || c >= NoOfChr) return 0;
    const int n = FillSlots(SelChrPosX(c), SelChrPosY(c), 0, ChrSizeY, 0);
    ClashCnt[c * 8] = static_cast<unsigned char>(n);
    // A cell all in the colour of the picture's top-left pixel is stored as 0-bits only.
    if (n == 1 && ConvChr[0][8][0] == (BmpPixel(0, 0) & 15))
        for (int r = 0; r < ChrSizeY; r++) ConvChr[0][r][0] = 0;
    ColorMap[c * 8] = ColourByte(0);
    return n;
}

int ConvertSlice(int x, int y) {
    if (x < 0 || y < 0 || x >= FieldSizeX || y >= FieldSizeY) return 0;
    const int x0 = x - x % ChrSizeX;
    const int r = y % ChrSizeY;
    if (x >= FLIstripWidth) return FillSlots(x0, y - r, r, 1, r);
    // FLI strip: the C64 shows light grey for the 1-bits and one fixed colour per 8 columns for the rest.
    const unsigned char stripCols[3] = {FLIbugCol1, FLIbugCol2, FLIbugCol3};
    unsigned char mask = 0;
    for (int b = 0; b < ChrSizeX; b++)
        if ((BmpPixel(x0 + b, y) & 15) == 15) mask |= pow2[b];
    ConvChr[0][r][0] = mask;
    ConvChr[1][r][0] = 0;
    ConvChr[0][8][r] = 15;
    ConvChr[1][8][r] = stripCols[x / 8] & 15;
    return 0;
}

void ConvertAFLIchr(int c) {
    if (c < 0 || c >= NoOfChr) return;
    const int x0 = SelChrPosX(c);
    const int y0 = SelChrPosY(c);
    for (int r = 0; r < ChrSizeY; r++) {
        ClashCnt[c * 8 + r] = static_cast<unsigned char>(ConvertSlice(x0, y0 + r));
        ColorMap[c * 8 + r] = ColourByte(r);
    }
}

void DetectClashes() {
    for (int c = 0; c < NoOfChr; c++) {
        if (AFLImode)
            ConvertAFLIchr(c);
        else
            ConvertChr(c);
    }
}
