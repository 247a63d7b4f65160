#include "picture/Conversion.h"

#include "picture/Picture.h"

#include <array>
#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a cell column is read as one word, row 0 lowest");

namespace {
constexpr int NoOfChr = NoOfChrX * NoOfChrY; // 1000 cells
constexpr uint64_t EachByte = 0x0101010101010101;
using Slots = unsigned char[16][9][8]; ///< [slot][row][0] masks, [slot][8][row] colours, as ConvChr

// A scanned cell: for each colour present, row r's mask in byte r (bit 7 the leftmost pixel), and the set
// of colours present (bit j for colour j).
struct ScannedCell {
    uint64_t rowMasks[16];
    unsigned colours;
};

// Scans the cell whose top-left pixel is (x0, y0). Each round takes the colour of the first pixel not yet
// covered and matches the cell's columns against it, eight pixels at once.
ScannedCell ScanCell(const PixelColumns &pixels, int x0, int y0) {
    ScannedCell cell;
    cell.colours = 0;
    for (uint64_t covered = 0; covered != ~uint64_t{0};) {
        const int first = __builtin_ctzll(~covered); // bit 8r + 7 - b stands for pixel (b, r)
        const unsigned colour =
            pixels.At(x0 + 7 - first % 8, y0 + first / 8) & 15; // a C64 colour is a nybble
        uint64_t mask = 0;
        for (int b = 0; b < ChrSizeX; b++) {
            uint64_t column; // pixel (b, r) in byte r
            std::memcpy(&column, &pixels.At(x0 + b, y0), sizeof column);
            // Nybbles of the difference are 0..15: adding 0x7F sets bit 7 in all but the zero ones.
            const uint64_t difference = (column ^ colour * EachByte) & 0x0F * EachByte;
            mask |= (~(difference + 0x7F * EachByte) & 0x80 * EachByte) >> b;
        }
        cell.rowMasks[colour] = mask;
        cell.colours |= 1u << colour;
        covered |= mask;
    }
    return cell;
}

// Puts the colours of rows r0 .. r0 + Rows - 1 of the scanned cell into slots, lowest colour first: slot s
// gets its colour's row masks in slots[s][r][0] and the colour itself in slots[s][8][k]. A colour missing
// from these rows leaves only its empty masks in the next slot. Returns the number of colours.
template <int Rows> int FillSlots(const ScannedCell &cell, Slots &slots, int r0, int k) {
    int n = 0;
    for (unsigned left = cell.colours; left; left &= left - 1) {
        const int colour = __builtin_ctz(left);
        unsigned char any = 0;
        for (int r = r0; r < r0 + Rows; r++) {
            slots[n][r][0] = static_cast<unsigned char>(cell.rowMasks[colour] >> 8 * r);
            any |= slots[n][r][0];
        }
        if (any) slots[n++][8][k] = static_cast<unsigned char>(colour);
    }
    if (n == 1) {
        // The second colour of a single-colour unit shows nowhere; repeating the first keeps the whole
        // unit in its one colour whatever its bitmap bits say.
        for (int r = r0; r < r0 + Rows; r++) slots[1][r][0] = 0;
        slots[1][8][k] = slots[0][8][k];
    }
    return n;
}

// Slots of row r of the scanned cell, whose left column is x0, in AFLI mode; returns the colours counted.
int FillSliceSlots(const ScannedCell &cell, Slots &slots, int x0, int r, const unsigned char stripCols[3]) {
    if (x0 >= FLIstripWidth) return FillSlots<1>(cell, slots, r, r);
    // FLI strip: the C64 shows light grey for the 1-bits and one fixed colour per 8 columns for the rest.
    slots[0][r][0] = cell.colours >> 15 & 1 ? static_cast<unsigned char>(cell.rowMasks[15] >> 8 * r) : 0;
    slots[1][r][0] = 0;
    slots[0][8][r] = 15;
    slots[1][8][r] = stripCols[x0 / 8] & 15;
    return 0;
}

// Colour byte of pixel row k's slots: the 1-bits' colour in the high nybble, the 0-bits' in the low one.
unsigned char ColourByte(const Slots &slots, int k) {
    return static_cast<unsigned char>(slots[0][8][k] << 4 | slots[1][8][k]);
}

// The slots of hires cell c; returns the number of distinct colours in it.
int HiresSlots(const PixelColumns &pixels, int c, Slots &slots) {
    const int n = FillSlots<ChrSizeY>(ScanCell(pixels, SelChrPosX(c), SelChrPosY(c)), slots, 0, 0);
    // A cell all in the colour of the picture's top-left pixel is stored as 0-bits only.
    if (n == 1 && slots[0][8][0] == (pixels.At(0, 0) & 15))
        for (int r = 0; r < ChrSizeY; r++) slots[0][r][0] = 0;
    return n;
}

// The slots of the eight slices of AFLI cell c, one scan for all; counts[r] gets slice r's colours.
void AFLISlots(const PixelColumns &pixels, int c, const unsigned char stripCols[3], Slots &slots,
               unsigned char counts[8]) {
    const int x0 = SelChrPosX(c);
    const ScannedCell cell = ScanCell(pixels, x0, SelChrPosY(c));
    for (int r = 0; r < ChrSizeY; r++)
        counts[r] = static_cast<unsigned char>(FillSliceSlots(cell, slots, x0, r, stripCols));
}

// The FLI strip colours the editor shows.
std::array<unsigned char, 3> EditorStripColours() {
    return {FLIbugCol1, FLIbugCol2, FLIbugCol3};
}

// The cell's bitmap bytes: the masks of slot 0, whose colour the 1-bits take.
void TakeBitmap(const Slots &slots, unsigned char bitmap[8]) {
    for (int r = 0; r < ChrSizeY; r++) bitmap[r] = slots[0][r][0];
}
} // namespace

PixelColumns EditorPixels() {
    return {BmpData, BmpColumnSize};
}

int FreeColours(const PixelColumns &pixels, unsigned char background, int cellX, int cellY,
                unsigned char free[16]) {
    unsigned present = 0;
    for (int x = cellX; x < cellX + ChrSizeX; x += 2) // a wide pixel shows its left pixel's colour
        for (int y = cellY; y < cellY + ChrSizeY; y++) present |= 1u << (pixels.At(x, y) & 15);
    present &= ~(1u << background);
    int count = 0;
    for (int colour = 0; colour < 16; colour++)
        if (present >> colour & 1) free[count++] = static_cast<unsigned char>(colour);
    return count;
}

int FreeColours(int cellX, int cellY, unsigned char free[16]) {
    return FreeColours(EditorPixels(), BackgroundCol, cellX, cellY, free);
}

int ConvertChr(int c) {
    if (c < 0 || c >= NoOfChr) return 0;
    const int n = HiresSlots(EditorPixels(), c, ConvChr);
    ClashCnt[c * 8] = static_cast<unsigned char>(n);
    ColorMap[c * 8] = ColourByte(ConvChr, 0);
    return n;
}

int ConvertSlice(int x, int y) {
    if (x < 0 || y < 0 || x >= FieldSizeX || y >= FieldSizeY) return 0;
    const int x0 = x - x % ChrSizeX;
    const int r = y % ChrSizeY;
    return FillSliceSlots(ScanCell(EditorPixels(), x0, y - r), ConvChr, x0, r, EditorStripColours().data());
}

void ConvertAFLIchr(int c) {
    if (c < 0 || c >= NoOfChr) return;
    AFLISlots(EditorPixels(), c, EditorStripColours().data(), ConvChr, &ClashCnt[c * 8]);
    for (int r = 0; r < ChrSizeY; r++) ColorMap[c * 8 + r] = ColourByte(ConvChr, r);
}

CellBytes EncodeHiresCell(const PixelColumns &pixels, int c) {
    Slots slots;
    HiresSlots(pixels, c, slots);
    CellBytes bytes{};
    TakeBitmap(slots, bytes.bitmap);
    bytes.colours[0] = ColourByte(slots, 0);
    return bytes;
}

CellBytes EncodeAFLICell(const PixelColumns &pixels, int c, const unsigned char stripCols[3]) {
    Slots slots;
    unsigned char counts[8];
    AFLISlots(pixels, c, stripCols, slots, counts);
    CellBytes bytes{};
    TakeBitmap(slots, bytes.bitmap);
    for (int r = 0; r < ChrSizeY; r++) bytes.colours[r] = ColourByte(slots, r);
    return bytes;
}

CellBytes EncodeMCCell(const PixelColumns &pixels, unsigned char background, int c) {
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    unsigned char free[16];
    const int count = FreeColours(pixels, background, x0, y0, free);
    unsigned char pairOf[16] = {}; // bit pair of each colour; B and absent colours 00
    for (int i = 0; i < count; i++) pairOf[free[i]] = static_cast<unsigned char>(i < 3 ? i + 1 : 3);
    CellBytes bytes{};
    for (int r = 0; r < ChrSizeY; r++)
        for (int k = 0; k < 4; k++)
            bytes.bitmap[r] |= pairOf[pixels.At(x0 + 2 * k, y0 + r) & 15] << (6 - 2 * k);
    const auto slot = [&](int i) { return i < count ? free[i] : 0; };
    bytes.colours[0] = static_cast<unsigned char>(slot(0) << 4 | slot(1));
    bytes.colourRAM = static_cast<unsigned char>(slot(2));
    return bytes;
}

bool ConvertMCChr(int c) {
    if (c < 0 || c >= NoOfChr) return false;
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    unsigned char free[16];
    bool clash = FreeColours(x0, y0, free) > 3;
    for (int x = x0; x < x0 + ChrSizeX; x += 2)
        for (int y = y0; y < y0 + ChrSizeY; y++) clash = clash || BmpPixel(x, y) != BmpPixel(x + 1, y);
    ClashCnt[c * 8] = clash ? 3 : 1;
    return clash;
}

void DetectClashes() {
    for (int c = 0; c < NoOfChr; c++) {
        if (IsMulticolour())
            ConvertMCChr(c);
        else if (IsAFLI())
            ConvertAFLIchr(c);
        else
            ConvertChr(c);
    }
}
