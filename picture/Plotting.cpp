#include "picture/Plotting.h"

#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"

#include <allegro.h>

#include <algorithm>

bool PaintingWithRight = false;

namespace {
// True when a two-colour unit can take the colour: it has one colour, or two and this is one of them.
bool Admits(const UnitColours &unit, unsigned char colour) {
    return unit.counted <= 1 || (unit.counted == 2 && (colour == unit.ink || colour == unit.paper));
}

// REUSE: one of the two lowest colours of the unit. The left button gets the lower one and the right button
// the higher, swapped when the unit already shows drawing colour 1 as its higher colour or drawing colour 2
// as its lower one.
unsigned char ReusedColour(const UnitColours &unit) {
    const unsigned char lower = unit.ink;
    const unsigned char higher = unit.paper;
    const bool right = PaintingWithRight;
    const bool swapped = higher == DrawCol1 || lower == DrawCol2;
    return right != swapped ? higher : lower;
}

bool batching = false; ///< a CellCountBatch lives
// A cell's colours in a batch: its pixels of each colour, and the set of colours it holds (bit j colour j).
struct CellCount {
    unsigned char pixels[16];
    unsigned present;
    bool taken; ///< whether the counts are taken from the cell yet
};
CellCount batchCells[NoOfChrX * NoOfChrY]; ///< the cells' counts while a batch lives

// The counts of cell c, taken from its pixels the first time the batch asks.
CellCount &BatchCount(int c) {
    CellCount &cell = batchCells[c];
    if (cell.taken) return cell;
    cell = {{}, 0, true};
    const int x0 = c % NoOfChrX * ChrSizeX, y0 = c / NoOfChrX * ChrSizeY;
    for (int x = x0; x < x0 + ChrSizeX; x++)
        for (int y = y0; y < y0 + ChrSizeY; y++) cell.pixels[BmpPixel(x, y) & 15]++;
    for (int i = 0; i < 16; i++) cell.present |= (cell.pixels[i] != 0) << i;
    return cell;
}

// Moves n pixels of the cell from one colour to another.
void Recount(CellCount &cell, int from, int to, int n) {
    cell.pixels[from] = static_cast<unsigned char>(cell.pixels[from] - n);
    cell.pixels[to] = static_cast<unsigned char>(cell.pixels[to] + n);
    if (cell.pixels[from] == 0) cell.present &= ~(1u << from);
    cell.present |= 1u << to;
}

// CarefulPixel of a hires pixel in a batch: the cell's counts tell what converting it would, and follow every
// pixel it changes.
void CountedPixel(int x, int y, unsigned char old, unsigned char colour) {
    CellCount &cell = BatchCount(CellOf(x, y));
    const int n = __builtin_popcount(cell.present);
    const bool allowed = n <= 1 || (n == 2 && (cell.present >> colour & 1));
    if (!allowed && ClashTestMode == ClashMode::Deny) return;
    if (!allowed && ClashTestMode == ClashMode::Set) {
        Recount(cell, old & 15, colour, cell.pixels[old & 15]);
        SETchrBlk(x, y, old, colour); // this pixel too
        return;
    }
    Recount(cell, old & 15, colour, 1);
    BmpPixel(x, y) = colour;
}

// Multicolour REUSE: of B and the cell's free colours, the one nearest to the colour in the palette.
unsigned char NearestAllowed(const unsigned char *free, int count, unsigned char colour) {
    unsigned char best = BackgroundCol;
    for (int i = 0; i < count; i++) {
        const int distance = PaletteDistance(free[i], colour), bestDistance = PaletteDistance(best, colour);
        if (distance < bestDistance || (distance == bestDistance && free[i] < best)) best = free[i];
    }
    return best;
}

// Multicolour SET, with the cell's wide pixel (x, y) about to change from old: a free old colour gives way
// throughout the cell; painting over B, the free colour with the fewest wide pixels (of equal counts the
// higher colour) gives way.
void SetWideColour(int x, int y, unsigned char old, unsigned char colour, const unsigned char *free,
                   int count) {
    const int cellX = x - x % ChrSizeX, cellY = y - y % ChrSizeY;
    unsigned char givingWay = old;
    if (old == BackgroundCol) {
        int fewest = 65;
        for (int i = 0; i < count; i++) {
            int pixels = 0;
            for (int px = cellX; px < cellX + ChrSizeX; px += 2)
                for (int py = cellY; py < cellY + ChrSizeY; py++) pixels += BmpPixel(px, py) == free[i];
            if (pixels <= fewest) fewest = pixels, givingWay = free[i]; // ascending: a tie goes to the higher
        }
    }
    SetBlkCol(cellX, cellY, givingWay, colour);
}

// Paints pixel (x, y) of a two-colour unit with the given colours under the clash mode; SET replaces the
// colour painted over throughout the unit.
void PaintTwoColourPixel(int x, int y, unsigned char colour, const UnitColours &unit,
                         void (*replace)(const int &, const int &, const unsigned char &,
                                         const unsigned char &)) {
    if (!Admits(unit, colour)) {
        switch (ClashTestMode) {
        case ClashMode::Deny:
            return;
        case ClashMode::Reuse:
            colour = ReusedColour(unit);
            break;
        case ClashMode::Set:
            replace(x, y, BmpPixel(x, y), colour);
            break;
        default:
            break;
        }
    }
    BmpPixel(x, y) = colour;
}

// Replaces colour `from` by `to` in rows y .. y + rows - 1 of the eight columns from cellX; in multicolour
// mode by wide pixels, both pixels of each.
void ReplaceColour(int cellX, int y, int rows, int from, int to) {
    const int width = PixelWidth();
    for (int x = cellX; x < cellX + ChrSizeX; x += width)
        for (int row = y; row < y + rows; row++)
            if (BmpPixel(x, row) == from) PaintWhole(x, row, static_cast<unsigned char>(to & 15));
}
} // namespace

void CarefulPixel(const int &x, const int &y, unsigned char colour) {
    if (x < 0 || y < 0 || x >= FieldSizeX || y >= FieldSizeY) return;
    Rules().paint(x, y, colour & 15); // a C64 colour is a nybble
}

void PaintCellPixel(int x, int y, unsigned char colour) {
    const unsigned char old = BmpPixel(x, y);
    if (old == colour) return;
    if (batching && ClashTestMode != ClashMode::Reuse) {
        CountedPixel(x, y, old, colour);
        return;
    }
    PaintTwoColourPixel(x, y, colour, HiresUnitColours(x, y), SETchrBlk);
}

void PaintSlicePixel(int x, int y, unsigned char colour) {
    if (BmpPixel(x, y) != colour) PaintTwoColourPixel(x, y, colour, SliceColours(x, y), SETchrSlice);
}

void PaintWidePixel(int x, int y, unsigned char colour) {
    x = WideX(x);
    const unsigned char old = BmpPixel(x, y);
    if (old == colour && BmpPixel(x + 1, y) == colour) return;
    if (!CanIpaintMC(x, y, colour)) {
        unsigned char free[16];
        const int count = FreeColours(x - x % ChrSizeX, y - y % ChrSizeY, free);
        switch (ClashTestMode) {
        case ClashMode::Deny:
            return;
        case ClashMode::Reuse:
            colour = NearestAllowed(free, count, colour);
            break;
        case ClashMode::Set:
            SetWideColour(x, y, old, colour, free, count);
            break;
        default:
            break;
        }
    }
    BmpPixel(x, y) = BmpPixel(x + 1, y) = colour;
}

bool CanIpaintMC(int x, int y, unsigned char colour) {
    if (colour == BackgroundCol) return true;
    unsigned char free[16];
    const int count = FreeColours(x - x % ChrSizeX, y - y % ChrSizeY, free);
    return count <= 2 || (count == 3 && std::find(free, free + 3, colour) != free + 3);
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

CellCountBatch::CellCountBatch() {
    batching = true;
    for (CellCount &cell : batchCells) cell.taken = false;
}

CellCountBatch::~CellCountBatch() {
    batching = false;
}
