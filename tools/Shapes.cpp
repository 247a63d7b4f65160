#include "tools/Shapes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "tools/Pen.h"
#include "tools/Symmetry.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>

std::atomic<int> RectFill = 0;
std::atomic<int> CircFill = 0;

namespace {
// The colour of the shape just dragged: the right button draws with drawing colour 2.
unsigned char ShapeColour() {
    return ShapeRightButt ? DrawCol2 : DrawCol1;
}

// The checkerboard changes what a shape paints only when its two colours differ.
bool DitherEffective() {
    return DitherMode != 0 && DrawCol1 != DrawCol2;
}

// A shape goes stamp by stamp through the pen when the dither or the colour rule has a say in its pixels.
bool NeedsPen() {
    return DitherEffective() || RuleEnforced();
}

// Both views show the changed picture.
void Redraw() {
    GridDrawer(GridCol);
    PrevDrawer();
}

// Renders the whole picture at true size into Preview; returns the preview magnification to restore.
unsigned char RenderTrueSize() {
    const unsigned char zoom = PreviewZoom;
    PreviewZoom = 1;
    DrawPrv();
    return zoom;
}

// Multicolour: the wide pixels where the canvas differs from its copy taken before drawing (in either
// pixel) take the colour drawn, both their pixels, under the clash mode; nothing else changes.
void PlotDrawnWidePixels(BITMAP *before, BITMAP *after, unsigned char colour) {
    for (int x = 0; x < FieldSizeX; x += 2) {
        for (int y = 0; y < FieldSizeY; y++) {
            const bool drawn = getpixel(before, x, y) != getpixel(after, x, y) ||
                               getpixel(before, x + 1, y) != getpixel(after, x + 1, y);
            if (!drawn) continue;
            if (!RuleEnforced())
                PaintWhole(x, y, colour);
            else
                CarefulPixel(x, y, colour);
        }
        ShowProgress(x * 100 / FieldSizeX);
    }
}

// Multicolour: the primitive draws on an empty true-size canvas, and what it drew goes into the picture.
template <class Primitive> void DrawWidePixels(Primitive primitive) {
    BITMAP *empty = create_bitmap(FieldSizeX, FieldSizeY), *canvas = create_bitmap(FieldSizeX, FieldSizeY);
    clear_to_color(empty, 0);
    clear_to_color(canvas, 0);
    primitive(canvas, 0xFFFFFF);
    PlotDrawnWidePixels(empty, canvas, ShapeColour());
    destroy_bitmap(canvas);
    destroy_bitmap(empty);
}

// The canvas route: the primitive draws the shape into the true-size rendering in the shape's screen colour,
// and the rendering replaces the picture. With wide pixels only the wide pixels drawn change.
template <class Primitive> void DrawOnCanvas(Primitive primitive) {
    if (PixelWidth() == 2) {
        DrawWidePixels(primitive);
        return;
    }
    const unsigned char zoom = RenderTrueSize();
    primitive(Preview, C64Palette[ShapeColour()]);
    ConvBackBMP(Preview);
    PreviewZoom = zoom;
}

// Visits from, from ± step, ... toward `to`, which is visited only when a step lands on it.
template <class Visit> void StepToward(int from, int to, int step, Visit visit) {
    const int sign = to < from ? -1 : 1;
    for (int v = from; (to - v) * sign >= 0; v += sign * step) visit(v);
}

// The outline as four pen lines: top, left, bottom, right.
void RectOutline(int x0, int y0, int a, int b, unsigned char colour, PenStamp stamp) {
    DrawBmpLine(x0, y0, a, y0, colour, stamp);
    DrawBmpLine(x0, y0, x0, b, colour, stamp);
    DrawBmpLine(x0, b, a, b, colour, stamp);
    DrawBmpLine(a, y0, a, b, colour, stamp);
}

// The stamps of a rectangle's outline, or of a circle of radius r, with their mirror images: for the stamp
// that shows how far a long brush drawing is.
long OutlineStamps(int x0, int y0, int a, int b) {
    return 2L * (std::abs(a - x0) + std::abs(b - y0) + 2) * SymmetricPoints(x0, y0).size();
}
long CircleStamps(int cx, int cy, int r) {
    return static_cast<long>(r * 6.28L * 6 / std::max(1, PenDiameter / 4) + 1) *
           SymmetricPoints(cx, cy).size();
}

// Stamps of a filled rectangle lie about a quarter pen apart; the plus of pen 8 needs every pixel.
int RectFillStep() {
    return PenDiameter == 8 ? 1 : PenDiameter / 4;
}

// A filled rectangle stamped column by column with the round pen (also while the pen is the brush); a
// rectangle one column or row wide is a line.
void RectFilledWithPen(int x0, int y0, int a, int b, unsigned char colour) {
    if (a == x0 || b == y0) {
        DrawBmpLine(x0, y0, a, b, colour, RoundPenPixel);
        return;
    }
    const int step = RectFillStep();
    StepToward(x0, a, step, [&](int x) {
        StepToward(y0, b, step, [&](int y) { RoundPenPixel(x, y, colour); });
        ShowProgress((x - x0) * 100 / (a - x0));
    });
}

// Concentric outlines of the round pen a quarter pen apart, from the centre out to just inside radius r.
void CircleFilledWithPen(int cx, int cy, int r, unsigned char colour) {
    const int step = PenDiameter / 4;
    for (int f = 0; f < r; f += step) {
        Circler(cx, cy, f, colour, RoundPenPixel);
        ShowProgress(f * 100 / r);
    }
}

// Radius of the circle dragged from (cx, cy) to (a, b), truncated to whole pixels.
int DraggedRadius(int cx, int cy, int a, int b) {
    const int dx = a - cx, dy = b - cy;
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// One point of a pen circle: the offset r * sin (or cos) of the angle, rounded half up and cut toward zero.
int CirclePoint(int centre, int r, double unit) {
    return static_cast<int>(centre + r * unit + 0.5);
}

// Brings the filled rendering back under the colour rule, pixel by pixel and column by column.
void PlotCanvasCarefully() {
    for (int x = 0; x < FieldSizeX; x++) {
        for (int y = 0; y < FieldSizeY; y++) CarefulPixel(x, y, GetMatchCol(getpixel(Preview, x, y)));
        ShowProgress(x * 100 / FieldSizeX);
    }
}

// Multicolour: the fill spreads over the true-size rendering, which shows wide pixels, and only the wide
// pixels it filled take its colour.
void FillWidePixels(int x, int y, unsigned char colour) {
    BITMAP *before = create_bitmap(FieldSizeX, FieldSizeY);
    blit(Preview, before, 0, 0, 0, 0, FieldSizeX, FieldSizeY);
    floodfill(Preview, x, y, C64Palette[colour]);
    PlotDrawnWidePixels(before, Preview, colour);
    destroy_bitmap(before);
}

// One fill from picture point (x, y) over the picture as it is now; nothing from a point outside it.
void FillFrom(int x, int y, unsigned char colour) {
    if (x < 0 || y < 0 || x >= FieldSizeX || y >= FieldSizeY) return;
    const unsigned char zoom = RenderTrueSize();
    if (PixelWidth() == 2) {
        FillWidePixels(x, y, colour);
    } else {
        floodfill(Preview, x, y, C64Palette[colour]);
        if (RuleEnforced())
            PlotCanvasCarefully();
        else
            ConvBackBMP(Preview);
    }
    PreviewZoom = zoom;
}
} // namespace

void RectDraw() {
    const int a = GetDataX(), b = GetDataY();
    const int x0 = TempStartX, y0 = TempStartY;
    const unsigned char colour = ShapeColour();
    StoreUndo();
    const PenStamp stamp = CountedStamp(RectFill ? 0 : OutlineStamps(x0, y0, a, b));
    DrawSymmetric([&] {
        if (!RectFill)
            RectOutline(x0, y0, a, b, colour, stamp);
        else if (NeedsPen())
            RectFilledWithPen(x0, y0, a, b, colour);
        else
            DrawOnCanvas([&](BITMAP *canvas, int screenColour) {
                rectfill(canvas, MirrorColumn(x0), MirrorRow(y0), MirrorColumn(a), MirrorRow(b),
                         screenColour);
            });
    });
    Redraw();
}

void CircleDraw() {
    const int cx = TempStartX, cy = TempStartY;
    const int r = DraggedRadius(cx, cy, GetDataX(), GetDataY());
    const unsigned char colour = ShapeColour();
    StoreUndo();
    const PenStamp stamp = CountedStamp(CircFill ? 0 : CircleStamps(cx, cy, r));
    DrawSymmetric([&] {
        if (CircFill && NeedsPen())
            CircleFilledWithPen(cx, cy, r, colour);
        else if (CircFill)
            DrawOnCanvas([&](BITMAP *canvas, int screenColour) {
                circlefill(canvas, MirrorColumn(cx), MirrorRow(cy), r, screenColour);
            });
        else if (NeedsPen() || PenDiameter > 4 || PenBrush == 1)
            Circler(cx, cy, r, colour, stamp);
        else
            DrawOnCanvas([&](BITMAP *canvas, int screenColour) {
                circle(canvas, MirrorColumn(cx), MirrorRow(cy), r, screenColour);
            });
    });
    Redraw();
}

void Circler(int cx, int cy, int r, unsigned char colour, PenStamp stamp) {
    // Points about a sixth of a pixel apart along the circle, times a quarter of the pen; for r = 0 the
    // step is infinite and the centre is stamped once.
    const float step = static_cast<float>(60.0L / (r * 6.28L) * (PenDiameter / 4));
    for (float t = 0; t < 360; t += step) {
        const double angle = t * rad; // the angle in single precision, its sine and cosine in double
        stamp(CirclePoint(cx, r, std::sin(angle)), CirclePoint(cy, r, std::cos(angle)), colour);
    }
}

void Filler() {
    if (MouseB == MButtBuf) return; // a held button fills once
    // the button this tick saw: the panel's record of it may lag behind by a pass of the dialog loop
    const unsigned char colour = (MouseB & 1) ? DrawCol1 : DrawCol2;
    const int x = GetDataX(), y = GetDataY();
    StoreUndo();
    DrawSymmetric([&] { FillFrom(MirrorColumn(x), MirrorRow(y), colour); });
    GridDrawer(GridCol);
    PrevDrawer();
}
