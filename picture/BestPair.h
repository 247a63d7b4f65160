// True-colour rasters into the picture by the best colours of each cell (each slice in AFLI mode): the pair
// (in multicolour B and three more) whose nearest colour, pixel by pixel, differs least from the raster in
// CIE L*a*b* (CIE76).
#pragma once

#include "picture/Budget.h"

struct BITMAP;

/// A colour in linear-light sRGB, each channel 0..1.
struct LinearRGB {
    float r, g, b;
};

/// A colour in CIE L*a*b* under the D65 white: L is 0 for black and 100 for white.
struct LabColour {
    float L, a, b;
};

/// How the pixels of a cell or slice choose between its two colours.
enum class Dither {
    None = 0,     ///< each pixel takes the nearer colour in L*a*b*
    Ordered = 1,  ///< a 4 x 4 Bayer pattern of the pixel's mix: the sixteenths of the two whose light, mixed,
                  ///< lies nearest the pixel in L*a*b*
    Diffusion = 2 ///< Floyd-Steinberg error diffusion of the light of that mix, carried across cell borders
};

/// Linear light of a screen colour 0xRRGGBB read as sRGB; bits above the 24 are ignored.
LinearRGB ToLinear(int colour);
/// CIE L*a*b* of linear light.
LabColour ToLab(const LinearRGB &light);
/// CIE L*a*b* of a screen colour 0xRRGGBB.
LabColour ToLab(int colour);
/// CIE76 colour difference: the straight distance between two colours in L*a*b*.
float DeltaE76(const LabColour &p, const LabColour &q);
/// The dither named "none", "ordered" or "diffusion"; false, leaving dither as it was, for any other name.
bool DitherFromName(const char *name, Dither &dither);
/// Converts the raster's top-left 320 x 200 pixels (white beyond its edges) into the picture. Each cell (each
/// 8 x 1 slice in AFLI mode) gets the two palette colours whose nearer one, pixel by pixel, has the least
/// summed CIE76 difference from the raster; of pairs that tie, the one whose other colour lies closest wins.
/// The dither then draws each pixel from its unit's pair. In AFLI mode a slice in the FLI strip draws from
/// light grey (15) and the strip colour shown there (as its own index). Every visible pixel is written and
/// nothing else (the clash counts are not refreshed): the result has at most two colours per cell (per slice)
/// whatever the clash mode. Only the chosen units are worked out and written; diffusion runs over them alone.
void ConvBestPair(BITMAP *image, Dither dither, const UnitSet &units = AllUnits());
/// Converts the raster's top-left 320 x 200 pixels (white beyond its edges) into the picture in multicolour.
/// A wide pixel's difference to a colour is its left pixel's plus its right pixel's. B (BackgroundCol is set
/// to it) and each cell's three other colours are those of least summed difference over all wide pixels, the
/// exhaustive optimum: B is searched over all 16 colours unless `background` is one of them. Each wide pixel
/// then takes the nearest of its cell's colours, or with a dither the nearest mix of two of them drawn as in
/// hires. Every visible pixel is written and nothing else. Only the chosen cells are worked out and written
/// (and weigh in the choice of B); diffusion runs over them alone.
void ConvBestMulticolour(BITMAP *image, Dither dither, int background, const UnitSet &units = AllUnits());
