#include "Headless.h"
#include "KeptValue.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "display/Underlay.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// The built-in colours, written out here so that a changed table cannot hide a changed rendering.
const std::array<int, 16> BuiltInPalette = {0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43,
                                            0x352879, 0xB8C76F, 0x6F4F25, 0x433900, 0x9A6759, 0x444444,
                                            0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595};
constexpr int Grey = 0x6C6C6C;     // colour 12, the empty picture
constexpr int Red = 0x68372B;      // colour 2
constexpr int Outline = 0x804020;  // outline of a marked clash
constexpr int CellLine = 0xC0C0C0; // start value of the cell-boundary lines
constexpr int PixelLine = 0x202020;

// Puts a global back to its value when the test is over.
template <typename T> struct Keep {
    T &ref;
    decltype(KeptValue(ref)) value;
    explicit Keep(T &r) : ref(r), value(KeptValue(r)) {}
    ~Keep() { ref = value; }
};

// Every pixel of the rectangle (x1, y1)..(x2, y2), both corners included, has the colour.
::testing::AssertionResult RectIs(BITMAP *bitmap, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (PixelAt(bitmap, x, y) != colour)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x" << std::hex
                                                     << PixelAt(bitmap, x, y) << ", expected 0x" << colour;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PixelIs(BITMAP *bitmap, int x, int y, int colour) {
    return RectIs(bitmap, x, y, x, y, colour);
}

class EditView : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(4); // 1280 x 800 view, emulation up to magnification 8
        std::copy(C64Palette, C64Palette + 16, savedPalette.begin());
        std::copy(BuiltInPalette.begin(), BuiltInPalette.end(), C64Palette);
        MagnifyFactor = 4;
        GridInPosX = GridInPosY = 0;
        GridMode = 1;
        Grid_treshold = 4;
        EnableBriGrid = 1;
        GridCol = PixelLine;
        ChrRangeCol = CellLine;
        Brightness = 128;
        CRTmode = 0;
        PALblur = 180;
        BlinkOn = 0;
        BlinkStrength = 60;
        Displaying = 0;
        SetPictureMode(PictureMode::Hires);
        ClashTestMode = ClashMode::Off;
        FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
        DrawCol2 = 12;
        InitBmp();
    }
    void TearDown() override {
        std::copy(savedPalette.begin(), savedPalette.end(), C64Palette);
        Displaying = 0;
        std::fill(std::begin(ClashCnt), std::end(ClashCnt), 0);
    }

    // Redraws with magnification m and the view's top-left picture pixel (x, y).
    static void Draw(int m, int x = 0, int y = 0) {
        MagnifyFactor = m;
        GridInPosX = x;
        GridInPosY = y;
        GridDrawer(GridCol);
    }

    std::array<int, 16> savedPalette{};
    Keep<int> keepMagnify{MagnifyFactor}, keepInX{GridInPosX}, keepInY{GridInPosY}, keepGridMode{GridMode};
    Keep<int> keepBriGrid{EnableBriGrid}, keepBrightness{Brightness}, keepCRT{CRTmode}, keepBlur{PALblur};
    Keep<int> keepBlink{BlinkOn};
    Keep<ClashMode> keepClashMode{ClashTestMode};
    Keep<PictureMode> keepMode{Mode};
    Keep<std::atomic<unsigned char>> keepCol2{DrawCol2};
    Keep<unsigned char> keepBorder{BorderCol};
    Keep<unsigned char> keepBorderWidth{BorderColWidth}, keepFli1{FLIbugCol1}, keepFli2{FLIbugCol2};
    Keep<unsigned char> keepFli3{FLIbugCol3};
};
} // namespace

TEST_F(EditView, PixelsAndGridLinesAroundTheThreshold) {
    struct Case {
        int m, gridMode, enableBri;
        float factor;
        bool pixelLines;
        int red, grey; // colours 2 and 12 as shown
    };
    const Case cases[] = {
        {4, 1, 1, 1.0f, false, Red, Grey},          // at the threshold: cells only, no compensation
        {5, 1, 1, 1.25f, true, 0x824435, 0x878787}, // above it: every pixel, brightened by 5 / 4
        {5, 1, 0, 1.0f, true, Red, Grey},           // compensation switched off
        {5, 2, 1, 1.0f, false, Red, Grey},          // cell lines only, at every zoom
        {4, 2, 1, 1.0f, false, Red, Grey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "magnification " << c.m << ", grid mode " << c.gridMode);
        GridMode = c.gridMode;
        EnableBriGrid = c.enableBri;
        BmpPixel(1, 1) = 2;
        clear_to_color(screen, 0x123456);
        Draw(c.m);
        const int m = c.m;
        EXPECT_EQ(GridBrightness, c.factor);
        // pixel (1, 1): its first row and column carry the pixel grid when there is one
        EXPECT_TRUE(RectIs(DrawGrid, m + 1, m + 1, 2 * m - 1, 2 * m - 1, c.red));
        EXPECT_TRUE(RectIs(DrawGrid, m, m + 1, m, 2 * m - 1, c.pixelLines ? PixelLine : c.red));
        EXPECT_TRUE(RectIs(DrawGrid, m + 1, m, 2 * m - 1, m, c.pixelLines ? PixelLine : c.red));
        EXPECT_TRUE(RectIs(DrawGrid, 2 * m + 1, m + 1, 3 * m - 1, 2 * m - 1, c.grey));
        EXPECT_TRUE(PixelIs(DrawGrid, 2 * m, m + 1, c.pixelLines ? PixelLine : c.grey));
        // cell boundaries every 8 pixels
        EXPECT_TRUE(RectIs(DrawGrid, 0, 0, 0, 8 * m, CellLine));
        EXPECT_TRUE(RectIs(DrawGrid, 8 * m, 1, 8 * m, 8 * m, CellLine));
        EXPECT_TRUE(RectIs(DrawGrid, m + 1, 8 * m, 2 * m - 1, 8 * m, CellLine));
        EXPECT_TRUE(PixelIs(DrawGrid, m, 8 * m, c.pixelLines ? PixelLine : CellLine)); // columns go on top
        // the view is copied to the screen at its place, and nothing beside it
        const int points[][2] = {{0, 0}, {m + 1, m + 1}, {GridSizeX - 1, GridSizeY - 1}};
        for (const auto &p : points)
            EXPECT_TRUE(PixelIs(screen, GridPosX + p[0], GridPosY + p[1], PixelAt(DrawGrid, p[0], p[1])));
        EXPECT_TRUE(PixelIs(screen, GridPosX - 1, GridPosY, 0x123456));
        EXPECT_TRUE(PixelIs(screen, GridPosX + GridSizeX, GridPosY, 0x123456));
        EXPECT_TRUE(PixelIs(screen, GridPosX, GridPosY + GridSizeY, 0x123456));
    }
}

// Multicolour: a pair (2, 12) is one red wide pixel, with no pixel line between its halves, at 16 and 32.
TEST_F(EditView, MulticolourShowsEachWidePixelInItsLeftColourWithoutALineInside) {
    SetPictureMode(PictureMode::Multicolour);
    BmpPixel(2, 1) = 2;
    for (int m : {16, 32}) {
        SCOPED_TRACE(::testing::Message() << "magnification " << m);
        Draw(m);
        const int red = PixelAt(DrawGrid, 2 * m + m / 2, m + m / 2);
        EXPECT_NE(red, PixelAt(DrawGrid, 4 * m + m / 2, m + m / 2)) << "the grey beside it";
        EXPECT_TRUE(RectIs(DrawGrid, 3 * m, m + 1, 4 * m - 1, 2 * m - 1, red)) << "the right half, no line";
        EXPECT_TRUE(RectIs(DrawGrid, 2 * m, m + 1, 2 * m, 2 * m - 1, PixelLine)) << "the wide pixel's edge";
        EXPECT_TRUE(RectIs(DrawGrid, 4 * m, m + 1, 4 * m, 2 * m - 1, PixelLine)) << "the next one's";
        EXPECT_TRUE(RectIs(DrawGrid, 8 * m, 1, 8 * m, 8 * m, CellLine));
    }
}

TEST_F(EditView, AfliCellLinesAreDimmedAndBlackOverTheStrip) {
    struct Case {
        int inX, x, y, colour;
    };
    const Case cases[] = {
        // the view at the left edge: the strip's lines are black up to and including x = 96
        {0, 0, 5, 0},
        {0, 32, 5, 0},
        {0, 64, 5, 0},
        {0, 96, 5, CellLine},
        {0, 128, 5, CellLine},
        {0, 50, 0, 0},
        {0, 95, 32, 0},
        {0, 96, 0, CellLine},
        {0, 97, 32, 0x909090},
        {0, 500, 32, 0x909090},
        // two strip columns of cells left in the view
        {16, 0, 5, 0},
        {16, 20, 0, 0},
        {16, 32, 5, CellLine},
        {16, 33, 0, 0x909090},
        // one strip column left: its line is blacked out up to the cell line at x = 4
        {23, 2, 0, 0},
        {23, 4, 5, CellLine},
        {23, 6, 0, 0x909090},
        // the strip scrolled out of the view
        {24, 0, 5, CellLine},
        {24, 10, 0, 0x909090},
    };
    SetPictureMode(PictureMode::AFLI);
    for (const Case &c : cases) {
        Draw(4, c.inX);
        EXPECT_TRUE(PixelIs(DrawGrid, c.x, c.y, c.colour)) << "view from column " << c.inX;
    }
}

TEST_F(EditView, FliStripShowsItsColoursOnlyInThePlainRendering) {
    SetPictureMode(PictureMode::AFLI);
    FLIbugCol1 = 2;
    FLIbugCol2 = 5;
    FLIbugCol3 = 6;
    GridMode = 0;
    InitBmp(); // the strip holds 15
    for (int x = 0; x < 32; x++) BmpPixel(x, 1) = 3;
    struct Case {
        int x, y, plain;
    };
    const Case cases[] = {
        {5, 1, Red},      {12, 1, 0x588D43}, {20, 1, 0x352879},
        {5, 3, 0x959595}, {24, 1, 0x70A4B2}, {23, 1, 0x352879},
    };
    Draw(4);
    for (const Case &c : cases)
        EXPECT_TRUE(RectIs(DrawGrid, 4 * c.x, 4 * c.y, 4 * c.x + 3, 4 * c.y + 3, c.plain)) << "x " << c.x;

    // colour 3 between neighbours of colour 3: mixed with itself, the lower scan line halved
    CRTmode = 2;
    Draw(4);
    for (int x : {12, 20}) {
        EXPECT_TRUE(RectIs(DrawGrid, 4 * x, 4, 4 * x + 3, 6, 0x70A4B1)) << "x " << x;
        EXPECT_TRUE(RectIs(DrawGrid, 4 * x, 7, 4 * x + 3, 7, 0x385258)) << "x " << x;
    }
}

TEST_F(EditView, MarkedClashColoursAndOutline) {
    struct Case {
        int blink, gridMode, fill;
        bool outlined;
    };
    const Case cases[] = {
        {1, 1, 0x87C3C3, true},  // white brightened past 254 is darkened: 255 - 120, 255 - 60
        {0, 1, 0xFFFFFF, false}, // outside the blink phase: the normal colour
        {0, 0, 0xFFFFFF, true},  // without a grid the outline always shows
        {1, 0, 0x87C3C3, true},  {0, 2, 0xFFFFFF, false},
    };
    ClashTestMode = ClashMode::Test;
    for (int x = 8; x < 16; x++)
        for (int y = 0; y < 8; y++) BmpPixel(x, y) = 1; // cell 1 white
    ClashCnt[1 * 8] = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "blink " << c.blink << ", grid mode " << c.gridMode);
        BlinkOn = c.blink;
        GridMode = c.gridMode;
        Draw(4);
        const int edge = c.outlined ? Outline : c.fill;
        // pixel (9, 1) at (36, 4)
        EXPECT_TRUE(RectIs(DrawGrid, 37, 5, 39, 7, c.fill));
        EXPECT_TRUE(RectIs(DrawGrid, 36, 4, 39, 4, edge));
        EXPECT_TRUE(RectIs(DrawGrid, 36, 4, 36, 7, edge));
        EXPECT_TRUE(RectIs(DrawGrid, 40, 4, 40, 7, edge)); // the next marked pixel's left edge
        // right and bottom edges of the cell lie under the unmarked neighbours (or the cell lines)
        const int after = c.gridMode ? CellLine : Grey;
        EXPECT_TRUE(RectIs(DrawGrid, 64, 1, 64, 31, after));
        EXPECT_TRUE(RectIs(DrawGrid, 33, 32, 63, 32, after));
        EXPECT_TRUE(RectIs(DrawGrid, 65, 5, 67, 7, Grey));
    }
}

TEST_F(EditView, AfliMarksOnlyTheCrowdedSlice) {
    SetPictureMode(PictureMode::AFLI);
    ClashTestMode = ClashMode::Test;
    BlinkOn = 1;
    GridMode = 0;
    for (int x = 32; x < 40; x++)
        for (int y = 0; y < 8; y++) BmpPixel(x, y) = 1; // cell 4 white, right of the FLI strip
    ClashCnt[4 * 8 + 3] = 3;                            // its row 3 holds a third colour
    Draw(4);
    EXPECT_TRUE(RectIs(DrawGrid, 128, 12, 159, 12, Outline));
    EXPECT_TRUE(RectIs(DrawGrid, 128, 12, 128, 15, Outline));
    EXPECT_TRUE(RectIs(DrawGrid, 132, 12, 132, 15, Outline));
    EXPECT_TRUE(RectIs(DrawGrid, 133, 13, 135, 15, 0x87C3C3));
    EXPECT_TRUE(RectIs(DrawGrid, 128, 11, 159, 11, 0xFFFFFF)); // row 2 unmarked
    EXPECT_TRUE(RectIs(DrawGrid, 128, 16, 159, 16, 0xFFFFFF)); // bottom edge overdrawn by row 4
    EXPECT_TRUE(RectIs(DrawGrid, 160, 12, 160, 15, Grey));     // right edge overdrawn by pixel (40, 3)
}

TEST_F(EditView, OnlyTestModeMarksClashes) {
    std::fill(std::begin(ClashCnt), std::end(ClashCnt), 3);
    BlinkOn = 1;
    for (ClashMode mode : {ClashMode::Off, ClashMode::Deny, ClashMode::Reuse, ClashMode::Set}) {
        ClashTestMode = mode;
        Draw(4);
        EXPECT_TRUE(RectIs(DrawGrid, 36, 4, 39, 7, Grey)) << "clash mode " << mode;
    }
    ClashTestMode = ClashMode::Test;
    Draw(4);
    EXPECT_TRUE(RectIs(DrawGrid, 37, 5, 39, 7, 0xE4A8A8)); // 108 + 120, 108 + 60, 108 + 60
}

TEST_F(EditView, MarginPixelsAreNeverMarked) {
    // every count says "clash", even the ones past the picture's cells
    std::fill(std::begin(ClashCnt), std::end(ClashCnt), 3);
    ClashTestMode = ClashMode::Test;
    BlinkOn = 1;
    Draw(5, 100, 50); // columns 100..320, rows 50..200: the margin column and row are in view
    struct Case {
        int x, y, colour;
    };
    const Case cases[] = {
        {319, 199, 0x00C3C3}, // 108 x 1.25 = 135; red 135 + 120 passes 254: 135 - 150, limited to 0
        {320, 60, 0x000000},
        {150, 200, 0x000000},
        {320, 200, 0x000000},
    };
    for (const Case &c : cases) {
        const int x0 = (c.x - 100) * 5, y0 = (c.y - 50) * 5;
        EXPECT_TRUE(RectIs(DrawGrid, x0 + 1, y0 + 1, x0 + 4, y0 + 4, c.colour)) << c.x << ", " << c.y;
    }
}

TEST_F(EditView, ClashAndCompensationColours) {
    struct Case {
        float factor;
        int blink, in, clash, compensated;
    };
    const Case cases[] = {
        {1.0f, 1, 0xFFFFFF, 0x87C3C3, 0xFFFFFF}, {1.0f, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {1.0f, 1, 0x000000, 0x783C3C, 0x000000}, {1.0f, 1, 0x86C2C2, 0xFEFEFE, 0x86C2C2}, // exactly 254
        {1.0f, 1, 0x87C3C3, 0x0F8787, 0x87C3C3}, {1.25f, 1, Grey, 0x00C3C3, 0x878787},
        {1.25f, 0, Grey, 0x878787, 0x878787},    {1.25f, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {1.25f, 0, Red, 0x824435, 0x824435},     {1.25f, 1, 0x010203, 0x793E3F, 0x010203},
    };
    Keep<float> keepFactor{GridBrightness};
    for (const Case &c : cases) {
        GridBrightness = c.factor;
        BlinkOn = c.blink;
        EXPECT_EQ(ClashCol(c.in), c.clash)
            << std::hex << c.in << " blink " << c.blink << " factor " << c.factor;
        EXPECT_EQ(BrightComp(c.in), c.compensated) << std::hex << c.in << " factor " << c.factor;
    }
}

// The brightness fill is blended into every square's colour as it is drawn; the result must be the
// library's translucent fill over the finished squares, pixel for pixel, with the grid lines unblended.
TEST_F(EditView, BrightnessMatchesAllegrosTranslucentFillOverTheWholeView) {
    struct Case {
        int brightness, m, crt;
    };
    const Case cases[] = {{0, 4, 0}, {127, 4, 0}, {129, 4, 0}, {140, 8, 2}, {255, 4, 0}, {60, 6, 3}};
    Keep<int> keepCrt{CRTmode};
    for (int x = 0; x < 16; x++) BmpPixel(x, 3) = static_cast<unsigned char>(x);         // every colour once
    for (int x = 0; x < 3; x++) BmpPixel(40 + x, 0) = static_cast<unsigned char>(x + 1); // a clash
    DetectClashes();
    ClashTestMode = ClashMode::Test;
    BlinkOn = 1; // marked squares get outlines
    BITMAP *reference = create_bitmap(GridSizeX, GridSizeY);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "brightness " << c.brightness << " zoom " << c.m);
        CRTmode = c.crt;
        GridMode = 0; // lines first left out, then checked on their own below
        Brightness = 128;
        Draw(c.m);
        blit(DrawGrid, reference, 0, 0, 0, 0, GridSizeX, GridSizeY);
        const int plain = PixelAt(reference, 100, 100);
        Brightness = c.brightness;
        AllegroBrightnessFill(reference, GridSizeX, GridSizeY);
        Draw(c.m);
        int differing = 0;
        for (int y = 0; y < GridSizeY; y++)
            for (int x = 0; x < GridSizeX; x++)
                differing += PixelAt(DrawGrid, x, y) != PixelAt(reference, x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(PixelAt(DrawGrid, 100, 100) != plain, c.brightness != 127); // 127 is no fill, like 128
        GridMode = 2;
        Draw(c.m);
        EXPECT_TRUE(PixelIs(DrawGrid, 8 * c.m, 100, CellLine)); // grid lines go on top, unblended
    }
    destroy_bitmap(reference);
}

TEST_F(EditView, TelevisionMixAndHalf) {
    struct Case {
        int blur, a, b, mixed;
    };
    const Case cases[] = {
        {180, 0xFFFFFF, 0x000000, 0xA5A5A5}, // r = 90 / 256: each channel 255 x 166 / 256
        {180, 0x000000, 0xFFFFFF, 0x595959},
        {181, 0x000000, 0xFFFFFF, 0x595959}, // the blur is halved as an integer
        {180, 0x6C6C6C, 0xFFFFFF, 0xA09F9F}, // red mixed on the whole packed value: carries differ
        {180, 0x65C87B, 0x000000, 0x42814F}, // single precision rounds 4325375.76 up into red
        {255, 0x000000, 0xFFFFFF, 0x7E7E7E}, // r = 127 / 256
        {0, 0x123456, 0xABCDEF, 0x123456},
        {180, Red, 0xFFFFFF, 0x9D7D74},
    };
    for (const Case &c : cases) {
        PALblur = c.blur;
        EXPECT_EQ(MixCol(c.a, c.b), c.mixed)
            << std::hex << c.a << " " << c.b << " blur " << std::dec << c.blur;
    }
    const int halves[][2] = {
        {0xFFFFFF, 0x7F7F7F}, {0x01FF01, 0x007F00}, {Red, 0x341B15}, {0xA09F9F, 0x504F4F}};
    for (const auto &h : halves) EXPECT_EQ(HalfCol(h[0]), h[1]) << std::hex << h[0];
}

TEST_F(EditView, EmulatedSquareHasFourQuarters) {
    // row 1: white, red, blue; the red pixel mixes with white on its left and blue on its right
    BmpPixel(0, 1) = 1;
    BmpPixel(1, 1) = 2;
    BmpPixel(2, 1) = 6;
    C64Palette[0] = 0x102030; // a loaded palette: the black left of a row is still 0x000000
    GridMode = 0;
    struct Case {
        int m, crtMode, h, s;
    };
    const Case cases[] = {{4, 2, 2, 3}, {5, 3, 3, 4}, {6, 2, 3, 4}, {7, 3, 4, 5}, {8, 2, 4, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "magnification " << c.m);
        CRTmode = c.crtMode;
        Draw(c.m);
        const int m = c.m, h = c.h, s = c.s;
        // pixel (1, 1)
        EXPECT_TRUE(RectIs(DrawGrid, m, m, m + h - 1, m + s - 1, 0x9D7D74));
        EXPECT_TRUE(RectIs(DrawGrid, m + h, m, 2 * m - 1, m + s - 1, 0x563145));
        EXPECT_TRUE(RectIs(DrawGrid, m, m + s, m + h - 1, 2 * m - 1, 0x4E3E3A));
        EXPECT_TRUE(RectIs(DrawGrid, m + h, m + s, 2 * m - 1, 2 * m - 1, 0x2B1822));
        // pixel (0, 1): black stands left of every row
        EXPECT_TRUE(RectIs(DrawGrid, 0, m, h - 1, m + s - 1, 0xA5A5A5));
        EXPECT_TRUE(RectIs(DrawGrid, h, m, m - 1, m + s - 1, 0xCAB8B4));
        EXPECT_TRUE(RectIs(DrawGrid, 0, m + s, h - 1, 2 * m - 1, 0x525252));
    }
}

TEST_F(EditView, EmulationNeedsItsModeAndALowZoom) {
    BmpPixel(0, 1) = 1;
    BmpPixel(1, 1) = 2;
    GridMode = 0;
    struct Case {
        int crtMode, m;
        bool emulated;
    };
    const Case cases[] = {{0, 4, false}, {1, 4, false}, {2, 4, true}, {3, 4, true},
                          {2, 8, true},  {2, 9, false}, {3, 9, false}};
    for (const Case &c : cases) {
        CRTmode = c.crtMode;
        Draw(c.m);
        EXPECT_TRUE(PixelIs(DrawGrid, c.m, c.m, c.emulated ? 0x9D7D74 : Red))
            << "CRT mode " << c.crtMode << ", magnification " << c.m;
    }
}

TEST_F(EditView, EmulationCompensatesOnlyThePixelItself) {
    BmpPixel(0, 1) = 1;
    BmpPixel(1, 1) = 2;
    BmpPixel(2, 1) = 6;
    CRTmode = 2;
    Draw(5); // factor 1.25: red becomes 0x824435, its neighbours keep their colours
    EXPECT_TRUE(RectIs(DrawGrid, 6, 6, 7, 8, 0xAE857B));
    EXPECT_TRUE(RectIs(DrawGrid, 8, 6, 9, 8, 0x673A4C));
    EXPECT_TRUE(RectIs(DrawGrid, 6, 9, 7, 9, 0x57423D));
    EXPECT_TRUE(RectIs(DrawGrid, 8, 9, 9, 9, 0x331D26));
    EXPECT_TRUE(RectIs(DrawGrid, 5, 5, 9, 5, PixelLine));
}

TEST_F(EditView, EmulatedViewDrawsMarkedPixelsPlain) {
    ClashTestMode = ClashMode::Test;
    ClashCnt[0] = 3; // cell 0 marked
    GridMode = 2;    // no outline outside the blink phase
    CRTmode = 2;
    BmpPixel(7, 1) = 1;
    Draw(4);
    EXPECT_TRUE(RectIs(DrawGrid, 28, 4, 31, 7, 0xFFFFFF));
    // the next pixel still mixes with the marked pixel's colour
    EXPECT_TRUE(RectIs(DrawGrid, 33, 4, 33, 6, 0xA09F9F));
    EXPECT_TRUE(RectIs(DrawGrid, 34, 4, 35, 6, 0x6C6C6B));
    EXPECT_TRUE(RectIs(DrawGrid, 34, 7, 35, 7, 0x363635));
}

TEST_F(EditView, RedrawRequestedDuringARedrawIsDropped) {
    clear_to_color(DrawGrid, 0x123456);
    clear_to_color(screen, 0x654321);
    Displaying = 1;
    GridDrawer(GridCol);
    EXPECT_TRUE(RectIs(DrawGrid, 0, 0, 40, 40, 0x123456));
    EXPECT_TRUE(RectIs(screen, GridPosX, GridPosY, GridPosX + 40, GridPosY + 40, 0x654321));
    EXPECT_EQ(Displaying.load(), 1);
    Displaying = 0;
    GridDrawer(GridCol);
    EXPECT_TRUE(PixelIs(DrawGrid, 5, 5, Grey));
    EXPECT_TRUE(PixelIs(screen, GridPosX + 5, GridPosY + 5, Grey));
    EXPECT_EQ(Displaying.load(), 0);
}

// An underlay of one colour, w x h pixels.
static void UnderlayOf(int colour, int w, int h) {
    BITMAP *image = create_bitmap_ex(24, w, h);
    clear_to_color(image, colour);
    SetUnderlay(image);
    destroy_bitmap(image);
}

TEST_F(EditView, TheUnderlayIsBlendedOverThePixelsUnderTheGrid) {
    Keep<std::atomic<int>> keepOpacity{UnderlayOpacity};
    UnderlayOf(0xFF0000, 16, 16); // white beyond its edges
    struct Case {
        int opacity, shown; // grey under red, worked out by hand
    };
    const Case cases[] = {{0, Grey}, {1, 0x905151}, {2, 0xB53636}, {3, 0xDA1B1B}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "opacity " << c.opacity);
        UnderlayOpacity = c.opacity;
        Draw(4);
        EXPECT_TRUE(RectIs(DrawGrid, 5, 5, 7, 7, c.shown));     // pixel (1, 1)
        EXPECT_TRUE(RectIs(DrawGrid, 32, 1, 32, 31, CellLine)); // the grid lies over it
        EXPECT_TRUE(
            RectIs(DrawGrid, 81, 5, 83, 7, UnderlayBlend(Grey, 0xFFFFFF, c.opacity))); // pixel (20, 1)
    }
    PrevDrawer();
    EXPECT_EQ(PixelAt(Preview, 1, 1), Grey) << "the preview never shows the underlay";
    Draw(32, 300, 0); // column 320 of the margin, at (640, 0), has no underlay
    BITMAP *plain = create_bitmap(GridSizeX, GridSizeY);
    blit(DrawGrid, plain, 0, 0, 0, 0, GridSizeX, GridSizeY);
    UnderlayOpacity = 0;
    Draw(32, 300, 0);
    EXPECT_TRUE(RectIs(DrawGrid, 641, 1, 671, 31, PixelAt(plain, 650, 10)));
    destroy_bitmap(plain);
    SetUnderlay(nullptr);
    UnderlayOpacity = 2;
    Draw(4);
    EXPECT_TRUE(RectIs(DrawGrid, 5, 5, 7, 7, Grey)) << "without an underlay nothing is blended";
}

TEST_F(EditView, TheUnderlayCoversTelevisionQuartersAndSquaresBesideOutlines) {
    Keep<std::atomic<int>> keepOpacity{UnderlayOpacity};
    constexpr int Under = 0x2060A0;
    UnderlayOf(Under, FieldSizeX, FieldSizeY);
    BmpPixel(1, 1) = 2;
    BmpPixel(2, 1) = 6;
    for (int x = 8; x < 16; x++)
        for (int y = 0; y < 8; y++) BmpPixel(x, y) = 1; // cell 1 white, marked as a clash below
    ClashCnt[1 * 8] = 3;
    struct Case {
        const char *what;
        int crtMode;
        ClashMode clashMode;
        int blink, brightness;
        int x0, y0, x1, y1; // a square's inside in DrawGrid
    };
    const Case cases[] = {
        {"the four quarters of pixel (1, 1)", 2, ClashMode::Off, 0, 128, 4, 4, 7, 7},
        {"a marked pixel, (9, 1)", 0, ClashMode::Test, 1, 128, 37, 5, 39, 7},
        {"the pixel (16, 1) drawn again after the outline left of it", 0, ClashMode::Test, 1, 128, 65, 5, 67,
         7},
        {"the brightness slider's white fill over the underlay too", 0, ClashMode::Off, 0, 220, 4, 4, 7, 7},
        {"and its black fill", 2, ClashMode::Off, 0, 30, 4, 4, 7, 7},
    };
    BITMAP *plain = create_bitmap(GridSizeX, GridSizeY);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CRTmode = c.crtMode;
        ClashTestMode = c.clashMode;
        BlinkOn = c.blink;
        Brightness = c.brightness;
        UnderlayOpacity = 0;
        Draw(4);
        blit(DrawGrid, plain, 0, 0, 0, 0, GridSizeX, GridSizeY);
        UnderlayOpacity = 3;
        Draw(4);
        const int over = BrightnessShade(Under); // the fill covers the whole view, underlay and all
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++)
                EXPECT_EQ(PixelAt(DrawGrid, x, y), UnderlayBlend(PixelAt(plain, x, y), over, 3))
                    << "(" << x << ", " << y << ")";
    }
    EXPECT_NE(BrightnessShade(Under), Under) << "the fill changes the underlay's colour";
    Brightness = 128;
    CRTmode = 0;
    ClashTestMode = ClashMode::Test;
    BlinkOn = 1;
    Draw(4);
    EXPECT_TRUE(RectIs(DrawGrid, 36, 4, 39, 4, Outline)) << "the outline lies over the underlay";
    destroy_bitmap(plain);
    SetUnderlay(nullptr);
}

TEST_F(EditView, BorderFramesSurroundTheViewAndThePreview) {
    BorderCol = 2;
    for (int w : {4, 2}) {
        SCOPED_TRACE(::testing::Message() << "width " << w);
        BorderColWidth = static_cast<unsigned char>(w);
        clear_to_color(screen, 0x123456);
        BorderDrawer();
        const struct {
            int x, y, sizeX, sizeY;
        } frames[] = {{GridPosX, GridPosY, GridSizeX, GridSizeY}, {PreviewPosX, PreviewPosY, 320, 200}};
        for (const auto &f : frames) {
            EXPECT_TRUE(RectIs(screen, f.x - w, f.y - w, f.x + f.sizeX + w, f.y - 1, Red));
            EXPECT_TRUE(
                RectIs(screen, f.x - w, f.y + f.sizeY + 1, f.x + f.sizeX + w, f.y + f.sizeY + w, Red));
            EXPECT_TRUE(RectIs(screen, f.x - w, f.y, f.x - 1, f.y + f.sizeY, Red));
            EXPECT_TRUE(RectIs(screen, f.x + f.sizeX + 1, f.y, f.x + f.sizeX + w, f.y + f.sizeY, Red));
            EXPECT_TRUE(PixelIs(screen, f.x - w - 1, f.y, 0x123456));
            EXPECT_TRUE(PixelIs(screen, f.x, f.y - w - 1, 0x123456));
            EXPECT_TRUE(PixelIs(screen, f.x + f.sizeX + w + 1, f.y + f.sizeY + w, 0x123456));
            EXPECT_TRUE(PixelIs(screen, f.x + f.sizeX + w, f.y + f.sizeY + w + 1, 0x123456));
        }
        GridDrawer(GridCol); // the view covers the inside, the frame stays
        EXPECT_TRUE(PixelIs(screen, GridPosX - 1, GridPosY + 5, Red));
        EXPECT_TRUE(PixelIs(screen, GridPosX, GridPosY + 5, CellLine));
        EXPECT_TRUE(PixelIs(screen, GridPosX + GridSizeX, GridPosY + 5, Red));
    }
}

// FNV-1a over the bytes of a rectangle of a bitmap.
static std::uint32_t Checksum(BITMAP *bitmap, int x0, int y0, int w, int h) {
    std::uint32_t hash = 2166136261u;
    for (int y = y0; y < y0 + h; y++)
        for (int i = 3 * x0; i < 3 * (x0 + w); i++) hash = (hash ^ bitmap->line[y][i]) * 16777619u;
    return hash;
}

// Whole redraws over a clashing picture, every setting the redraw has a way of its own for, against the
// checksums of the drawings as they were recorded before the redraw was sped up. Both bitmaps start in a
// colour of their own, so the parts a redraw leaves alone count too.
TEST_F(EditView, WholeRedrawsDrawWhatTheyDrewBefore) {
    Keep<std::atomic<int>> keepOpacity{UnderlayOpacity};
    Keep<std::atomic<bool>> keepWash{BudgetWash};
    struct Case {
        PictureMode mode;
        int m, crt, gridMode, opacity, brightness, inX, inY;
        bool wash, marks;
        std::uint32_t drawing; // the checksum of DrawGrid, and of the screen where the view lies
    };
    const PictureMode H = PictureMode::Hires, A = PictureMode::AFLI, M = PictureMode::Multicolour;
    const Case cases[] = {
        {H, 4, 0, 1, 0, 128, 0, 0, false, false, 1363987917u},
        {H, 4, 0, 1, 0, 128, 0, 0, true, false, 2164452245u},
        {H, 4, 2, 1, 0, 128, 0, 0, false, false, 3679306577u},
        {H, 4, 2, 1, 2, 128, 0, 0, true, false, 1384660657u},
        {H, 5, 0, 1, 0, 128, 0, 0, false, true, 3070635125u},
        {H, 3, 0, 1, 0, 128, 0, 0, false, true, 2412027409u},
        {H, 5, 0, 1, 0, 128, 100, 50, false, true, 483068549u},
        {H, 32, 2, 1, 0, 128, 310, 190, false, false, 2192946557u},
        {A, 8, 2, 2, 3, 128, 0, 0, false, true, 2761064555u},
        {A, 32, 0, 1, 2, 128, 300, 180, true, true, 1556770u},
        {A, 4, 0, 0, 0, 200, 0, 0, false, true, 406410851u},
        {A, 6, 0, 1, 1, 128, 16, 3, true, true, 3940053661u},
        {M, 16, 0, 1, 0, 128, 0, 0, false, false, 2400847661u},
        {M, 6, 3, 1, 1, 60, 0, 0, true, false, 2641958638u},
        {M, 4, 0, 1, 0, 128, 0, 0, false, true, 677545109u},
        {M, 9, 2, 1, 0, 128, 40, 20, true, true, 900852545u},
    };
    BITMAP *image = create_bitmap_ex(24, FieldSizeX, FieldSizeY);
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++)
            putpixel(image, x, y, (x * 7 & 0xFF) << 16 | (y * 3 & 0xFF) << 8 | (x ^ y));
    SetUnderlay(image);
    destroy_bitmap(image);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << static_cast<int>(c.mode) << ", magnification " << c.m << ", CRT " << c.crt
                     << ", grid " << c.gridMode << ", from (" << c.inX << ", " << c.inY << ")");
        SetPictureMode(c.mode);
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++)
                BmpPixel(x, y) = static_cast<unsigned char>((x / 3 + y / 5 + x * y / 7) % 16);
        DetectClashes();
        CRTmode = c.crt;
        GridMode = c.gridMode;
        UnderlayOpacity = c.opacity;
        Brightness = c.brightness;
        BudgetWash = c.wash;
        ClashTestMode = c.marks ? ClashMode::Test : ClashMode::Off;
        BlinkOn = c.marks;
        clear_to_color(DrawGrid, 0x123456);
        clear_to_color(screen, 0x654321);
        Draw(c.m, c.inX, c.inY);
        EXPECT_EQ(Checksum(DrawGrid, 0, 0, DrawGrid->w, DrawGrid->h), c.drawing);
        EXPECT_EQ(Checksum(screen, GridPosX, GridPosY, GridSizeX, GridSizeY), c.drawing);
    }
    SetUnderlay(nullptr);
}
