#include "picture/Conversion.h"

#include "picture/Picture.h"

#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a cell column is read as one word, row 0 lowest");

namespace {
constexpr int NoOfChr = NoOfChrX * NoOfChrY; // 1000 cells
constexpr uint64_t EachByte = 0x0101010101010101;
using Slots = unsigned char[16][9][8]; ///< [slot][row][0] masks, [slot][8][row] colours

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

// The cell's bitmap bytes: the masks of slot 0, whose colour the 1-bits take.
void TakeBitmap(const Slots &slots, unsigned char bitmap[8]) {
    for (int r = 0; r < ChrSizeY; r++) bitmap[r] = slots[0][r][0];
}

// A two-colour unit of `rows` pixel rows from row r0 (colours kept as pixel row k's) counted with n colours.
UnitColours TwoColourUnit(const Slots &slots, int n, int r0, int rows, int k) {
    UnitColours unit{static_cast<unsigned char>(n), slots[0][8][k], slots[1][8][k], {}};
    for (int r = 0; r < rows; r++) unit.inkRows[r] = slots[0][r0 + r][0];
    return unit;
}

// Multicolour: whether cell c of the editor's picture breaks the rule: more than three free colours, or a
// wide pixel whose two pixels differ.
bool MulticolourClash(int c) {
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    unsigned char free[16];
    bool clash = FreeColours(x0, y0, free) > 3;
    for (int x = x0; x < x0 + ChrSizeX; x += 2)
        for (int y = y0; y < y0 + ChrSizeY; y++) clash = clash || BmpPixel(x, y) != BmpPixel(x + 1, y);
    return clash;
}
} // namespace

ColourSources EditorSources() {
    return {BackgroundCol, {FLIbugCol1, FLIbugCol2, FLIbugCol3}};
}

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

UnitColours HiresUnitColours(int x, int y) {
    Slots slots;
    const int n = HiresSlots(EditorPixels(), CellOf(x, y), slots);
    return TwoColourUnit(slots, n, 0, ChrSizeY, 0);
}

UnitColours SliceColours(int x, int y) {
    Slots slots;
    const int x0 = x - x % ChrSizeX, r = y % ChrSizeY;
    const int n = FillSliceSlots(ScanCell(EditorPixels(), x0, y - r), slots, x0, r, EditorSources().strip);
    return TwoColourUnit(slots, n, r, 1, r);
}

UnitColours MulticolourUnitColours(int x, int y) {
    return {static_cast<unsigned char>(MulticolourClash(CellOf(x, y)) ? 3 : 1), 0, 0, {}};
}

void CountHiresCell(int c, unsigned char counts[8]) {
    Slots slots;
    counts[0] = static_cast<unsigned char>(HiresSlots(EditorPixels(), c, slots));
}

void CountAFLICell(int c, unsigned char counts[8]) {
    Slots slots;
    AFLISlots(EditorPixels(), c, EditorSources().strip, slots, counts);
}

void CountMulticolourCell(int c, unsigned char counts[8]) {
    counts[0] = MulticolourClash(c) ? 3 : 1;
}

CellBytes EncodeHiresCell(const PixelColumns &pixels, const ColourSources &, int c) {
    Slots slots;
    HiresSlots(pixels, c, slots);
    CellBytes bytes{};
    TakeBitmap(slots, bytes.bitmap);
    bytes.colours[0] = ColourByte(slots, 0);
    return bytes;
}

CellBytes EncodeAFLICell(const PixelColumns &pixels, const ColourSources &sources, int c) {
    Slots slots;
    unsigned char counts[8];
    AFLISlots(pixels, c, sources.strip, slots, counts);
    CellBytes bytes{};
    TakeBitmap(slots, bytes.bitmap);
    for (int r = 0; r < ChrSizeY; r++) bytes.colours[r] = ColourByte(slots, r);
    return bytes;
}

CellBytes EncodeMCCell(const PixelColumns &pixels, const ColourSources &sources, int c) {
    const int x0 = SelChrPosX(c), y0 = SelChrPosY(c);
    unsigned char free[16];
    const int count = FreeColours(pixels, sources.background, x0, y0, free);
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

bool CountedClash(int x, int y) {
    return BreaksRule(ClashCnt[CellOf(x, y) * 8 + UnitEntry(y)]);
}

void ConvertCell(int c) {
    if (c >= 0 && c < NoOfChr) Rules().countCell(c, &ClashCnt[c * 8]);
}

void DetectClashes() {
    for (int c = 0; c < NoOfChr; c++) ConvertCell(c);
}
