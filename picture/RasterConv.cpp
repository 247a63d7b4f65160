#include "picture/RasterConv.h"

#include "picture/BestPair.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"

#include <allegro.h>
#include <climits>
#include <cstdlib>

int ImportMethod = 0;

namespace {
void PlainPixel(const int &x, const int &y, unsigned char colour) {
    BmpPixel(x, y) = colour;
}

// Writes the nearest palette colour of every raster pixel through the given plotter, column by column.
void PlotRaster(BITMAP *bitmap, void (*plot)(const int &, const int &, unsigned char)) {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) plot(x, y, GetMatchCol(getpixel(bitmap, x, y)));
}
} // namespace

unsigned char GetMatchCol(int colour) {
    const int red = getr24(colour);
    const int green = getg24(colour);
    const int blue = getb24(colour);
    unsigned char best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 16; i++) {
        const int entry = C64Palette[i];
        const int distance = std::abs((entry >> 16 & 0xFF) - red) + std::abs((entry >> 8 & 0xFF) - green) +
                             std::abs((entry & 0xFF) - blue);
        if (distance < bestDistance) {
            best = static_cast<unsigned char>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void ConvBackBMP(BITMAP *bitmap) {
    if (ClashTestMode <= 1) {
        PlotRaster(bitmap, PlainPixel);
        return;
    }
    // The strict modes all convert as SET: a colour a cell cannot take replaces the one it lands on.
    const int savedMode = ClashTestMode;
    ClashTestMode = 4;
    InitBmp();
    PlotRaster(bitmap, CarefulPixel);
    ClashTestMode = savedMode;
}

void ConvImage(BITMAP *image) {
    if (ImportMethod == 0)
        ConvBackBMP(image);
    else
        ConvBestPair(image, static_cast<Dither>(ImportMethod - 1)); // methods 1..3: none, ordered, diffusion
}
