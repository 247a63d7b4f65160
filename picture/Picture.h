// The picture and everything kept about it: fixed-size global arrays shared by the whole editor.
#pragma once

#include "picture/Modes.h"

#include <atomic>

constexpr int ChrSizeX = 8;                     ///< cell width in pixels
constexpr int ChrSizeY = 8;                     ///< cell height in pixels
constexpr int NoOfChrX = 40;                    ///< cells per cell row
constexpr int NoOfChrY = 25;                    ///< cell rows
constexpr int FieldSizeX = ChrSizeX * NoOfChrX; ///< picture width (320)
constexpr int FieldSizeY = ChrSizeY * NoOfChrY; ///< picture height (200)

constexpr int BmpColumnSize = 208; ///< bytes per picture column: 200 rows plus an 8-row margin
constexpr int BmpColumns = 328;    ///< picture columns: 320 plus an 8-column margin
constexpr int FLIstripWidth = 24;  ///< AFLI: columns 0..23 cannot be coloured freely on the C64

extern unsigned char BmpData[BmpColumns * BmpColumnSize]; ///< colour index of pixel (x, y) at x * 208 + y
extern unsigned char ClashCnt[1040 * 8]; ///< colours counted per cell (element 0) or slice (element r)
extern unsigned char CopyBuffer[64];     ///< one cell's colour indices for cell copy and paste
extern const unsigned char pow2[8];      ///< bit of pixel x mod 8 in a bitmap byte: bit 7 is the leftmost

/// What painting does with a pixel whose colour its cell (its slice in AFLI) cannot take.
enum class ClashMode : int {
    Off,   ///< paints it anyway; nothing is marked
    Test,  ///< paints it anyway; cells of more than two colours blink in the editing view
    Deny,  ///< the pixel keeps its colour
    Reuse, ///< paints it with a colour the cell already has
    Set    ///< the pixel's present colour gives way to the new one throughout the cell, then it is painted
};

extern int C64Palette[16];                   ///< screen colour 0xRRGGBB of each colour index
extern const unsigned char DefaultBorderCol; ///< border colour of a new or imported picture
extern const unsigned char DefaultBGcol;     ///< start value of drawing colour 2
extern unsigned char BorderCol;              ///< C64 border colour of the picture
extern std::atomic<unsigned char> DrawCol1;  ///< drawing colour of the left mouse button
extern std::atomic<unsigned char> DrawCol2;  ///< drawing colour of the right button; InitBmp fills with it
extern unsigned char SelCol;                 ///< colour chosen by the last palette button or colour key
extern unsigned char FLIbugCol1;    ///< AFLI: colour shown in FLI strip columns 0..7 for pixels not 15
extern unsigned char FLIbugCol2;    ///< AFLI: the same for columns 8..15
extern unsigned char FLIbugCol3;    ///< AFLI: the same for columns 16..23
extern unsigned char BackgroundCol; ///< multicolour: the background colour B that every cell may show
extern char ExeCaption[100]; ///< the caption the C64 program shows below the picture, at most 24 characters
extern ClashMode ClashTestMode; ///< the clash mode of painting

extern int ActChar;   ///< cell index under the pointer (last one over the editing view)
extern int ActChrBuf; ///< ActChar at the previous tick
extern int ActLine;   ///< pixel row in the active cell under the pointer (its AFLI slice)

/// Whether the clash mode enforces the colour rule: DENY, REUSE and SET do, OFF and TEST paint any colour.
inline bool RuleEnforced() {
    return ClashTestMode != ClashMode::Off && ClashTestMode != ClashMode::Test;
}

/// The clash mode's number, 0 OFF .. 4 SET, as the configuration file and the converter's --clash give it.
inline int ClashNumber(ClashMode mode) {
    return static_cast<int>(mode);
}

/// The clash mode of number 0..4.
inline ClashMode ClashModeOf(int number) {
    return static_cast<ClashMode>(number);
}

/// Colour index of picture pixel (x, y); the array is column-major.
inline unsigned char &BmpPixel(int x, int y) {
    return BmpData[x * BmpColumnSize + y];
}

/// The colour index the C64 shows for index k at column x: the FLI strip shows its strip colours, except
/// for colour 15.
inline unsigned char ShownColour(int x, unsigned char k) {
    if (x >= Rules().stripWidth || k == 15) return k;
    if (x <= 7) return FLIbugCol1;
    if (x <= 15) return FLIbugCol2;
    return FLIbugCol3;
}

/// Multicolour: the left pixel of the wide pixel holding column x.
inline int WideX(int x) {
    return x & ~1;
}

/// Columns of a picture pixel: 2 for a wide pixel, else 1.
inline int PixelWidth() {
    return Rules().pixelWidth;
}

/// The left column of the pixel holding column x (0 or more).
inline int PixelStart(int x) {
    return x & -PixelWidth();
}

/// The colour of a visible pixel of column x in a new picture with this paper: the FLI strip's pixels are 15.
inline unsigned char NewPixelColour(int x, unsigned char paper) {
    return x < Rules().stripWidth ? 15 : paper;
}

/// The colour of a visible pixel of column x in a new picture: drawing colour 2, in the FLI strip 15.
inline unsigned char NewPictureColour(int x) {
    return NewPixelColour(x, DrawCol2.load());
}

/// Gives the pixel whose left column is x, both columns of a wide pixel in multicolour mode, the colour.
inline void PaintWhole(int x, int y, unsigned char colour) {
    for (int i = 0; i < PixelWidth(); i++) BmpPixel(x + i, y) = colour;
}

/// The colour index pixel (x, y) counts as: a wide pixel's is its left pixel's (the C64 shows a bit pair as
/// one colour).
inline unsigned char PixelColour(int x, int y) {
    return BmpPixel(PixelStart(x), y);
}

/// Clears the picture to drawing colour 2 (the FLI strip to 15) and the clash counts to 0.
void InitBmp();
/// The cell holding picture pixel (x, y).
inline int CellOf(int x, int y) {
    return x / ChrSizeX + y / ChrSizeY * NoOfChrX;
}
/// x of the left column of cell c.
int SelChrPosX(int c);
/// y of the top row of cell c.
int SelChrPosY(int c);
