// The pen stamp, the stepping line and the freehand pen tick on a picture cleared to colour 0.
#include "Headless.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "tools/Pen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace {
using Pixels = std::set<std::pair<int, int>>;

// Every pixel of the whole picture array (margins included) that is not colour 0.
Pixels PaintedPixels() {
    Pixels painted;
    for (int x = 0; x < BmpColumns; x++)
        for (int y = 0; y < BmpColumnSize; y++)
            if (BmpPixel(x, y) != 0) painted.insert({x, y});
    return painted;
}

class PenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(4);
        saved = {ClashTestMode, PenDiameter, DitherMode, Dither2Col, DrawMode, MButtBuf,
                 mouse_b,       mouse_x,     mouse_y,    Mode,       DrawCol1, DrawCol2};
        ClashTestMode = ClashMode::Off; // every pixel is taken, whatever the cell holds
        SetPictureMode(PictureMode::Hires);
        PenDiameter = 4;
        DitherMode = 0;
        Dither2Col = 0;
        DrawMode = Tool::Pen;
        DrawCol1 = 1;
        DrawCol2 = 2;
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
    }
    void TearDown() override {
        ClashTestMode = saved.clash;
        PenDiameter = saved.pen;
        DitherMode = saved.dither;
        Dither2Col = saved.dither2;
        DrawMode = saved.tool;
        MButtBuf = saved.buttBuf;
        mouse_b = saved.butt;
        mouse_x = saved.x;
        mouse_y = saved.y;
        SetPictureMode(saved.mode);
        DrawCol1 = saved.col1;
        DrawCol2 = saved.col2;
    }
    struct Saved {
        ClashMode clash;
        int pen, dither, dither2;
        Tool tool;
        int buttBuf, butt, x, y;
        PictureMode mode;
        unsigned char col1, col2;
    } saved{};
};

TEST_F(PenTest, FootprintOfEveryDiameter) {
    struct Case {
        int diameter, pixels, largestOffset;
    };
    const Case cases[] = {{4, 1, 0},   {8, 5, 1},   {12, 13, 2}, {16, 29, 3},
                          {20, 49, 4}, {24, 69, 4}, {28, 97, 5}, {32, 137, 6}};
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        PenDiameter = c.diameter;
        DrawBmpPixel(100, 100, 1);
        const Pixels painted = PaintedPixels();
        EXPECT_EQ(static_cast<int>(painted.size()), c.pixels) << "diameter " << c.diameter;
        EXPECT_EQ(painted.count({100, 100}), 1u) << "diameter " << c.diameter;
        int largest = 0;
        for (const auto &p : painted) {
            const int dx = p.first - 100, dy = p.second - 100;
            largest = std::max({largest, std::abs(dx), std::abs(dy)});
            // a disc: mirrored in both axes and across the diagonal
            EXPECT_EQ(painted.count({100 - dx, 100 + dy}), 1u) << "diameter " << c.diameter;
            EXPECT_EQ(painted.count({100 + dx, 100 - dy}), 1u) << "diameter " << c.diameter;
            EXPECT_EQ(painted.count({100 + dy, 100 + dx}), 1u) << "diameter " << c.diameter;
        }
        EXPECT_EQ(largest, c.largestOffset) << "diameter " << c.diameter;
    }
}

TEST_F(PenTest, PenEightIsAPlusSign) {
    PenDiameter = 8;
    DrawBmpPixel(100, 50, 1);
    EXPECT_EQ(PaintedPixels(), (Pixels{{100, 50}, {99, 50}, {101, 50}, {100, 49}, {100, 51}}));
}

TEST_F(PenTest, DitherRuleForBothButtons) {
    struct Case {
        int mode, secondColour;
        unsigned char stampColour, onEven, onOdd; // expected colours where x + y is even or odd
    };
    const Case cases[] = {
        {0, 0, 1, 1, 1}, {0, 1, 1, 1, 1}, {1, 0, 1, 1, 0}, {2, 0, 1, 0, 1}, {1, 1, 1, 1, 2},
        {2, 1, 1, 2, 1}, {1, 0, 2, 2, 0}, {2, 0, 2, 0, 2}, {1, 1, 2, 2, 2}, {2, 1, 2, 2, 2},
    };
    PenDiameter = 16;
    DrawBmpPixel(100, 100, 1);
    const Pixels footprint = PaintedPixels();
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        DitherMode = c.mode;
        Dither2Col = c.secondColour;
        DrawBmpPixel(100, 100, c.stampColour);
        Pixels expected;
        for (const auto &p : footprint) {
            const unsigned char colour = (p.first + p.second) % 2 == 0 ? c.onEven : c.onOdd;
            if (colour != 0) expected.insert(p);
            EXPECT_EQ(BmpPixel(p.first, p.second), colour)
                << "mode " << c.mode << " second colour " << c.secondColour << " colour "
                << int(c.stampColour) << " at " << p.first << "," << p.second;
        }
        EXPECT_EQ(PaintedPixels(), expected) << "mode " << c.mode << " second colour " << c.secondColour;
    }
}

TEST_F(PenTest, LinesPaintTheStepsOfTheirMainAxis) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    const Pixels shallow{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    const Case cases[] = {
        {0, 0, 4, 2, shallow},
        {4, 2, 0, 0, shallow},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {10, 20, 12, 25, {{10, 20}, {10, 21}, {11, 22}, {11, 23}, {12, 24}, {12, 25}}},
        {7, 9, 7, 9, {{7, 9}}},
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        DrawBmpLine(c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(PaintedPixels(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(PenTest, LineCarriesThePenSize) {
    PenDiameter = 8;
    DrawBmpLine(50, 50, 53, 50, 1);
    Pixels expected;
    for (int x = 49; x <= 54; x++) expected.insert({x, 50});
    for (int x = 50; x <= 53; x++) expected.insert({x, 49}), expected.insert({x, 51});
    EXPECT_EQ(PaintedPixels(), expected);
}

TEST_F(PenTest, StampAtACornerPaintsOnlyInsideThePicture) {
    PenDiameter = 16;
    DrawBmpPixel(100, 100, 1);
    const Pixels footprint = PaintedPixels();
    struct Case {
        int x, y;
    };
    const Case corners[] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}};
    for (const Case &c : corners) {
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        DrawBmpPixel(c.x, c.y, 1);
        Pixels expected;
        for (const auto &p : footprint) {
            const int x = p.first - 100 + c.x, y = p.second - 100 + c.y;
            if (x >= 0 && x < FieldSizeX && y >= 0 && y < FieldSizeY) expected.insert({x, y});
        }
        EXPECT_EQ(PaintedPixels(), expected) << "corner " << c.x << "," << c.y;
        EXPECT_EQ(expected.size(), 11u) << "a quarter of the disc with its two half axes";
    }
}

TEST_F(PenTest, OneUndoSnapshotPerStroke) {
    PenDiameter = 4;
    const unsigned char start = UndoPointer;
    MButtBuf = 0;
    mouse_b = 1; // the press: a new stroke
    ReadMouse(); // what a tick copies
    DrawBmpData(50, 60, 1);
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
    EXPECT_EQ(PaintedPixels(), (Pixels{{50, 60}}));

    MButtBuf = 1; // held still: nothing more
    DrawBmpData(50, 60, 1);
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
    EXPECT_EQ(PaintedPixels(), (Pixels{{50, 60}}));

    DrawBmpData(54, 60, 1); // moved while held: a line from the last position, same undo step
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
    EXPECT_EQ(PaintedPixels(), (Pixels{{50, 60}, {51, 60}, {52, 60}, {53, 60}, {54, 60}}));
    EXPECT_EQ(TempPosX2, 54);
    EXPECT_EQ(TempPosY2, 60);

    MButtBuf = 0; // released and pressed again with the right button: the next stroke
    mouse_b = 2;
    ReadMouse(); // what a tick copies
    DrawBmpData(80, 90, 2);
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 2));
    EXPECT_EQ(BmpPixel(80, 90), 2);
    EXPECT_EQ(BmpPixel(67, 75), 0) << "a new stroke is not joined to the previous one";
}

// Puts the pointer over the middle of picture pixel (x, y) of the view at magnification 4 from (0, 0).
void PointAtPicture(int x, int y) {
    MagnifyFactor = 4;
    GridInPosX = GridInPosY = 0;
    mouse_x = GridPosX + 1 + 4 * x + 1;
    mouse_y = GridPosY + 1 + 4 * y + 1;
    ReadMouse(); // what a tick copies
}

TEST_F(PenTest, LineCommitUsesTheButtonsColourAndEndsUnderThePointer) {
    const unsigned char start = UndoPointer;
    TempStartX = 10;
    TempStartY = 10;
    PointAtPicture(14, 12);
    ShapeRightButt = 1;
    LineShape();
    ShapeRightButt = 0;
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
    EXPECT_EQ(PaintedPixels(), (Pixels{{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}));
    EXPECT_EQ(BmpPixel(12, 11), 2);
}

// The outlines drawn over the view: the view is dark blue, the rest of the screen grey.
class OutlineTest : public PenTest {
  protected:
    static constexpr int Flash = 0xe0e0e0, ViewCol = 0x000080, ScreenCol = 0x808080;
    void SetUp() override {
        PenTest::SetUp();
        clear_to_color(DrawGrid, ViewCol);
        clear_to_color(screen, ScreenCol);
        FlashingColor = Flash;
        colbuf = 0x101010; // the flashing colour changed: outlines are drawn
        mouse_x_buf = mouse_y_buf = 0;
        GUIregion = 0;
        ShapeDrawn = 0;
    }
    void TearDown() override {
        ShapeDrawn = 0;
        PenTest::TearDown();
    }
};

// The pen and the shape tools, which draw with the pen, show it.
TEST_F(OutlineTest, PenOutlineIsACircleAroundThePixelUnderThePointer) {
    PenDiameter = 16;
    PointAtPicture(30, 20);
    const int cx = GridPosX + 4 * 30 + 2, cy = GridPosY + 4 * 20 + 2; // middle of the zoomed pixel
    const int r = (16 / 4 - 1) * 4;
    for (Tool tool : {Tool::Pen, Tool::Line, Tool::Rectangle, Tool::Circle}) {
        SCOPED_TRACE(testing::Message() << "tool " << tool);
        clear_to_color(screen, ScreenCol);
        DrawMode = tool;
        PenPreview();
        EXPECT_EQ(PixelAt(screen, cx, cy), ViewCol) << "the view is blitted first";
        EXPECT_EQ(PixelAt(screen, cx + r, cy), Flash);
        EXPECT_EQ(PixelAt(screen, cx - r, cy), Flash);
        EXPECT_EQ(PixelAt(screen, cx, cy + r), Flash);
        EXPECT_EQ(PixelAt(screen, cx + r + 1, cy), ViewCol);
    }
}

TEST_F(OutlineTest, PenOutlineIsClippedToTheView) {
    PenDiameter = 32;
    PointAtPicture(0, 0); // radius 28 around (12, 12): reaches into the margin
    PenPreview();
    EXPECT_EQ(PixelAt(screen, GridPosX + 2 + 28, GridPosY + 2), Flash);
    for (int y = 0; y < GridPosY + 40; y++) EXPECT_EQ(PixelAt(screen, GridPosX - 1, y), ScreenCol) << y;
}

TEST_F(OutlineTest, NoPenOutlineWhenItWouldNotHelp) {
    struct Case {
        const char *why;
        int diameter;
        Tool tool;
        int region;
        bool still; // pointer and flashing colour as at the previous tick
    };
    const Case cases[] = {
        {"diameter 4", 4, Tool::Pen, 0, false},       {"flood fill", 16, Tool::Fill, 0, false},
        {"selection", 16, Tool::Selection, 0, false}, {"outside the view", 16, Tool::Pen, -1, false},
        {"nothing changed", 16, Tool::Pen, 0, true},
    };
    for (const Case &c : cases) {
        clear_to_color(screen, ScreenCol);
        PenDiameter = c.diameter;
        DrawMode = c.tool;
        GUIregion = c.region;
        PointAtPicture(30, 20);
        mouse_x_buf = c.still ? mouse_x : 0;
        mouse_y_buf = c.still ? mouse_y : 0;
        colbuf = c.still ? Flash : 0x101010;
        PenPreview();
        EXPECT_EQ(PixelAt(screen, GridPosX + 4 * 30 + 2, GridPosY + 4 * 20 + 2), ScreenCol) << c.why;
    }
}

TEST_F(OutlineTest, RubberBandOfEachShape) {
    ShapeDrawn = 1;
    mousestartx = 200;
    mousestarty = 300;
    mouse_x = 230;
    mouse_y = 340;
    ReadMouse(); // what a tick copies
    struct Case {
        Tool tool;
        int x, y, colour;
    };
    const Case cases[] = {
        {Tool::Line, 200, 300, Flash},
        {Tool::Line, 215, 320, Flash},
        {Tool::Line, 230, 340, Flash},
        {Tool::Line, 230, 300, ViewCol},
        {Tool::Rectangle, 230, 300, Flash},
        {Tool::Rectangle, 200, 340, Flash},
        {Tool::Rectangle, 215, 320, ViewCol},
        {Tool::Circle, 250, 300, Flash},
        {Tool::Circle, 200, 350, Flash},
        {Tool::Circle, 200, 300, ViewCol}, // radius 50: from (30, 40) in screen pixels
    };
    for (const Case &c : cases) {
        clear_to_color(screen, ScreenCol);
        DrawMode = c.tool;
        ShapePreview();
        EXPECT_EQ(PixelAt(screen, c.x, c.y), c.colour) << "mode " << c.tool << " at " << c.x << "," << c.y;
    }
}

TEST_F(OutlineTest, CircleBandIsClippedToTheView) {
    ShapeDrawn = 1;
    DrawMode = Tool::Circle;
    mousestartx = GridPosX + 20;
    mousestarty = GridPosY + 100;
    mouse_x = mousestartx + 30;
    mouse_y = mousestarty;
    ReadMouse(); // what a tick copies
    ShapePreview();
    EXPECT_EQ(PixelAt(screen, GridPosX + 50, GridPosY + 100), Flash);
    EXPECT_EQ(PixelAt(screen, GridPosX - 10, GridPosY + 100), ScreenCol);
}

TEST_F(OutlineTest, NoRubberBandWithoutADragOrOutsideTheView) {
    DrawMode = Tool::Line;
    mousestartx = 200;
    mousestarty = 300;
    mouse_x = 230;
    mouse_y = 340;
    ReadMouse();    // what a tick copies
    ShapePreview(); // no drag under way
    GUIregion = -1;
    ShapeDrawn = 1;
    ShapePreview(); // outside the view
    EXPECT_EQ(PixelAt(screen, 215, 320), ScreenCol);
}
} // namespace
