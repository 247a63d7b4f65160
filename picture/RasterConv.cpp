#include "picture/RasterConv.h"

#include "picture/BestPair.h"
#include "picture/Budget.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"

#include <allegro.h>
#include <algorithm>
#include <climits>
#include <cstdlib>

int ImportMethod = 0;
int ImportBackground = -1;

namespace {
void PlainPixel(const int &x, const int &y, unsigned char colour) {
    BmpPixel(x, y) = colour;
}

// Red, green and blue distance of two 0xRRGGBB colours.
int Distance(int p, int q) {
    return std::abs((p >> 16 & 0xFF) - (q >> 16 & 0xFF)) + std::abs((p >> 8 & 0xFF) - (q >> 8 & 0xFF)) +
           std::abs((p & 0xFF) - (q & 0xFF));
}

// A raster pixel as 0xRRGGBB.
int RasterColour(BITMAP *bitmap, int x, int y) {
    const int c = getpixel(bitmap, x, y);
    return getr24(c) << 16 | getg24(c) << 8 | getb24(c);
}

// Multicolour: the mean of a wide pixel's two raster pixels, channel by channel.
int WideColour(BITMAP *bitmap, int x, int y) {
    const int left = RasterColour(bitmap, x, y), right = RasterColour(bitmap, x + 1, y);
    int mean = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        mean |= ((left >> shift & 0xFF) + (right >> shift & 0xFF)) / 2 << shift;
    return mean;
}

// Writes the nearest palette colour of every raster pixel (of every wide pixel: the mean of its two) of the
// chosen units through the given plotter, column by column.
void PlotRaster(BITMAP *bitmap, void (*plot)(const int &, const int &, unsigned char), const UnitSet &units) {
    const bool wide = PixelWidth() == 2;
    for (int x = 0; x < FieldSizeX; x += PixelWidth())
        for (int y = 0; y < FieldSizeY; y++) {
            if (!units[UnitOf(x, y)]) continue;
            const unsigned char colour =
                NearestPaletteColour(wide ? WideColour(bitmap, x, y) : RasterColour(bitmap, x, y));
            plot(x, y, colour);
            if (wide && plot == PlainPixel) plot(x + 1, y, colour);
        }
}

// The chosen units as a new picture has them: drawing colour 2 (the FLI strip 15 in AFLI mode), and the
// colour counts of their cells 0.
void ClearUnits(const UnitSet &units) {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) {
            if (!units[UnitOf(x, y)]) continue;
            BmpPixel(x, y) = NewPictureColour(x);
            const int cell = CellOf(x, y);
            std::fill_n(&ClashCnt[cell * 8], ChrSizeY, 0);
        }
}

// A raster of the picture as the screen shows it, in the palette in force.
BITMAP *ShownRaster() {
    BITMAP *raster = create_bitmap_ex(24, FieldSizeX, FieldSizeY);
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) {
            const int rgb = C64Palette[ShownColour(x, BmpPixel(x, y)) & 15];
            putpixel(raster, x, y, makecol24(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        }
    return raster;
}
} // namespace

unsigned char NearestPaletteColour(int rgb) {
    unsigned char best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 16; i++) {
        const int distance = Distance(C64Palette[i], rgb);
        if (distance < bestDistance) {
            best = static_cast<unsigned char>(i);
            bestDistance = distance;
        }
    }
    return best;
}

int PaletteDistance(unsigned char a, unsigned char b) {
    return Distance(C64Palette[a & 15], C64Palette[b & 15]);
}

unsigned char GetMatchCol(int colour) {
    return NearestPaletteColour(getr24(colour) << 16 | getg24(colour) << 8 | getb24(colour));
}

void ConvBackBMP(BITMAP *bitmap, const UnitSet &units) {
    if (!RuleEnforced()) {
        PlotRaster(bitmap, PlainPixel, units);
        return;
    }
    // The strict modes all convert as SET: a colour a cell cannot take replaces the one it lands on.
    const ClashMode savedMode = ClashTestMode;
    ClashTestMode = ClashMode::Set;
    if (UnitsChosen(units) == UnitCount())
        InitBmp(); // a new picture, its margin too
    else
        ClearUnits(units);
    PlotRaster(bitmap, CarefulPixel, units);
    ClashTestMode = savedMode;
}

Dither ImportDither() {
    return ImportMethod <= 1 ? Dither::None : static_cast<Dither>(ImportMethod - 1);
}

void ConvImage(BITMAP *image, const UnitSet &units, int background) {
    if (ImportMethod == 0)
        ConvBackBMP(image, units);
    else
        Rules().bestConversion(image, ImportDither(), background, units);
}

void FitUnits(const UnitSet &units) {
    BITMAP *shown = ShownRaster();
    Rules().bestConversion(shown, ImportDither(), BackgroundCol, units);
    destroy_bitmap(shown);
}
