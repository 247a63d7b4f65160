#include "tools/Pen.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/Undo.h"
#include "tools/Brush.h"
#include "tools/Selection.h"
#include "tools/Symmetry.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::atomic<int> PenDiameter = 4;
std::atomic<int> DitherMode = 0;
std::atomic<int> Dither2Col = 0;
float pi = 3.1415925f;
float rad = pi / 180;
std::atomic<Tool> DrawMode = Tool::Pen;
std::atomic<int> PenBrush = 0;
int TempPosX2 = 0, TempPosY2 = 0;
int TempStartX = 0, TempStartY = 0;
int mousestartx = 0, mousestarty = 0;
int ShapeDrawn = 0;
int ShapeRightButt = 0;

// Paints one pixel of a stamp under the dither rule: in a checkerboard mode only one phase takes the
// colour, the other phase takes drawing colour 2 when Dither2Col is on and is left alone otherwise. A
// mirror image mirrors the checkerboard too.
static void DitherPixel(int x, int y, unsigned char colour) {
    const bool even = (x + y) % 2 == 0;
    if (DitherMode == 0 || (DitherMode == 1) == even)
        MirroredPixel(x, y, colour);
    else if (Dither2Col == 1)
        MirroredPixel(x, y, DrawCol2);
}

void DrawBmpPixel(int x, int y, unsigned char colour) {
    if (PenBrush == 1)
        StampBrush(x, y, ShapeRightButt ? colour : BrushOwnColours);
    else
        RoundPenPixel(x, y, colour);
}

void RoundPenPixel(int x, int y, unsigned char colour) {
    if (PenDiameter <= 4) {
        DitherPixel(x, y, colour);
        return;
    }
    // Rings grow by less than half a pixel and their points lie at most 0.63 pixels apart: a solid disc.
    for (int i = 1; i <= PenDiameter / 2 - 1; i++) {
        const int step = 80 / i;
        for (int a = 0; a <= 359; a += step) {
            const double angle = a * rad; // the angle in single precision, its sine and cosine in double
            DitherPixel(x + static_cast<int>(std::sin(angle) * i / 2.23),
                        y + static_cast<int>(std::cos(angle) * i / 2.23), colour);
        }
    }
}

// Stamps along the major axis from `from` (excluded) to `to`; the other coordinate starts at `across`
// and follows the slope `delta` / `deltaMajor` in a single-precision accumulator.
static void StampAlong(int from, int to, int across, int deltaMajor, int delta, bool horizontal,
                       unsigned char colour, PenStamp stamp) {
    const int step = deltaMajor < 0 ? -1 : 1;
    const float k = step * (static_cast<float>(delta) / deltaMajor);
    float v = across + 0.5f;
    while (from != to) {
        from += step;
        v += k;
        const int other = static_cast<int>(v);
        if (horizontal)
            stamp(from, other, colour);
        else
            stamp(other, from, colour);
    }
}

namespace {
constexpr long ProgressPixels = 1000000; ///< brush pixels a drawing stamps before it shows how far it is
long stampsDone = 0;                     ///< the stamps of the drawing under way so far
long stampsInAll = 1;                    ///< and in all

void StampShowingProgress(int x, int y, unsigned char colour) {
    DrawBmpPixel(x, y, colour);
    ShowProgress(static_cast<int>(std::min(100L, ++stampsDone * 100 / stampsInAll)));
}

// Draws the line and its mirror images.
void SymmetricLine(int x1, int y1, int x2, int y2, unsigned char colour) {
    const PenStamp stamp =
        CountedStamp((std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1L) * SymmetricPoints(x1, y1).size());
    DrawSymmetric([&] { DrawBmpLine(x1, y1, x2, y2, colour, stamp); });
}
} // namespace

PenStamp CountedStamp(long stamps) {
    if (PenBrush != 1 || stamps * ClipBoardSizeX * ClipBoardSizeY <= ProgressPixels) return DrawBmpPixel;
    stampsDone = 0;
    stampsInAll = std::max(1L, stamps);
    return StampShowingProgress;
}

void DrawBmpLine(int x1, int y1, int x2, int y2, unsigned char colour, PenStamp stamp) {
    stamp(x1, y1, colour);
    const int dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dy) < std::abs(dx))
        StampAlong(x1, x2, y1, dx, dy, true, colour, stamp);
    else if (dy != 0) // a line whose ends coincide is the one stamp above
        StampAlong(y1, y2, x1, dy, dx, false, colour, stamp);
}

void DrawBmpData(int x, int y, unsigned char colour) {
    if (MButtBuf == MouseB) { // the stroke goes on: join the previous position
        if (x != TempPosX2 || y != TempPosY2) {
            SymmetricLine(TempPosX2, TempPosY2, x, y, colour);
            GridDrawer(GridCol);
            PrevDrawer();
        }
    } else { // a new stroke: one undo step for all of it
        StoreUndo();
        DrawSymmetric([&] { DrawBmpPixel(x, y, colour); });
        GridDrawer(GridCol);
        PrevDrawer();
    }
    TempPosX2 = x;
    TempPosY2 = y;
}

void LineShape() {
    StoreUndo();
    const unsigned char colour = ShapeRightButt ? DrawCol2 : DrawCol1;
    const int x = GetDataX(), y = GetDataY();
    SymmetricLine(TempStartX, TempStartY, x, y, colour);
    GridDrawer(GridCol);
    PrevDrawer();
}

// True when neither the pointer nor the flashing colour changed since the previous tick.
static bool OutlineUnchanged() {
    return MouseX == mouse_x_buf && MouseY == mouse_y_buf && colbuf == FlashingColor;
}

// A circle on the screen, kept inside the editing view.
static void CircleInView(int x, int y, int radius) {
    circle(ViewOnScreen, x - GridPosX, y - GridPosY, radius, FlashingColor);
}

void PenPreview() {
    if (!OutlineUnchanged()) ShowPenOutline();
}

void ShowPenOutline() {
    if (!DrawsWithPen(DrawMode) || GUIregion != 0) return;
    if (PenBrush == 1) {
        GridBlitter();
        BrushPreview();
        return;
    }
    if (PenDiameter <= 4) return;
    GridBlitter();
    // centre of the zoomed picture pixel under the pointer
    const int m = MagnifyFactor;
    const int cx = MouseX - (MouseX - GridPosX - 1) % m + m / 2 - 1;
    const int cy = MouseY - (MouseY - GridPosY - 1) % m + m / 2 - 1;
    CircleInView(cx, cy, (PenDiameter / 4 - 1) * m);
}

void ShapePreview() {
    if (OutlineUnchanged() || !ShapeDrawn || GUIregion != 0) return;
    GridBlitter();
    if (DrawMode == Tool::Line) {
        fastline(screen, mousestartx, mousestarty, MouseX, MouseY, FlashingColor);
    } else if (DrawMode == Tool::Rectangle) {
        rect(screen, mousestartx, mousestarty, MouseX, MouseY, FlashingColor);
    } else if (DrawMode == Tool::Circle) {
        const int dx = MouseX - mousestartx, dy = MouseY - mousestarty;
        const int r = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
        CircleInView(mousestartx, mousestarty, r);
    }
}
