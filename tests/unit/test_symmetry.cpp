// Symmetric drawing: the mirror points of each symmetry and axis, the tools that paint their mirror images
// as one undo step, and the key that steps the symmetry and moves its axes.
#include "display/KeyPress.h"
#include "Headless.h"
#include "KeptValue.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/DrawModeCommands.h"
#include "shell/UndoCommands.h"
#include "tools/Brush.h"
#include "tools/Pen.h"
#include "tools/Selection.h"
#include "tools/Shapes.h"
#include "tools/Symmetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {
using Point = std::pair<int, int>;
using Points = std::vector<Point>;
using Colours = std::map<Point, unsigned char>; ///< the visible pixels that are not colour 0

constexpr int Off = 0, LeftRight = 1, TopBottom = 2, FourWay = 3;
constexpr int Left = 1; // mouse_b bit

Colours PaintedPixels() {
    Colours painted;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) != 0) painted[{x, y}] = BmpPixel(x, y);
    return painted;
}

// What a drawing without symmetry painted, drawn again across the axes after column axisX and row axisY in
// the order of the mirrors: itself, left-right, top-bottom, both; a later image covers an earlier one.
Colours MirrorImages(const Colours &drawn, int mode, int axisX, int axisY) {
    Colours all;
    for (int across : {0, 1, 2, 3}) {
        if ((across & ~mode) != 0) continue;
        for (const auto &[p, colour] : drawn) {
            const int x = across & 1 ? 2 * axisX + 1 - p.first : p.first;
            const int y = across & 2 ? 2 * axisY + 1 - p.second : p.second;
            if (x >= 0 && y >= 0 && x < FieldSizeX && y < FieldSizeY) all[{x, y}] = colour;
        }
    }
    return all;
}

// Layout of magnification 2, an empty hires picture, clash mode OFF, the round pen, no buttons; symmetry
// off with the axes on the centre lines.
class SymmetryTest : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        StartHeadlessLayout(2);
        Keep(SymmetryMode, SymmetryAxisX, SymmetryAxisY, ClashTestMode, Mode, PenDiameter, PenBrush,
             DitherMode, Dither2Col, DrawCol1, DrawCol2, RectFill, CircFill, ShapeRightButt, TempStartX,
             TempStartY, TempPosX2, TempPosY2, MagnifyFactor, GridInPosX, GridInPosY, PreviewZoom, mouse_x,
             mouse_y, mouse_b, MButtBuf, key_shifts, ClipBoardSizeX, ClipBoardSizeY, PasteTransparent,
             UndoPointer, UndoBase, RedoMax);
        SymmetryMode = Off;
        SymmetryAxisX = 159;
        SymmetryAxisY = 99;
        SetPictureMode(PictureMode::Hires);
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        ClashTestMode = ClashMode::Off;
        PenDiameter = 4;
        PenBrush = PasteTransparent = 0;
        DitherMode = Dither2Col = 0;
        DrawCol1 = 5;
        DrawCol2 = 2;
        RectFill = CircFill = 0;
        ShapeRightButt = 0;
        MagnifyFactor = 2;
        GridInPosX = GridInPosY = 0;
        PreviewZoom = 1;
        mouse_b = MButtBuf = 0;
        key_shifts = KeyShifts = 0;
        Displaying = 0;
        UndoPointer = UndoBase = RedoMax = 0;
    }
    void TearDown() override {
        RestoreKept();
        Displaying = 0;
    }
    // The pointer over the middle of picture pixel (x, y), as a tick reads it.
    static void PointAt(int x, int y) {
        mouse_x = GridPosX + 1 + (x - GridInPosX) * MagnifyFactor + MagnifyFactor / 2;
        mouse_y = GridPosY + 1 + (y - GridInPosY) * MagnifyFactor + MagnifyFactor / 2;
        ReadMouse();
    }
    // A pen stroke with the left button through the points, one tick each.
    static void Stroke(const Points &path) {
        MButtBuf = 0;
        mouse_b = Left;
        for (const Point &p : path) {
            PointAt(p.first, p.second);
            DrawBmpData(GetDataX(), GetDataY(), DrawCol1);
            MButtBuf = Left;
        }
        mouse_b = MButtBuf = 0;
        ReadMouse();
    }
    // A shape drag from (x0, y0), released over (x1, y1).
    static void Drag(int x0, int y0, int x1, int y1) {
        TempStartX = x0;
        TempStartY = y0;
        PointAt(x1, y1);
    }
};

TEST_F(SymmetryTest, MirrorPointsOfEachSymmetryAndAxis) {
    struct Case {
        const char *what;
        PictureMode mode;
        int symmetry;
        Point axesAfter; ///< where the axes are put, in hires; {-1, -1}: the centre lines
        PictureMode axesSetIn;
        Point point;
        Points expected; ///< the point and its mirrors, in drawing order
    };
    const PictureMode Hires = PictureMode::Hires, MC = PictureMode::Multicolour;
    const Point Centre{-1, -1};
    const Case cases[] = {
        {"off", Hires, Off, Centre, Hires, {10, 20}, {{10, 20}}},
        {"left-right", Hires, LeftRight, Centre, Hires, {10, 20}, {{10, 20}, {309, 20}}},
        {"top-bottom", Hires, TopBottom, Centre, Hires, {10, 20}, {{10, 20}, {10, 179}}},
        {"four-way", Hires, FourWay, Centre, Hires, {10, 20}, {{10, 20}, {309, 20}, {10, 179}, {309, 179}}},
        {"the pixels beside the centre lines",
         Hires,
         FourWay,
         Centre,
         Hires,
         {159, 99},
         {{159, 99}, {160, 99}, {159, 100}, {160, 100}}},
        {"moved axes", Hires, FourWay, {40, 50}, Hires, {38, 49}, {{38, 49}, {43, 49}, {38, 52}, {43, 52}}},
        {"the pixel after a moved axis", Hires, LeftRight, {40, 50}, Hires, {41, 7}, {{41, 7}, {40, 7}}},
        // wide pixel 38/39 mirrors onto 44/45 across the edge after wide pixel 40/41
        {"multicolour, moved there",
         MC,
         FourWay,
         {40, 50},
         MC,
         {38, 49},
         {{38, 49}, {45, 49}, {38, 52}, {45, 52}}},
        {"multicolour, moved in hires", MC, LeftRight, {40, 50}, Hires, {38, 49}, {{38, 49}, {45, 49}}},
        {"multicolour, centre", MC, LeftRight, Centre, MC, {158, 3}, {{158, 3}, {161, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetPictureMode(c.axesSetIn);
        if (c.axesAfter != Centre) SetSymmetryAxes(c.axesAfter.first, c.axesAfter.second);
        SetPictureMode(c.mode);
        SymmetryMode = c.symmetry;
        EXPECT_EQ(SymmetricPoints(c.point.first, c.point.second), c.expected);
        SymmetryAxisX = 159;
        SymmetryAxisY = 99;
    }
}

// Each tool paints what it paints without symmetry, and its mirror images after it, as one undo step; in
// multicolour mode by whole wide pixels.
TEST_F(SymmetryTest, ToolsPaintTheirMirrorImagesAsOneUndoStep) {
    struct Case {
        const char *what;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"a pen stroke across the vertical axis",
         [] {
             Stroke({{150, 30}, {165, 36}, {172, 30}});
         }},
        {"a dithered pen 8 stroke",
         [] {
             PenDiameter = 8;
             DitherMode = 1;
             Dither2Col = 1;
             Stroke({{20, 20}, {40, 33}});
         }},
        {"a brush stroke",
         [] {
             ClipBoardSizeX = 4;
             ClipBoardSizeY = 3;
             for (int i = 0; i < 4; i++)
                 for (int j = 0; j < 3; j++) BmpClipBoard[i * ClipBoardColumn + j] = 1 + i * 3 + j;
             PenBrush = 1;
             Stroke({{156, 97}, {161, 101}}); // across both axes: the mirrors cover each other
         }},
        {"a line",
         [] {
             Drag(150, 40, 175, 61);
             LineShape();
         }},
        {"a filled rectangle across both axes",
         [] {
             RectFill = 1;
             Drag(150, 90, 170, 111);
             RectDraw();
         }},
        {"a rectangle outline",
         [] {
             Drag(30, 30, 60, 50);
             RectDraw();
         }},
        {"a circle",
         [] {
             Drag(150, 90, 162, 90);
             CircleDraw();
         }},
        {"a filled circle",
         [] {
             CircFill = 1;
             Drag(40, 40, 50, 46);
             CircleDraw();
         }},
    };
    for (PictureMode mode : {PictureMode::Hires, PictureMode::Multicolour})
        for (int symmetry : {LeftRight, TopBottom, FourWay})
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(c.what) +
                             (mode == PictureMode::Hires ? ", hires" : ", multicolour") + ", symmetry " +
                             std::to_string(symmetry));
                SetPictureMode(mode);
                PenDiameter = 4; // the round pen of one pixel, no dither, outlines: each case sets its own
                DitherMode = Dither2Col = RectFill = CircFill = PenBrush = 0;
                std::fill(std::begin(BmpData), std::end(BmpData), 0);
                SymmetryMode = Off;
                c.draw();
                const Colours alone = PaintedPixels();
                ASSERT_FALSE(alone.empty());

                std::fill(std::begin(BmpData), std::end(BmpData), 0);
                SymmetryMode = symmetry;
                const unsigned char start = UndoPointer;
                c.draw();
                EXPECT_EQ(PaintedPixels(), MirrorImages(alone, symmetry, 159, 99));
                EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
                if (mode == PictureMode::Multicolour)
                    for (const auto &[p, colour] : PaintedPixels())
                        EXPECT_EQ(BmpPixel(p.first ^ 1, p.second), colour) << p.first << "," << p.second;
                Undoer();
                EXPECT_TRUE(PaintedPixels().empty()) << "one undo takes back the stroke and its mirrors";
            }
}

// Every mirrored pixel goes through the clash mode on its own: under DENY the stroke takes the free place of
// its cell, and its mirror in a full cell beyond the axis is refused.
TEST_F(SymmetryTest, EachMirroredPixelGoesThroughTheClashMode) {
    SetSymmetryAxes(7, 99); // the axis between cell 0 and cell 1
    SymmetryMode = LeftRight;
    ClashTestMode = ClashMode::Deny;
    for (int x = 0; x < 16; x++)
        for (int y = 0; y < 8; y++) BmpPixel(x, y) = 1;
    BmpPixel(15, 7) = 7; // cell 1 holds two colours, cell 0 one
    Stroke({{2, 2}});
    EXPECT_EQ(BmpPixel(2, 2), DrawCol1);
    EXPECT_EQ(BmpPixel(13, 2), 1) << "a third colour in cell 1 is refused";
}

// The fill spreads again from the mirror of its point: across a wall the other side fills too.
TEST_F(SymmetryTest, TheFillFillsFromTheMirrorPointToo) {
    for (int y = 0; y < FieldSizeY; y++) BmpPixel(100, y) = 3;
    for (const auto &[symmetry, filledRight] : {std::pair<int, bool>{Off, false}, {LeftRight, true}}) {
        SCOPED_TRACE(symmetry);
        for (int x = 0; x < FieldSizeX; x++)
            if (x != 100)
                for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = 0;
        SymmetryMode = symmetry;
        MButtBuf = 0;
        mouse_b = Left;
        PointAt(10, 10);
        const unsigned char start = UndoPointer;
        Filler();
        EXPECT_EQ(BmpPixel(0, 0), DrawCol1);
        EXPECT_EQ(BmpPixel(99, 199), DrawCol1);
        EXPECT_EQ(BmpPixel(100, 50), 3);
        EXPECT_EQ(BmpPixel(101, 0) == DrawCol1, filledRight);
        EXPECT_EQ(BmpPixel(319, 199) == DrawCol1, filledRight);
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
    }
}

// w steps the symmetry round, Shift + w steps it back, Alt + w moves the axes after the pixel under the
// pointer (only over the picture); the view shows the axes in the flashing colour.
TEST_F(SymmetryTest, TheKeyStepsTheSymmetryAndMovesItsAxes) {
    Keep(FlashingColor);
    FlashingColor = 0xe0e0e0;
    GridDrawer(GridCol);
    const std::array<int, 5> forward{LeftRight, TopBottom, FourWay, Off, LeftRight};
    for (int expected : forward) {
        SymmetryKey();
        EXPECT_EQ(SymmetryMode, expected);
    }
    KeyShifts = KB_SHIFT_FLAG;
    for (int expected : {Off, FourWay, TopBottom}) {
        SymmetryKey();
        EXPECT_EQ(SymmetryMode, expected);
    }

    struct Case {
        const char *what;
        PictureMode mode;
        int x, y; ///< the pointer's picture pixel; x -1: a pointer beside the view
        int axisX, axisY;
    };
    const Case cases[] = {
        {"hires", PictureMode::Hires, 40, 50, 40, 50},
        {"multicolour: after the wide pixel", PictureMode::Multicolour, 40, 51, 41, 51},
        {"beside the view: unchanged", PictureMode::Hires, -1, 0, 41, 51},
    };
    KeyShifts = KB_ALT_FLAG;
    SymmetryMode = FourWay;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetPictureMode(c.mode);
        if (c.x < 0) {
            mouse_x = GridPosX - 5;
            ReadMouse();
        } else {
            PointAt(c.x, c.y);
        }
        SymmetryKey();
        EXPECT_EQ(SymmetryMode, FourWay);
        EXPECT_EQ(SymmetryAxisX, c.axisX);
        EXPECT_EQ(SymmetryAxisY, c.axisY);
    }
    // the axes lie on the screen at the left edge of column 42 and the top edge of row 52
    const int axisX = GridPosX + GetDataScreenX(42), axisY = GridPosY + GetDataScreenY(52);
    EXPECT_EQ(PixelAt(screen, axisX, GridPosY + 5), SymmetryAxisColour());
    EXPECT_EQ(PixelAt(screen, GridPosX + 300, axisY), SymmetryAxisColour());
    key_shifts = KeyShifts = 0;
    SymmetryMode = LeftRight;
    SymmetryKey(); // top-bottom: the vertical axis is wiped
    EXPECT_NE(PixelAt(screen, axisX, GridPosY + 5), SymmetryAxisColour());
    EXPECT_EQ(PixelAt(screen, GridPosX + 300, axisY), SymmetryAxisColour());
}

// The axes lie on the grid's lines at the centre; they cover the line and the screen pixel before it in a
// colour far from every colour the view shows without them (the grid's lines, all 16 C64 colours), in both
// flash phases and at every magnification.
TEST_F(SymmetryTest, TheAxesStandOutFromTheGridAtEveryMagnification) {
    Keep(FlashingColor, GridMode, CRTmode, BudgetWash);
    GridMode = 1; // every cell and pixel line
    CRTmode = 0;
    BudgetWash = false;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = static_cast<unsigned char>((x + y / 8) % 16);
    const auto apart = [](int a, int b) { // the sum of the channels' differences
        return std::abs((a >> 16) - (b >> 16)) + std::abs((a >> 8 & 255) - (b >> 8 & 255)) +
               std::abs((a & 255) - (b & 255));
    };
    for (int m : {2, 3, 4, 8, 32}) {
        MagnifyFactor = m;
        GridInPosX = m == 2 ? 0 : 150;
        GridInPosY = m == 2 ? 0 : 90;
        SymmetryMode = Off;
        GridDrawer(GridCol);
        std::set<int> shown;
        for (int y = GridPosY; y < GridPosY + GridSizeY; y++)
            for (int x = GridPosX; x < GridPosX + GridSizeX; x++) shown.insert(PixelAt(screen, x, y));
        ASSERT_GE(shown.size(), 17u) << "the 16 colours and the grid's lines";
        const int axisX = GridPosX + GetDataScreenX(160), axisY = GridPosY + GetDataScreenY(100);
        SymmetryMode = FourWay;
        for (int phase : {FlashBright, FlashDark}) {
            SCOPED_TRACE(testing::Message() << "magnification " << m << " phase " << std::hex << phase);
            FlashingColor = phase;
            SymmetryAxesDrawer();
            const int axis = SymmetryAxisColour();
            for (int d : {0, -1}) {
                EXPECT_EQ(PixelAt(screen, axisX + d, GridPosY + 3), axis);
                EXPECT_EQ(PixelAt(screen, GridPosX + 3, axisY + d), axis);
            }
            for (int colour : shown) EXPECT_GE(apart(axis, colour), 150) << std::hex << colour;
        }
    }
}
} // namespace

// A stroke's mirrors end with it: a brush stamped after a four-way stroke lands only where it is put.
TEST_F(SymmetryTest, AStampAfterAMirroredStrokeIsNotMirrored) {
    SymmetryMode = FourWay;
    Stroke({{20, 20}, {24, 22}});
    std::fill(std::begin(BmpData), std::end(BmpData), 0);
    ClipBoardSizeX = ClipBoardSizeY = 1;
    BmpClipBoard[0] = 9;
    StampBrush(30, 40, BrushOwnColours);
    EXPECT_EQ(PaintedPixels(), (Colours{{{30, 40}, 9}}));
}
