// The tracing underlay: an image the user traces over, blended over the editing view and never part of the
// picture.
#pragma once

#include <allegro.h>

#include <atomic>

extern BITMAP *UnderlayImage;            ///< the tracing underlay: 320 x 200 at the screen's depth, or null
extern std::atomic<int> UnderlayOpacity; ///< 0..3: hidden, 25%, 50%, 75%

/// Makes UnderlayImage from an image as the image import reads it: its top-left 320 x 200 pixels, white
/// beyond its edges; null clears it. The image stays the caller's.
void SetUnderlay(BITMAP *image);
/// The underlay's pixel (x, y) of the picture as 0xRRGGBB; there must be an underlay. Inline: the editing
/// view reads every pixel at each redraw.
inline int UnderlayColour(int x, int y) {
    const unsigned char *p = UnderlayImage->line[y] + 3 * x; // B, G, R as the screen lays out 0xRRGGBB
    return p[0] | p[1] << 8 | p[2] << 16;
}

/// A colour with the underlay's colour over it at an opacity of 0..3 quarters: each channel
/// (1 - a) x pixel + a x underlay, truncated. The three channels go at once: each sum of four quarters takes
/// 10 bits, so red and blue do not meet.
inline int UnderlayBlend(int pixel, int underlay, int opacity) {
    const unsigned p = static_cast<unsigned>(pixel), u = static_cast<unsigned>(underlay);
    const unsigned over = static_cast<unsigned>(opacity), under = 4 - over;
    const unsigned redBlue = ((p & 0xFF00FF) * under + (u & 0xFF00FF) * over) >> 2 & 0xFF00FF;
    const unsigned green = ((p & 0xFF00) * under + (u & 0xFF00) * over) >> 2 & 0xFF00;
    return static_cast<int>(redBlue | green);
}
