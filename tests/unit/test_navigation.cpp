/*
 * These tests drive the editing view and the preview of a headless layout through the same globals
 * the program uses: the Allegro mouse and key state, the view's factor and origin, the preview
 * zoom and the selection edges. Each test sets Allegro's mouse_x, mouse_y and mouse_z and then
 * calls ReadMouse, which copies them the way a tick does. Only after that do Zoomer, GetDataX/Y
 * and CheckRange see the new values. The fixture helpers place the view and the pointer, and most
 * tests run a table of cases through NavigationKey or Zoomer. They then check the origin, the zoom
 * or the selection that results.
 */
#include "display/KeyPress.h"
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "shell/ViewCommands.h"
#include "tools/Selection.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Layout of magnification 3, the editing view at factor m with its origin at (x, y).
class NavigationTest : public ::testing::Test {
  protected:
    // SetUp starts every test at factor 3 with the whole 320 by 200 picture in view. There is no
    // grid, the preview zoom is 1, no modifier keys are held, and the selection covers the whole
    // picture.
    void SetUp() override {
        StartHeadlessLayout(3);
        InitBmp();
        GridMode = 0;
        CRTmode = 1;
        Brightness = 128;
        PreviewZoom = 1;
        PrevStartX = PrevStartY = 0; // the true-size preview shows the whole picture
        // Both the Allegro flags and their copy are cleared, so a Ctrl or Alt left over from
        // another test cannot change what NavigationKey does.
        key_shifts = KeyShifts = 0;
        SelectionStartX = SelectionStartY = 0;
        SelectionEndX = 319;
        SelectionEndY = 199;
        View(3, 0, 0);
    }
    // TearDown resets the shared zoom, preview and origin state, so the next test's SetUp does not
    // inherit a scrolled or magnified view.
    void TearDown() override {
        key_shifts = KeyShifts = 0;
        PreviewZoom = 1;
        SetMagnification(3);
        GridInPosX = GridInPosY = 0;
    }
    // View sets WheelBuf and mouse_z equal to m, so the wheel reads as unturned. Zoomer then
    // changes nothing until a test moves mouse_z.
    static void View(int m, int x, int y) {
        MagnifyFactor = m;
        GridInPosX = x;
        GridInPosY = y;
        WheelBuf = m;
        mouse_z = m;
        ReadMouse(); // what a tick copies
    }
    // The pointer over the middle of picture pixel (x, y) in the editing view.
    static void PointAtPicture(int x, int y) {
        // The screen position is the grid edge plus one, plus the offset in picture pixels times
        // the factor, plus half a factor to land mid-pixel. For example, at factor 5 with origin
        // 40, pixel 41 lands at GridPosX + 1 + 5 + 2.
        mouse_x = GridPosX + 1 + (x - GridInPosX) * MagnifyFactor + MagnifyFactor / 2;
        mouse_y = GridPosY + 1 + (y - GridInPosY) * MagnifyFactor + MagnifyFactor / 2;
        ReadMouse(); // what a tick copies
        // A code of 0 from CheckRange means the pointer is over the editing view.
        ASSERT_EQ(CheckRange(), 0);
    }
    static void PointAtPreview() {
        mouse_x = PreviewPosX + 100;
        mouse_y = PreviewPosY + 50;
        ReadMouse(); // what a tick copies
        // A code of 1 means the pointer is over the preview. An offset of (100, 50) stays inside
        // the preview at every zoom these tests use.
        ASSERT_EQ(CheckRange(), 1);
    }
};

// At factor 5 with origin (40, 30), screen offsets 1 to 5 fall in picture column 40, offset 6
// starts column 41 and offset 11 starts column 42. Going the other way, GetDataScreenX gives (41 -
// 40) * 5 = 5 and GetDataScreenY gives (32 - 30) * 5 = 10.
TEST_F(NavigationTest, GetDataMapsTheFirstScreenColumnsOfTheView) {
    View(5, 40, 30);
    struct Case {
        int offset, picture;
    };
    const Case cases[] = {{1, 40}, {5, 40}, {6, 41}, {11, 42}};
    for (const Case &c : cases) {
        mouse_x = GridPosX + c.offset;
        mouse_y = GridPosY + c.offset;
        ReadMouse(); // what a tick copies
        EXPECT_EQ(GetDataX(), c.picture) << "offset " << c.offset;
        EXPECT_EQ(GetDataY(), c.picture - 10) << "offset " << c.offset;
    }
    EXPECT_EQ(GetDataScreenX(41), 5);
    EXPECT_EQ(GetDataScreenY(32), 10);
}

// SetBackRange keeps the origin between 0 and the picture size minus what the view holds. At
// factor 6 the view holds 160 by 100 pixels, so the largest origin is (160, 100). At factor 32 it
// is 320 - 960/32 = 290 and 200 - 600/32 = 182.
TEST_F(NavigationTest, SetBackRangeKeepsTheOriginInsideThePicture) {
    struct Case {
        int m, x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {6, 500, 500, 160, 100}, // 160 x 100 picture pixels in view
        {6, -5, -7, 0, 0},        {6, 150, 90, 150, 90},
        {7, 500, 500, 183, 115},                     // 320 - 960 / 7, 200 - 600 / 7
        {32, 300, 190, 290, 182}, {3, 50, 40, 0, 0}, // the whole picture: always (0, 0)
    };
    for (const Case &c : cases) {
        View(c.m, c.x, c.y);
        SetBackRange();
        EXPECT_EQ(GridInPosX, c.expectedX) << "factor " << c.m << " from " << c.x;
        EXPECT_EQ(GridInPosY, c.expectedY) << "factor " << c.m << " from " << c.y;
    }
}

// The arrow keys step the origin by 8 and stop at the limits SetBackRange keeps. For example, 155
// + 8 stops at 160 at factor 6, and 176 + 8 stops at 183 at factor 7. Home and End jump to the x
// limits, PgUp and PgDn to the y limits.
TEST_F(NavigationTest, ScrollKeysMoveTheViewWithinItsLimits) {
    struct Case {
        int m, key, x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {6, KEY_RIGHT, 150, 0, 158, 0}, {6, KEY_RIGHT, 155, 0, 160, 0}, {6, KEY_RIGHT, 160, 0, 160, 0},
        {7, KEY_RIGHT, 170, 0, 178, 0}, {7, KEY_RIGHT, 176, 0, 183, 0}, {6, KEY_LEFT, 8, 5, 0, 5},
        {6, KEY_LEFT, 9, 5, 1, 5},      {6, KEY_DOWN, 7, 90, 7, 98},    {6, KEY_DOWN, 7, 95, 7, 100},
        {6, KEY_UP, 7, 20, 7, 12},      {6, KEY_UP, 7, 3, 7, 0},        {6, KEY_HOME, 100, 50, 0, 50},
        {6, KEY_END, 0, 50, 160, 50},   {7, KEY_END, 0, 50, 183, 50},   {6, KEY_PGUP, 40, 50, 40, 0},
        {6, KEY_PGDN, 40, 0, 40, 100},  {7, KEY_PGDN, 40, 0, 40, 115},
    };
    for (const Case &c : cases) {
        View(c.m, c.x, c.y);
        NavigationKey(c.key);
        EXPECT_EQ(GridInPosX, c.expectedX) << "factor " << c.m << " key " << c.key << " from " << c.x;
        EXPECT_EQ(GridInPosY, c.expectedY) << "factor " << c.m << " key " << c.key << " from " << c.y;
    }
}

// At factor 3 the largest origin is (0, 0), so every key must leave the view where it is.
TEST_F(NavigationTest, AtTheSmallestZoomEveryScrollKeyKeepsTheWholePicture) {
    for (int key : {KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP, KEY_HOME, KEY_END, KEY_PGUP, KEY_PGDN}) {
        View(3, 0, 0);
        NavigationKey(key);
        EXPECT_EQ(GridInPosX, 0) << "key " << key;
        EXPECT_EQ(GridInPosY, 0) << "key " << key;
    }
}

// After Right from origin 0 the view starts at picture column 8, so pixel (8, 0) is drawn just
// inside the grid's border. At preview zoom 1, the zoom rectangle's left side is drawn at preview
// column 8.
TEST_F(NavigationTest, ScrollingRedrawsTheViewAndTheZoomRectangle) {
    BmpPixel(8, 0) = 5;
    ZoomRectCol = 0x123456;
    View(6, 0, 0);
    NavigationKey(KEY_RIGHT);
    EXPECT_EQ(PixelAt(screen, GridPosX + 1, GridPosY + 1), C64Palette[5]);
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 3, PreviewPosY + 40), PixelAt(CRTpreview, 3, 40));
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 8, PreviewPosY + 40), 0x123456); // left side of the rectangle
}

// Ctrl moves the start edges and Alt moves the end edges, though with Alt, Home and PgUp move the
// start edges to 0. Start x may go up to 320 and end x stops at 320. In multicolour mode
// horizontal steps are 2 pixels and vertical steps stay 1.
TEST_F(NavigationTest, CtrlAndAltKeysMoveTheSelectionEdges) {
    struct Case {
        int key, shifts;
        int before[4], after[4]; // start x, start y, end x, end y
        // The default of 0 lets the hires rows leave this field out.
        int multicolour = 0;
    };
    const int ctrl = KB_CTRL_FLAG, alt = KB_ALT_FLAG;
    const Case cases[] = {
        {KEY_LEFT, ctrl, {10, 20, 100, 150}, {9, 20, 100, 150}},
        {KEY_LEFT, alt, {10, 20, 100, 150}, {10, 20, 99, 150}},
        {KEY_LEFT, ctrl | alt, {10, 20, 100, 150}, {9, 20, 100, 150}}, // Ctrl wins
        {KEY_LEFT, ctrl, {0, 20, 100, 150}, {0, 20, 100, 150}},
        {KEY_RIGHT, ctrl, {319, 20, 100, 150}, {320, 20, 100, 150}},
        {KEY_RIGHT, alt, {10, 20, 320, 150}, {10, 20, 320, 150}},
        {KEY_UP, ctrl, {10, 0, 100, 150}, {10, 0, 100, 150}},
        {KEY_UP, alt, {10, 20, 100, 150}, {10, 20, 100, 149}},
        {KEY_DOWN, ctrl, {10, 20, 100, 150}, {10, 21, 100, 150}},
        {KEY_DOWN, alt, {10, 20, 100, 200}, {10, 20, 100, 200}},
        {KEY_HOME, alt, {10, 20, 100, 150}, {0, 20, 100, 150}},
        {KEY_END, alt, {10, 20, 100, 150}, {10, 20, 319, 150}},
        {KEY_PGUP, alt, {10, 20, 100, 150}, {10, 0, 100, 150}},
        {KEY_PGDN, alt, {10, 20, 100, 150}, {10, 20, 100, 199}},
        {KEY_HOME, ctrl, {10, 20, 100, 150}, {10, 20, 100, 150}},   // Ctrl alone: Home moves the view
        {KEY_LEFT, ctrl, {10, 20, 100, 150}, {8, 20, 100, 150}, 1}, // multicolour: a wide pixel
        {KEY_RIGHT, alt, {10, 20, 100, 150}, {10, 20, 102, 150}, 1},
        {KEY_LEFT, ctrl, {1, 20, 100, 150}, {0, 20, 100, 150}, 1}, // not past the edge
        {KEY_UP, alt, {10, 20, 100, 150}, {10, 20, 100, 149}, 1},  // rows stay single
    };
    for (const Case &c : cases) {
        View(6, 40, 40);
        // With the AFLI flag off, the wide flag alone chooses between Multicolour and Hires.
        SetPictureMode(ModeStoredAs(false, c.multicolour));
        SelectionStartX = c.before[0];
        SelectionStartY = c.before[1];
        SelectionEndX = c.before[2];
        SelectionEndY = c.before[3];
        KeyShifts = c.shifts;
        NavigationKey(c.key);
        const int after[4] = {SelectionStartX, SelectionStartY, SelectionEndX, SelectionEndY};
        for (int i = 0; i < 4; i++) EXPECT_EQ(after[i], c.after[i]) << "key " << c.key << " edge " << i;
        // Moving the selection leaves the view alone; only Ctrl+Home, which is no selection key,
        // moves the origin x to 0.
        EXPECT_EQ(GridInPosX, c.key == KEY_HOME && c.shifts == ctrl ? 0 : 40) << "key " << c.key;
        EXPECT_EQ(GridInPosY, 40) << "key " << c.key;
    }
    // The cases switch modes and the fixture's TearDown does not reset the mode, so it is put back
    // here.
    SetPictureMode(PictureMode::Hires);
}

// Zoomer takes the new factor from the copied wheel value and moves the origin so that the picture
// pixel under the pointer stays under it. It also rewrites the zoom text.
TEST_F(NavigationTest, WheelZoomKeepsThePicturePixelUnderThePointer) {
    struct Case {
        int m, x, y, pictureX, pictureY, wheel;
    };
    const Case cases[] = {{3, 0, 0, 100, 50, 4},
                          {10, 100, 60, 150, 80, 16},
                          {8, 100, 60, 120, 70, 5},
                          {4, 20, 10, 200, 120, 32}};
    for (const Case &c : cases) {
        View(c.m, c.x, c.y);
        PointAtPicture(c.pictureX, c.pictureY);
        mouse_z = c.wheel;
        ReadMouse(); // what a tick copies
        Zoomer();
        EXPECT_EQ(MagnifyFactor, c.wheel);
        EXPECT_TRUE(TextShown(Places[AtZoomText].x, Places[AtZoomText].y, 0x80ffff, 0x252a49,
                              "Zoom: " + std::to_string(c.wheel) + "X "))
            << "zoom " << c.wheel;
        EXPECT_EQ(GetDataX(), c.pictureX) << "zoom " << c.m << " to " << c.wheel;
        EXPECT_EQ(GetDataY(), c.pictureY) << "zoom " << c.m << " to " << c.wheel;
    }
}

// The wheel value is clamped to the range 3 to 32 and written back to mouse_z, so the next turn
// starts from a valid factor. At factor 3 the origin returns to (0, 0).
TEST_F(NavigationTest, WheelZoomIsClampedToItsLimits) {
    struct Case {
        int wheel, expected;
    };
    const Case cases[] = {{1, 3}, {-4, 3}, {33, 32}, {40, 32}};
    for (const Case &c : cases) {
        View(10, 100, 60);
        PointAtPicture(120, 70);
        mouse_z = c.wheel;
        ReadMouse(); // what a tick copies
        Zoomer();
        EXPECT_EQ(MagnifyFactor, c.expected) << "wheel " << c.wheel;
        EXPECT_EQ(mouse_z, c.expected) << "wheel " << c.wheel;
        if (c.expected == 3) EXPECT_EQ(GridInPosX + GridInPosY, 0);
    }
}

// The dialog loop may move Allegro's mouse while a tick runs: the zoom works on the tick's copy only.
TEST_F(NavigationTest, WheelZoomUsesTheTicksCopyWhateverAllegroReadsMeanwhile) {
    View(10, 100, 60);
    PointAtPicture(120, 70);
    mouse_z = 12;
    ReadMouse();
    mouse_z = -50; // read after the copy: a wheel far below the smallest zoom
    mouse_x = 0;
    mouse_y = 0;
    Zoomer();
    // If Zoomer had read Allegro's values, it would have clamped to 3 and lost the pixel under the
    // pointer.
    EXPECT_EQ(MagnifyFactor, 12);
    EXPECT_EQ(GetDataX(), 120);
    EXPECT_EQ(GetDataY(), 70);
    EXPECT_GE(GridInPosX, 0);
    EXPECT_GE(GridInPosY, 0);
}

// Over the preview each call steps PreviewZoom by one toward the turn, keeping it between 1 and 4,
// whatever the size of the turn. A turn of -3 from 4 gives 3.
TEST_F(NavigationTest, WheelOverThePreviewStepsThePreviewZoomOnly) {
    struct Case {
        int zoom, turn, expected;
    };
    const Case cases[] = {{1, 1, 2}, {3, 1, 4}, {4, 1, 4}, {2, -1, 1}, {1, -1, 1}, {4, -3, 3}};
    for (const Case &c : cases) {
        View(6, 40, 40);
        PreviewZoom = static_cast<unsigned char>(c.zoom);
        PointAtPreview();
        mouse_z = WheelBuf + c.turn;
        ReadMouse(); // what a tick copies
        Zoomer();
        EXPECT_EQ(PreviewZoom, c.expected) << "zoom " << c.zoom << " turn " << c.turn;
        EXPECT_EQ(MagnifyFactor, 6);
        // mouse_z is set back to the view factor, so the preview's turn is not later read as a
        // view zoom.
        EXPECT_EQ(mouse_z, 6); // the wheel goes back to where it was
    }
}

TEST_F(NavigationTest, WheelElsewhereDoesNothing) {
    View(6, 40, 40);
    // The GUI's top right corner is neither view nor preview, which CheckRange reports as -1.
    mouse_x = GuiSizeX - 1;
    mouse_y = 1;
    ReadMouse(); // what a tick copies
    ASSERT_EQ(CheckRange(), -1);
    mouse_z = 9;
    ReadMouse(); // what a tick copies
    Zoomer();
    EXPECT_EQ(MagnifyFactor, 6);
    EXPECT_EQ(PreviewZoom, 1);
}

// Plain Space goes to 32, or to 3 when already at 32. Shift or Ctrl goes to 16, or to 3 when
// already at 16. Outside factor 3 the pixel under the pointer stays put.
TEST_F(NavigationTest, SpaceSwitchesBetweenTheWholePictureAndTheLargestZoom) {
    struct Case {
        int m, shifts, expected;
    };
    const Case cases[] = {{3, 0, 32},
                          {16, 0, 32},
                          {32, 0, 3},
                          {16, KB_SHIFT_FLAG, 3},
                          {5, KB_SHIFT_FLAG, 16},
                          {32, KB_SHIFT_FLAG, 16},
                          {3, KB_CTRL_FLAG, 16},
                          {16, KB_CTRL_FLAG, 3}};
    for (const Case &c : cases) {
        // At factor 3 the only valid origin is (0, 0), so the other cases start scrolled instead.
        View(c.m, c.m == Mag_min ? 0 : 100, c.m == Mag_min ? 0 : 60);
        PointAtPicture(110, 65);
        KeyShifts = c.shifts;
        NavigationKey(KEY_SPACE);
        EXPECT_EQ(MagnifyFactor, c.expected) << "factor " << c.m << " shifts " << c.shifts;
        EXPECT_EQ(mouse_z, c.expected);
        if (c.expected == Mag_min) continue; // the whole picture, whatever was under the pointer
        EXPECT_EQ(GetDataX(), 110);
        EXPECT_EQ(GetDataY(), 65);
    }
}

// The keypad keys step the factor by one, keep the pointed pixel in place and carry the wheel
// state along. At 32, Plus changes nothing.
TEST_F(NavigationTest, KeypadPlusAndMinusStepTheViewZoom) {
    View(5, 40, 20);
    PointAtPicture(100, 60);
    NavigationKey(KEY_PLUS_PAD);
    EXPECT_EQ(MagnifyFactor, 6);
    EXPECT_EQ(WheelBuf, 6);
    NavigationKey(KEY_MINUS_PAD);
    NavigationKey(KEY_MINUS_PAD);
    EXPECT_EQ(MagnifyFactor, 4);
    EXPECT_EQ(GetDataX(), 100);
    EXPECT_EQ(GetDataY(), 60);
    View(32, 290, 180);
    PointAtPicture(300, 190);
    NavigationKey(KEY_PLUS_PAD);
    EXPECT_EQ(MagnifyFactor, 32);
    EXPECT_EQ(mouse_z, 32);
}

// Over the preview the keypad keys change only PreviewZoom, here 1 to 3 and back to 2. The view
// factor and both wheel values stay at 6.
TEST_F(NavigationTest, KeypadPlusAndMinusOverThePreviewStepThePreviewZoom) {
    View(6, 40, 40);
    PointAtPreview();
    NavigationKey(KEY_PLUS_PAD);
    NavigationKey(KEY_PLUS_PAD);
    EXPECT_EQ(PreviewZoom, 3);
    NavigationKey(KEY_MINUS_PAD);
    EXPECT_EQ(PreviewZoom, 2);
    EXPECT_EQ(MagnifyFactor, 6);
    EXPECT_EQ(WheelBuf, 6);
    EXPECT_EQ(mouse_z, 6);
}
} // namespace
