// The editing view marks exactly the cells (slices in AFLI mode) that hold more than two colours.
#include "Headless.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

namespace {
constexpr int Grey = 0x6C6C6C;
constexpr int MarkedGrey = 0xE4A8A8; // grey brightened in the blink phase: red + 120, green and blue + 60

class ClashMarks : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(4);
        SetPictureMode(PictureMode::Hires);
        DrawCol2 = 12;
        InitBmp();
        ClashTestMode = ClashMode::Test;
        BlinkOn = 1;
        GridMode = 2;
        CRTmode = 0;
        Brightness = 128;
        MagnifyFactor = 4;
        GridInPosX = GridInPosY = 0;
    }
    void TearDown() override {
        BlinkOn = 0;
        ClashTestMode = ClashMode::Set;
        SetPictureMode(PictureMode::Hires);
    }
    // Screen colour of the inside of picture pixel (x, y)'s square at magnification 4.
    int Shown(int x, int y) { return PixelAt(DrawGrid, 4 * x + 2, 4 * y + 2); }
};
} // namespace

TEST_F(ClashMarks, OnlyCellsWithThreeOrMoreColoursBlink) {
    // cell 5: grey, white and red; cell 7: grey and white; cell 41: grey, white, red and cyan
    BmpPixel(40, 0) = 1;
    BmpPixel(41, 1) = 2;
    BmpPixel(56, 3) = 1;
    BmpPixel(9, 9) = 1;
    BmpPixel(10, 10) = 2;
    BmpPixel(11, 11) = 3;
    DetectClashes();
    GridDrawer(GridCol);

    struct Case {
        int x, y;
        bool marked;
    };
    const Case cases[] = {{44, 4, true},  {47, 7, true}, {60, 4, false},
                          {12, 12, true}, {0, 0, false}, {319, 199, false}};
    for (const Case &c : cases) EXPECT_EQ(Shown(c.x, c.y), c.marked ? MarkedGrey : Grey) << c.x << "," << c.y;
}

TEST_F(ClashMarks, AfliModeMarksSlicesButNeverTheStrip) {
    SetPictureMode(PictureMode::AFLI);
    InitBmp();
    // row 3 of the cell at (40, 0) holds three colours, row 4 two; the strip's row holds four
    BmpPixel(40, 3) = 1;
    BmpPixel(41, 3) = 2;
    BmpPixel(40, 4) = 1;
    BmpPixel(0, 3) = 1;
    BmpPixel(1, 3) = 2;
    BmpPixel(2, 3) = 3;
    DetectClashes();
    GridDrawer(GridCol);

    EXPECT_EQ(Shown(45, 3), MarkedGrey);
    EXPECT_EQ(Shown(45, 4), Grey);
    EXPECT_EQ(Shown(45, 2), Grey);
    EXPECT_EQ(Shown(1, 3), C64Palette[FLIbugCol1]); // the strip shows its own colour, unmarked
}

TEST_F(ClashMarks, NothingIsMarkedOutsideTestMode) {
    BmpPixel(40, 0) = 1;
    BmpPixel(41, 1) = 2;
    DetectClashes();
    for (ClashMode mode : {ClashMode::Off, ClashMode::Deny, ClashMode::Reuse, ClashMode::Set}) {
        ClashTestMode = mode;
        GridDrawer(GridCol);
        EXPECT_EQ(Shown(44, 4), Grey) << "mode " << mode;
    }
}
