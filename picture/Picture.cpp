/*
 * Defines the picture's shared globals, which start in the default colours, the clash mode Set and
 * the hires layout, together with the routines that reset the picture and find a cell's corner.
 */
#include "picture/Picture.h"

#include <cstring>

unsigned char BmpData[BmpColumns * BmpColumnSize];
unsigned char ClashCnt[1040 * 8];
unsigned char CopyBuffer[64];
const unsigned char pow2[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

// black, white, red, cyan, purple, green, blue, yellow,
// orange, brown, light red, dark grey, grey, light green, light blue, light grey
int C64Palette[16] = {0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
                      0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595};
const unsigned char DefaultBorderCol = 11;
const unsigned char DefaultBGcol = 12;
unsigned char BorderCol = DefaultBorderCol;
std::atomic<unsigned char> DrawCol1 = 1;
std::atomic<unsigned char> DrawCol2 = DefaultBGcol;
unsigned char SelCol = 0;
unsigned char FLIbugCol1 = 0;
unsigned char FLIbugCol2 = 0;
unsigned char FLIbugCol3 = 0;
unsigned char BackgroundCol = 0;
char ExeCaption[100];
ClashMode ClashTestMode = ClashMode::Set;

int ActChar = 0;
int ActChrBuf = 0;
int ActLine = 0;

void InitBmp() {
    for (int x = 0; x < BmpColumns; x++) {
        for (int y = 0; y < BmpColumnSize; y++) {
            const bool visible = x < FieldSizeX && y < FieldSizeY;
            // Margin pixels become 0, but strip columns also fill their margin rows: in AFLI (5,
            // 204) gets 15, while in hires it gets 0.
            BmpPixel(x, y) = visible || x < Rules().stripWidth ? NewPictureColour(x) : 0;
        }
    }
    // With the counts at zero, no cell counts as clashing until it is recounted.
    std::memset(ClashCnt, 0, sizeof ClashCnt);
}

// Cell 41 lies in row 1, column 1, so its corner is (8, 8).
int SelChrPosX(int c) {
    return (c % NoOfChrX) * ChrSizeX;
}

int SelChrPosY(int c) {
    return (c / NoOfChrX) * ChrSizeY;
}
