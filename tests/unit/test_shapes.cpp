// Rectangles, circles and the flood fill committed on a picture of colour 0, at magnification 2.
#include "CellColours.h"
#include "Headless.h"
#include "KeptValue.h"

#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "shell/UndoCommands.h"
#include "tools/Pen.h"
#include "tools/Shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace {
using Pixels = std::set<std::pair<int, int>>;
using Picture = std::vector<unsigned char>;

// The picture is cleared to Background before every case, and the two drawing colours differ from
// it and from each other, so PixelsOf can tell which button's colour a shape used.
constexpr unsigned char Background = 0, Colour1 = 5, Colour2 = 2;
// Bit values combined with | when a test sets mouse_b, so Left | Right gives 3.
constexpr int Left = 1, Right = 2, Middle = 4; // mouse_b bits

// The visible pixels that are not the background colour.
Pixels PaintedPixels() {
    // Scans every picture pixel through BmpPixel. The result is a std::set, so a comparison with
    // an expected set ignores drawing order and pixels painted twice.
    Pixels painted;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) != Background) painted.insert({x, y});
    return painted;
}

// The visible pixels of one colour.
Pixels PixelsOf(unsigned char colour) {
    // The same scan as PaintedPixels with an exact colour match. PixelsOf(Background) is how the
    // fill tests find the pixels a fill left alone.
    Pixels found;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) == colour) found.insert({x, y});
    return found;
}

bool InPicture(int x, int y) {
    // Stamped uses this to drop the parts of a stamp that fall off the picture; for example, pen
    // 12 centred at (0, 0) would otherwise reach (-2, 0).
    return x >= 0 && y >= 0 && x < FieldSizeX && y < FieldSizeY;
}

// Every pixel of the box between two corners, both included.
Pixels Box(int x0, int y0, int x1, int y1) {
    Pixels box;
    // The corners may come in either order because min and max normalise them, so Box(13, 12, 10,
    // 10) equals Box(10, 10, 13, 12): 4 columns by 3 rows, 12 pixels.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++)
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++) box.insert({x, y});
    return box;
}

// The border pixels of the box between two corners.
Pixels Edge(int x0, int y0, int x1, int y1) {
    Pixels edge;
    // Keeps a box pixel when it shares a coordinate with either corner. Edge(2, 2, 5, 5) keeps 12
    // of the 16 pixels, and a box one column wide is all edge.
    for (const auto &p : Box(x0, y0, x1, y1))
        if (p.first == x0 || p.first == x1 || p.second == y0 || p.second == y1) edge.insert(p);
    return edge;
}

// The stamps of pens 4, 8 and 12 (a pixel, a plus, a diamond of 13) at the given centres, inside the picture.
Pixels Stamped(const Pixels &centres, int pen) {
    // The stamp's Manhattan radius: pen 4 gives 0 (one pixel), pen 8 gives 1 (a plus of 5), pen 12
    // gives 2 (a diamond of 1 + 3 + 5 + 3 + 1 = 13 pixels).
    const int reach = pen / 4 - 1;
    Pixels stamped;
    for (const auto &c : centres)
        for (int dx = -reach; dx <= reach; dx++)
            for (int dy = -reach; dy <= reach; dy++) {
                const int x = c.first + dx, y = c.second + dy;
                // The |dx| + |dy| test cuts the square loop down to a diamond. Overlapping stamps
                // of neighbouring centres merge in the set.
                if (std::abs(dx) + std::abs(dy) <= reach && InPicture(x, y)) stamped.insert({x, y});
            }
    return stamped;
}

// The grid of points at the given columns and rows.
Pixels Grid(std::initializer_list<int> columns, std::initializer_list<int> rows) {
    Pixels grid;
    // Every column paired with every row, so Grid({0, 3}, {0, 3}) gives the four points (0, 0),
    // (0, 3), (3, 0), (3, 3).
    for (int x : columns)
        for (int y : rows) grid.insert({x, y});
    return grid;
}

// The pixels a checkerboard phase keeps: 1 where x + y is even, 2 where it is odd, 0 all of them.
Pixels Dithered(const Pixels &pixels, int ditherMode) {
    Pixels kept;
    for (const auto &p : pixels)
        if (ditherMode == 0 || (p.first + p.second) % 2 == ditherMode - 1) kept.insert(p);
    return kept;
}

// The centres of the pen stamps of a circle outline, worked out here on their own: the angle step and
// the angle in single precision (the step computed in extended precision first), the sine, the cosine
// and the sums in double precision, each coordinate cut toward zero.
Pixels CirclePoints(int cx, int cy, int r, int pen) {
    // The step in degrees is 60 over r × 6.28, times pen / 4. For r 28 and pen 4 that is 60 /
    // 175.84, about 0.341. For r 0 the long double division gives infinity, so the loop runs once
    // and stamps only the centre.
    const float step = static_cast<float>(60.0L / (r * 6.28L) * (pen / 4));
    Pixels points;
    // t accumulates in float, so the rounding of each sum decides where the last points before 360
    // fall. The radius 28 case depends on this.
    for (float t = 0; t < 360; t += step) {
        const float angle = t * rad;
        // Adding 0.5 and then casting cuts toward zero. At the left edge, -0.9 + 0.5 = -0.4
        // becomes 0 rather than -1, so points just outside column 0 land on it. Angle 0 gives (cx,
        // cy + r).
        points.insert({static_cast<int>(cx + r * std::sin(static_cast<double>(angle)) + 0.5),
                       static_cast<int>(cy + r * std::cos(static_cast<double>(angle)) + 0.5)});
    }
    return points;
}

// A circle outline stamped with the pen.
Pixels PenCircle(int cx, int cy, int r, int pen) {
    // The reference for both Circler and the pen route of circle outlines: each computed centre
    // gets one pen stamp, clipped to the picture.
    return Stamped(CirclePoints(cx, cy, r, pen), pen);
}

// A filled circle as concentric pen outlines a quarter pen apart, from the centre to just inside r.
Pixels PenDisc(int cx, int cy, int r, int pen) {
    Pixels disc;
    // Rings are at radii 0, pen/4, 2·pen/4 and so on, while below r. With pen 4 and r 6 that is 0
    // to 5, with pen 8 and r 8 it is 0, 2, 4, 6, and with pen 12 and r 8 it is 0, 3, 6. With r 0
    // the loop never runs, so the disc is empty.
    for (int f = 0; f < r; f += pen / 4) {
        const Pixels ring = PenCircle(cx, cy, f, pen);
        disc.insert(ring.begin(), ring.end());
    }
    return disc;
}

// What an Allegro primitive draws on a picture-sized bitmap, as picture pixels.
Pixels DrawnByAllegro(const std::function<void(BITMAP *)> &draw) {
    // A scratch bitmap the size of the picture, cleared to 0; any pixel the primitive leaves
    // non-zero counts as drawn, whatever colour was passed. The bitmap is freed before returning,
    // so each call stands alone.
    BITMAP *canvas = create_bitmap(FieldSizeX, FieldSizeY);
    clear_to_color(canvas, 0);
    draw(canvas);
    Pixels drawn;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (PixelAt(canvas, x, y) != 0) drawn.insert({x, y});
    destroy_bitmap(canvas);
    return drawn;
}

// Magnification 2 from the picture's corner, a picture of colour 0 with a palette of 16 greys, pen 4
// without dither, clash mode OFF, drawing colours 5 and 2, no button held, an empty undo ring.
class ShapeTest : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        // Keep records the listed globals before anything below changes them, so that RestoreKept
        // in TearDown can put them back for the next test.
        StartHeadlessLayout(2);
        Keep(ClashTestMode, Mode, PenDiameter, DitherMode, Dither2Col, DrawCol1, DrawCol2, RectFill, CircFill,
             ShapeRightButt, TempStartX, TempStartY, MagnifyFactor, GridInPosX, GridInPosY, PreviewZoom,
             ActChar, mouse_x, mouse_y, mouse_b, MButtBuf, MouseX, MouseY, MouseB, RButt, UndoPointer,
             UndoBase, RedoMax, BackgroundCol);
        // The palette is an array outside the Keep list, so it is saved here by hand and copied
        // back in TearDown.
        std::copy(std::begin(C64Palette), std::end(C64Palette), savedPalette.begin());
        // Each index gets its own screen colour, so a colour read back from the screen matches
        // exactly one index. The twin-colour test breaks this on purpose.
        for (int i = 0; i < 16; i++) C64Palette[i] = 0x111111 * i; // 16 distinct screen colours
        // The mode is set before BmpData and ClashCnt are cleared, so every test starts from a
        // blank hires picture with zeroed clash counts.
        SetPictureMode(PictureMode::Hires);
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        std::fill(std::begin(ClashCnt), std::end(ClashCnt), 0);
        ClashTestMode = ClashMode::Off;
        PenDiameter = 4;
        DitherMode = Dither2Col = 0;
        DrawCol1 = Colour1;
        DrawCol2 = Colour2;
        RectFill = CircFill = 0;
        ShapeRightButt = 0;
        RButt = 0;
        MagnifyFactor = 2;
        GridInPosX = GridInPosY = 0;
        PreviewZoom = 1;
        mouse_b = MButtBuf = 0;
        UndoPointer = UndoBase = RedoMax = 0;
    }
    void TearDown() override {
        std::copy(savedPalette.begin(), savedPalette.end(), std::begin(C64Palette));
        RestoreKept();
    }

    // The pointer over the middle of picture pixel (x, y), as the running tick reads it.
    static void PointAt(int x, int y) {
        // Screen x is the grid origin, plus 1, plus the pixel's offset from the first shown column
        // times the magnification, plus half a magnified pixel. At magnification 2 with GridInPosX
        // 0, pixel 10 maps to GridPosX + 22. ReadMouse then takes the reading as a tick would.
        mouse_x = GridPosX + 1 + (x - GridInPosX) * MagnifyFactor + MagnifyFactor / 2;
        mouse_y = GridPosY + 1 + (y - GridInPosY) * MagnifyFactor + MagnifyFactor / 2;
        ReadMouse();
    }
    // A shape drag from (x0, y0), released over (x1, y1).
    static void Drag(int x0, int y0, int x1, int y1) {
        // The drag start is stored directly in picture coordinates; only the end point goes
        // through the pointer.
        TempStartX = x0;
        TempStartY = y0;
        PointAt(x1, y1);
    }
    // The first tick of a press of the given buttons over picture pixel (x, y).
    static void Press(int buttons, int x, int y) {
        // Clearing MButtBuf makes this tick the start of a press rather than a held button;
        // HeldButtonFillsOnce sets it to Left to make the next tick look held.
        MButtBuf = 0;
        mouse_b = buttons;
        PointAt(x, y);
    }

    // Filled by SetUp and written back by TearDown.
    std::array<int, 16> savedPalette{};
};

using RectTest = ShapeTest;
using CircleTest = ShapeTest;
using FillTest = ShapeTest;

TEST_F(RectTest, FilledRectangleTakesTheRouteItsSettingsChoose) {
    // Each case sets every setting that picks the route. The canvas cases draw exactly the box
    // whatever the pen; the pen cases stamp the pen along the box and can reach past it.
    struct Case {
        const char *what;
        int pen, dither;
        unsigned char colour2;
        ClashMode clash;
        int rightButton;
        int x0, y0, x1, y1;
        Pixels expected;
        unsigned char colour;
    };
    const Case cases[] = {
        {"canvas: the box, both corners included", 4, 0, Colour2, ClashMode::Off, 0, 10, 10, 13, 12,
         Box(10, 10, 13, 12), Colour1},
        {"canvas: dragged up and left", 4, 0, Colour2, ClashMode::Test, 0, 13, 12, 10, 10,
         Box(10, 10, 13, 12), Colour1},
        {"canvas: the pen size is ignored", 12, 0, Colour2, ClashMode::Test, 0, 10, 10, 13, 12,
         Box(10, 10, 13, 12), Colour1},
        {"canvas: the right button draws colour 2", 4, 0, Colour2, ClashMode::Off, 1, 10, 10, 13, 12,
         Box(10, 10, 13, 12), Colour2},
        {"canvas: dither with equal colours is solid", 4, 1, Colour1, ClashMode::Off, 0, 10, 10, 13, 12,
         Box(10, 10, 13, 12), Colour1},
        {"pen: effective dither", 4, 1, Colour2, ClashMode::Off, 0, 10, 10, 13, 12,
         Dithered(Box(10, 10, 13, 12), 1), Colour1},
        {"pen: the right button's dithered colour 2", 4, 2, Colour2, ClashMode::Off, 1, 10, 10, 13, 12,
         Dithered(Box(10, 10, 13, 12), 2), Colour2},
        {"pen: clash mode 2, pen 12 stamps 0, 3, 6, 9 and reaches 11", 12, 0, Colour2, ClashMode::Deny, 0, 0,
         0, 10, 10, Stamped(Grid({0, 3, 6, 9}, {0, 3, 6, 9}), 12), Colour1},
        {"pen: backwards, pen 12 stamps 10, 7, 4, 1 and reaches 12", 12, 0, Colour2, ClashMode::Set, 0, 10,
         10, 0, 0, Stamped(Grid({10, 7, 4, 1}, {10, 7, 4, 1}), 12), Colour1},
        {"pen: pen 8 stamps every pixel", 8, 0, Colour2, ClashMode::Reuse, 0, 20, 20, 23, 22,
         Stamped(Box(20, 20, 23, 22), 8), Colour1},
        {"pen: pen 4 stamps every pixel", 4, 0, Colour2, ClashMode::Deny, 0, 20, 20, 23, 22,
         Box(20, 20, 23, 22), Colour1},
    };
    // Set once for all cases; every other setting is reassigned per case, and the picture is
    // cleared, so one case cannot leak into the next.
    RectFill = 1;
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        PenDiameter = c.pen;
        DitherMode = c.dither;
        DrawCol2 = c.colour2;
        ClashTestMode = c.clash;
        ShapeRightButt = c.rightButton;
        Drag(c.x0, c.y0, c.x1, c.y1);
        RectDraw();
        // The two checks together say that nothing outside the expected set changed, and that
        // every changed pixel took the case's colour.
        EXPECT_EQ(PaintedPixels(), c.expected) << c.what;
        EXPECT_EQ(PixelsOf(c.colour), c.expected) << c.what;
    }
}

// Unlike a filled box at least two pixels wide, a box one pixel wide is stamped at every pixel
// even with pen 12, so the expected set is the pen stamped on each pixel of the line.
TEST_F(RectTest, FilledRectangleOneColumnOrRowWideIsOnePenLine) {
    struct Case {
        const char *what;
        int x0, y0, x1, y1;
        Pixels centres;
    };
    const Case cases[] = {
        {"one column", 5, 5, 5, 12, Box(5, 5, 5, 12)}, {"one column upwards", 5, 12, 5, 5, Box(5, 5, 5, 12)},
        {"one row", 5, 5, 12, 5, Box(5, 5, 12, 5)},    {"one row leftwards", 12, 5, 5, 5, Box(5, 5, 12, 5)},
        {"one pixel", 5, 5, 5, 5, Box(5, 5, 5, 5)},
    };
    RectFill = 1;
    PenDiameter = 12; // steps of 3 would leave stamps out
    ClashTestMode = ClashMode::Deny;
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        Drag(c.x0, c.y0, c.x1, c.y1);
        RectDraw();
        EXPECT_EQ(PaintedPixels(), Stamped(c.centres, 12)) << c.what;
    }
}

TEST_F(RectTest, OutlineIsFourPenLinesWhateverTheRoute) {
    // Each outline is expected to be the pen stamped on every edge pixel, then dithered. Pen 12 at
    // (0, 0) shows the stamps clipped at the picture's corner.
    struct Case {
        const char *what;
        int pen, dither;
        ClashMode clash;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"pen 4", 4, 0, ClashMode::Off, 2, 3, 6, 5},
        {"pen 4, dragged up and left", 4, 0, ClashMode::Test, 6, 5, 2, 3},
        {"pen 8 even in clash mode 0", 8, 0, ClashMode::Off, 20, 30, 27, 34},
        {"pen 12 at the corner", 12, 0, ClashMode::Test, 0, 0, 9, 6},
        {"dither", 4, 1, ClashMode::Off, 20, 30, 27, 34},
        {"other phase, clash mode 4", 4, 2, ClashMode::Set, 20, 30, 27, 34},
        {"one column", 8, 0, ClashMode::Off, 40, 10, 40, 20},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        PenDiameter = c.pen;
        DitherMode = c.dither;
        ClashTestMode = c.clash;
        Drag(c.x0, c.y0, c.x1, c.y1);
        RectDraw();
        // Stamping comes before dithering in the expected set, so the checkerboard also removes
        // pixels of the pen's plus or diamond, not only edge pixels.
        EXPECT_EQ(PixelsOf(Colour1), Dithered(Stamped(Edge(c.x0, c.y0, c.x1, c.y1), c.pen), c.dither))
            << c.what;
        // Only Colour1 may appear, which rules out stray pixels of any other colour.
        EXPECT_EQ(PaintedPixels(), PixelsOf(Colour1)) << c.what;
    }
}

TEST_F(CircleTest, CirclerStampsPointsOfTheSinglePrecisionAngle) {
    // Circler is called directly with the pen size; each case checks it against CirclePoints
    // computed independently in the precisions that function describes.
    struct Case {
        const char *why;
        int cx, cy, r, pen;
    };
    const Case cases[] = {
        {"radius 0 stamps the centre once", 60, 50, 0, 4},
        {"radius 2 at the left edge: coordinates cut toward zero", 0, 100, 2, 4},
        {"radius 2 at the top edge", 100, 0, 2, 4},
        {"radius 28: the angle sums in single precision", 160, 100, 28, 4},
        {"radius 27, pen 8: the step rounded from extended precision", 160, 100, 27, 8},
        {"radius 75, pen 8: the offsets in double precision", 160, 100, 75, 8},
        {"radius 10, pen 12", 160, 100, 10, 12},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        PenDiameter = c.pen;
        // The colour is passed explicitly, so DrawCol1 plays no part here.
        Circler(c.cx, c.cy, c.r, Colour1);
        EXPECT_EQ(PaintedPixels(), PenCircle(c.cx, c.cy, c.r, c.pen)) << c.why;
    }
}

TEST_F(CircleTest, CirclerOfRadiusOneStampsTheEightNeighbours) {
    // With r 1 a point can keep the centre's column only when |sin| < 0.5, and then |cos| > 0.866
    // moves it off the centre's row. No angle hits (60, 50), so only the eight neighbours appear.
    Circler(60, 50, 1, Colour1);
    EXPECT_EQ(PaintedPixels(),
              (Pixels{{59, 49}, {59, 50}, {59, 51}, {60, 49}, {60, 51}, {61, 49}, {61, 50}, {61, 51}}));
}

TEST_F(CircleTest, RouteFollowsDitherPenAndClashMode) {
    // The radius comes from the release point. (4, 4) is √32 ≈ 5.66, cut to 5; (7, 4) is √65 ≈
    // 8.06, giving 8; (6, -1) gives 6. The cases show the canvas route whenever clash mode is Off
    // or Test and dither draws nothing different. Filled circles stay on the canvas even with pen
    // 12, but an outline with pen 8 uses the pen.
    struct Case {
        const char *what;
        int fill, pen, dither;
        unsigned char colour2;
        ClashMode clash;
        int dx, dy; // the release point from the centre (60, 50)
        Pixels expected;
    };
    // The reference for the canvas route: the Allegro primitive itself, drawn at the test's centre
    // (60, 50).
    const auto canvasCircle = [](int r) {
        return DrawnByAllegro([r](BITMAP *b) { circle(b, 60, 50, r, 1); });
    };
    const auto canvasDisc = [](int r) {
        return DrawnByAllegro([r](BITMAP *b) { circlefill(b, 60, 50, r, 1); });
    };
    const Case cases[] = {
        {"outline, pen 4: canvas", 0, 4, 0, Colour2, ClashMode::Off, 7, 0, canvasCircle(7)},
        {"outline, pen 8: pen even in clash mode 0", 0, 8, 0, Colour2, ClashMode::Off, 0, 6,
         PenCircle(60, 50, 6, 8)},
        {"outline, clash mode 2; a radius of 5.66 is cut to 5", 0, 4, 0, Colour2, ClashMode::Deny, 4, 4,
         PenCircle(60, 50, 5, 4)},
        {"outline, effective dither", 0, 4, 1, Colour2, ClashMode::Test, -3, 4,
         Dithered(PenCircle(60, 50, 5, 4), 1)},
        {"outline, dither with equal colours: canvas", 0, 4, 1, Colour1, ClashMode::Off, -5, 0,
         canvasCircle(5)},
        {"filled, pen 12 in clash mode 1: canvas", 1, 12, 0, Colour2, ClashMode::Test, 6, -1, canvasDisc(6)},
        {"filled, dither with equal colours: canvas", 1, 4, 2, Colour1, ClashMode::Off, 0, -6, canvasDisc(6)},
        {"filled, clash mode 4: rings 0 to 5", 1, 4, 0, Colour2, ClashMode::Set, 6, 0, PenDisc(60, 50, 6, 4)},
        {"filled, pen 8: rings 0, 2, 4, 6 (no step 1 as for rectangles)", 1, 8, 0, Colour2, ClashMode::Deny,
         7, 4, PenDisc(60, 50, 8, 8)},
        {"filled, pen 12: rings 0, 3, 6", 1, 12, 0, Colour2, ClashMode::Reuse, 0, 8, PenDisc(60, 50, 8, 12)},
        {"filled, effective dither", 1, 4, 1, Colour2, ClashMode::Off, 6, 0,
         Dithered(PenDisc(60, 50, 6, 4), 1)},
    };
    // CircFill, PenDiameter, DitherMode, DrawCol2 and ClashTestMode are all reassigned per case,
    // so the order of the cases does not matter.
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        CircFill = c.fill;
        PenDiameter = c.pen;
        DitherMode = c.dither;
        DrawCol2 = c.colour2;
        ClashTestMode = c.clash;
        Drag(60, 50, 60 + c.dx, 50 + c.dy);
        CircleDraw();
        EXPECT_EQ(PixelsOf(Colour1), c.expected) << c.what;
        EXPECT_EQ(PaintedPixels(), c.expected) << c.what;
    }
}

TEST_F(CircleTest, RadiusZeroOnThePenRoute) {
    // All three cases use Deny clash mode so that they take the pen route. A drag that ends where
    // it began gives radius 0.
    struct Case {
        const char *what;
        int fill, pen;
        Pixels expected;
    };
    const Case cases[] = {
        {"outline, pen 4: the centre", 0, 4, {{60, 50}}},
        {"outline, pen 8: one plus", 0, 8, Stamped({{60, 50}}, 8)},
        {"filled: nothing", 1, 4, {}},
    };
    ClashTestMode = ClashMode::Deny;
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        // Captured per case because each commit advances the pointer. The cast in the check below
        // lets the pointer wrap from 255 to 0 the way an unsigned char does.
        const unsigned char before = UndoPointer;
        CircFill = c.fill;
        PenDiameter = c.pen;
        Drag(60, 50, 60, 50);
        CircleDraw();
        EXPECT_EQ(PaintedPixels(), c.expected) << c.what;
        // Even the filled case, which paints nothing, still records one undo step.
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(before + 1)) << c.what;
    }
}

TEST_F(ShapeTest, EveryShapeIsOneUndoStep) {
    // Each case pairs a route setting with a commit that surely changes the picture; Undoer must
    // then bring back the exact picture and pointer.
    struct Case {
        const char *what;
        ClashMode clash;
        int pen;
        std::function<void()> commit;
    };
    const auto rect = [](int fill) {
        return [fill] {
            RectFill = fill;
            // A box from (10, 10) to (20, 16); the circle below has radius 6, and the fill seeds
            // at (50, 50) on a nearly blank picture.
            Drag(10, 10, 20, 16);
            RectDraw();
        };
    };
    const auto circle = [](int fill) {
        return [fill] {
            CircFill = fill;
            Drag(40, 40, 46, 40);
            CircleDraw();
        };
    };
    const auto fill = [] {
        Press(Left, 50, 50);
        Filler();
    };
    const Case cases[] = {
        {"rectangle outline", ClashMode::Off, 8, rect(0)},
        {"filled rectangle, canvas", ClashMode::Off, 4, rect(1)},
        {"filled rectangle, pen", ClashMode::Deny, 4, rect(1)},
        {"circle outline, canvas", ClashMode::Off, 4, circle(0)},
        {"circle outline, pen", ClashMode::Off, 8, circle(0)},
        {"filled circle, canvas", ClashMode::Test, 4, circle(1)},
        {"filled circle, pen", ClashMode::Set, 4, circle(1)},
        {"flood fill", ClashMode::Off, 4, fill},
        {"flood fill, clash mode 4", ClashMode::Set, 4, fill},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        // A pixel of colour 7 away from every shape, which the commit and the undo must both leave
        // as it is.
        BmpPixel(200, 150) = 7;
        ClashTestMode = c.clash;
        PenDiameter = c.pen;
        // VisiblePicture is compared as a whole, so any pixel changed outside the shape fails the
        // check.
        const Picture before = VisiblePicture();
        const unsigned char pointer = UndoPointer;
        c.commit();
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(pointer + 1)) << c.what;
        EXPECT_NE(VisiblePicture(), before) << c.what;
        Undoer();
        EXPECT_EQ(UndoPointer, pointer) << c.what;
        EXPECT_EQ(VisiblePicture(), before) << c.what;
    }
}

TEST_F(ShapeTest, CanvasRouteWorksAtTrueSizeAndKeepsThePreviewZoom) {
    // The canvas route draws at magnification 1 on its own, yet must leave PreviewZoom at 3 and
    // change no pixel but its shape.
    struct Case {
        const char *what;
        std::function<void()> commit;
        Pixels expected;
    };
    const Case cases[] = {
        {"filled rectangle",
         [] {
             RectFill = 1;
             Drag(10, 10, 13, 12);
             RectDraw();
         },
         Box(10, 10, 13, 12)},
        {"circle outline",
         [] {
             Drag(60, 50, 63, 50);
             CircleDraw();
         },
         DrawnByAllegro([](BITMAP *b) { circle(b, 60, 50, 3, 1); })},
        {"flood fill inside a box",
         [] {
             Press(Left, 11, 11);
             Filler();
         },
         Box(11, 11, 12, 12)},
    };
    ActChar = 500; // a magnified preview would show the middle of the picture
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        // A wall of colour 3 around (11, 11) to (12, 12), so the fill seeded at (11, 11) covers
        // only those four pixels. The filled rectangle paints over part of the wall, which is why
        // only Colour1 and the two marker pixels are checked.
        for (const auto &p : Edge(10, 10, 13, 13)) BmpPixel(p.first, p.second) = 3;
        BmpPixel(200, 150) = 7;
        // Two marker pixels in two distinct colours, one of them in the middle of the picture
        // where ActChar points.
        BmpPixel(160, 100) = 9;
        PreviewZoom = 3;
        c.commit();
        EXPECT_EQ(PreviewZoom, 3) << c.what;
        EXPECT_EQ(PixelsOf(Colour1), c.expected) << c.what;
        EXPECT_EQ(PixelsOf(7), (Pixels{{200, 150}})) << c.what;
        EXPECT_EQ(PixelsOf(9), (Pixels{{160, 100}})) << c.what;
    }
}

TEST_F(ShapeTest, CanvasRouteRewritesTheWholePictureFromItsScreenColours) {
    // twinAfter is the colour expected at (200, 150) after the commit.
    struct Case {
        const char *what;
        ClashMode clash;
        unsigned char twinAfter;
    };
    const Case cases[] = {
        {"canvas: colour 12 shows as colour 7 and becomes it", ClashMode::Off, 7},
        {"pen: only the shape's pixels change", ClashMode::Deny, 12},
    };
    RectFill = 1;
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        // Indexes 12 and 7 now show the same screen colour. The canvas route rewrites every pixel
        // from its screen colour, so the pixel of 12 comes back as the index that colour is read
        // back as, 7; the pen route leaves it at 12.
        C64Palette[12] = C64Palette[7];
        BmpPixel(200, 150) = 12;
        ClashTestMode = c.clash;
        Drag(10, 10, 13, 12);
        RectDraw();
        EXPECT_EQ(BmpPixel(200, 150), c.twinAfter) << c.what;
        EXPECT_EQ(PixelsOf(Colour1), Box(10, 10, 13, 12)) << c.what;
    }
}

// A box of colour 3 from (2, 2) to (5, 5) around four pixels of colour 0, all within cell 0.
void WallOfColour3() {
    // The wall is 12 pixels, and it leaves exactly Box(3, 3, 4, 4) inside.
    for (const auto &p : Edge(2, 2, 5, 5)) BmpPixel(p.first, p.second) = 3;
}

TEST_F(FillTest, FillsTheRegionOfTheSeedsColourOnly) {
    // The seed's colour decides the region. From inside, only the four pixels of colour 0 change.
    // From outside, everything of colour 0 except those four changes. On the wall, only the 12
    // pixels of colour 3 change.
    struct Case {
        const char *what;
        int x, y;
        unsigned char inside, wall, outside; // colours after the fill
    };
    const Case cases[] = {
        {"inside the box", 3, 4, Colour1, 3, Background},
        {"outside the box", 100, 100, Background, 3, Colour1},
        {"on the box", 5, 2, Background, Colour1, Background},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        WallOfColour3();
        Press(Left, c.x, c.y);
        Filler();
        const Pixels inside = Box(3, 3, 4, 4), wall = Edge(2, 2, 5, 5);
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) {
                const unsigned char expected = inside.count({x, y}) ? c.inside
                                               : wall.count({x, y}) ? c.wall
                                                                    : c.outside;
                // ASSERT ends the test at the first wrong pixel instead of reporting thousands of
                // them.
                ASSERT_EQ(BmpPixel(x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(FillTest, HeldButtonFillsOnce) {
    // The first press fills inside the box and records one undo step.
    WallOfColour3();
    Press(Left, 3, 3);
    Filler();
    const Picture filled = VisiblePicture();
    const unsigned char pointer = UndoPointer;
    EXPECT_EQ(PixelsOf(Colour1), Box(3, 3, 4, 4));

    MButtBuf = Left; // the next tick of the same press, now outside the box
    DrawCol1 = 6;
    // mouse_b still holds Left from Press, and with MButtBuf set the fill must ignore the new
    // position and the new colour 6.
    PointAt(100, 100);
    Filler();
    EXPECT_EQ(VisiblePicture(), filled);
    EXPECT_EQ(UndoPointer, pointer);

    MButtBuf = 0; // released and pressed again
    // With MButtBuf cleared, the same pointer reading is a fresh press, so the fill runs at (100,
    // 100) in colour 6 and records exactly one more undo step.
    Filler();
    EXPECT_EQ(BmpPixel(100, 100), 6);
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(pointer + 1));
}

// The tick's own reading of the buttons chooses: the control panel's record of them may still be old.
TEST_F(FillTest, ColourFollowsTheButtonTheTickSaw) {
    // rbutt is the panel's record in RButt; buttons is the tick's reading in mouse_b. Only buttons
    // decides the colour, and the left button wins when both are down.
    struct Case {
        const char *what;
        int rbutt, buttons;
        unsigned char colour;
    };
    const Case cases[] = {
        {"left button", 0, Left, Colour1},
        {"right button", 0, Right, Colour2},
        {"right button, the panel saw it too", 1, Right, Colour2},
        {"left and right: the left acts", 1, Left | Right, Colour1},
        {"left button, the panel still saw the right one", 1, Left, Colour1},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        WallOfColour3();
        RButt = c.rbutt;
        Press(c.buttons, 3, 3);
        Filler();
        EXPECT_EQ(PixelsOf(c.colour), Box(3, 3, 4, 4)) << c.what;
    }
}

TEST_F(FillTest, ClashModeDecidesHowTheFillComesBack) {
    struct Case {
        const char *what;
        ClashMode clash;
        Pixels unfilled; // the pixels of colour 0 that keep it
    };
    // leftOfWall cannot be reached from the seed at (100, 100). Columns 5 to 7 share cell column 0
    // with the wall, so that cell already holds colours 0 and 3 before the fill.
    const Pixels leftOfWall = Box(0, 0, 3, 199), wallCells = Box(5, 0, 7, 199);
    Pixels leftOfWallAndWallCells = leftOfWall;
    leftOfWallAndWallCells.insert(wallCells.begin(), wallCells.end());
    // With Deny and Reuse the cell keeps 0 beside the wall, so columns 5 to 7 stay unfilled. With
    // Set, colour 5 replaces 0 throughout the cell, including left of the wall, so no pixel of
    // colour 0 remains.
    const Case cases[] = {
        {"OFF: the filled region as it is", ClashMode::Off, leftOfWall},
        {"TEST: the filled region as it is", ClashMode::Test, leftOfWall},
        {"DENY: the cells beside the wall refuse a third colour", ClashMode::Deny, leftOfWallAndWallCells},
        {"REUSE: the cells beside the wall keep their lower colour, 0", ClashMode::Reuse,
         leftOfWallAndWallCells},
        {"SET: the fill colour takes the place of colour 0 in the cells beside the wall", ClashMode::Set, {}},
    };
    const Pixels wall = Box(4, 0, 4, 199); // splits the picture, and cell column 0 into colours 0 and 3
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), Background);
        for (const auto &p : wall) BmpPixel(p.first, p.second) = 3;
        ClashTestMode = c.clash;
        Press(Left, 100, 100);
        Filler();
        EXPECT_EQ(PixelsOf(Background), c.unfilled) << c.what;
        EXPECT_EQ(PixelsOf(3), wall) << c.what;
        // Everything not wall and not left unfilled must be Colour1, so this count together with
        // the two checks above accounts for every pixel.
        EXPECT_EQ(PixelsOf(Colour1).size(),
                  static_cast<size_t>(FieldSizeX * FieldSizeY) - wall.size() - c.unfilled.size())
            << c.what;
    }
}

// Multicolour, B 7: a box of wide pixels (3, 0) on the inside edge of cells 20..23 of rows 5 and 6 holds wide
// pixels of colour 0, pairs (0, 12) among them, and pairs (12, 0); elsewhere a pair (12, 3) and pairs (1, 0).
// A pair shows its left pixel's colour, so the fill spreads over the wide pixels of colour 0 inside the box.
void UnequalPairsAroundABox() {
    // x steps by 2, so every write names the left or right pixel of a wide pair. The wall sets
    // only the left pixel, giving pairs (3, 0). At x 164, for example, 164 % 8 == 4 sets (165, y)
    // to 12, a pair (0, 12). At x 166 on even rows the left pixel becomes 12, a pair (12, 0).
    std::fill(std::begin(BmpData), std::end(BmpData), Background);
    for (int x = 160; x < 192; x += 2)
        for (int y = 40; y < 56; y++) {
            const bool wall = x == 160 || x == 190 || y == 40 || y == 55;
            if (wall) BmpPixel(x, y) = 3;
            if (!wall && x % 8 == 4) BmpPixel(x + 1, y) = 12;           // the pairs (0, 12)
            if (!wall && x % 8 == 6 && y % 2 == 0) BmpPixel(x, y) = 12; // the pairs (12, 0)
        }
    // Outside the box: the pair at 110 and 111 is (12, 3), and the pairs at 60 to 66 on row 100
    // are (1, 0).
    BmpPixel(110, 50) = 12;
    BmpPixel(111, 50) = 3;
    for (int x = 60; x < 68; x += 2) BmpPixel(x, 100) = 1;
}

TEST_F(ShapeTest, MulticolourShapesAndFillChangeOnlyTheWidePixelsTheyDraw) {
    struct Case {
        const char *what;
        ClashMode clash;
        std::function<void()> commit;
        std::function<bool(int, int)> drawn; // the wide pixels with left pixel (x, y) that take colour 5
    };
    const auto insideOfColour0 = [](int x, int y) {
        // Called before the commit, while building the expected picture, so it reads the left
        // pixel's colour before the fill, strictly inside the wall.
        return x > 160 && x < 190 && y > 40 && y < 55 && BmpPixel(x, y) == Background;
    };
    const auto fill = [] {
        Press(Left, 171, 45);
        Filler();
    };
    const auto rectangle = [] { // from an odd column to an even one: every wide pixel it touches
        RectFill = 1;
        Drag(41, 10, 50, 20);
        RectDraw();
    };
    // Because the drag starts at odd column 41, the wide pixel whose left half is 40 is touched,
    // so the test expects left pixels 40 to 50 on rows 10 to 20.
    const auto inRectangle = [](int x, int y) { return x >= 40 && x <= 50 && y >= 10 && y <= 20; };
    const Case cases[] = {
        {"fill, OFF", ClashMode::Off, fill, insideOfColour0},
        {"fill, TEST", ClashMode::Test, fill, insideOfColour0},
        {"fill, SET", ClashMode::Set, fill, insideOfColour0},
        {"filled rectangle, OFF", ClashMode::Off, rectangle, inRectangle},
    };
    for (const Case &c : cases) {
        UnequalPairsAroundABox();
        // The pixels are written before the switch to multicolour, and only then are BackgroundCol
        // and the clash mode set.
        SetPictureMode(PictureMode::Multicolour);
        BackgroundCol = 7;
        ClashTestMode = c.clash;
        BmpPixel(44, 12) = Colour1; // a pair (5, 0) in the rectangle: both its pixels take colour 5
        // VisiblePicture is stored column by column: index x × FieldSizeY + y, as the loops below
        // use it.
        Picture expected = VisiblePicture();
        // Only left pixels are tested; a drawn wide pixel sets both its halves to Colour1, so a
        // pair such as (0, 12) must end fully coloured.
        for (int x = 0; x < FieldSizeX; x += 2)
            for (int y = 0; y < FieldSizeY; y++)
                if (c.drawn(x, y))
                    expected[x * FieldSizeY + y] = expected[(x + 1) * FieldSizeY + y] = Colour1;
        c.commit();
        const Picture after = VisiblePicture();
        // Every pixel of the picture is compared, so a change to any pair the shape or fill did
        // not draw fails at its own coordinates.
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++)
                ASSERT_EQ(after[x * FieldSizeY + y], expected[x * FieldSizeY + y])
                    << c.what << " at " << x << "," << y;
    }
}
} // namespace
