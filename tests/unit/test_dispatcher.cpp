// The input dispatcher driven tick by tick, with the mouse and modifier state set by hand.
#include "CellColours.h"
#include "Headless.h"
#include "KeptValue.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/KeyPress.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "display/Underlay.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "shell/UndoCommands.h"
#include "tools/Pen.h"
#include "tools/Selection.h"
#include "tools/Shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {
using Pixels = std::set<std::pair<int, int>>;

constexpr int Left = 1, Right = 2, Middle = 4; // mouse_b bits
constexpr unsigned char Background = 0;

// The visible pixels that are not the background colour.
Pixels PaintedPixels() {
    Pixels painted;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) != Background) painted.insert({x, y});
    return painted;
}

// The picture all background and its clash counts 0.
void ClearPicture() {
    std::fill(std::begin(BmpData), std::end(BmpData), Background);
    std::fill(std::begin(ClashCnt), std::end(ClashCnt), 0);
}

// Layout of magnification 4, a picture of colour 0, pen 4 without dither, clash mode OFF, no button held.
class DispatcherTest : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        StartHeadlessLayout(4);
        Keep(DrawMode, PenDiameter, DitherMode, Dither2Col, RectFill, ClashTestMode, Mode, DrawCol1, DrawCol2,
             ActChar, ActChrBuf, MagnifyFactor, GridInPosX, GridInPosY, PreviewZoom, WheelBuf, mouse_x,
             mouse_y, mouse_z, mouse_b, key_shifts, MButtBuf, mouse_x_buf, mouse_y_buf, GUIregion,
             PrevGUIregion, RepeatCounter, ClashTimer, BlinkOn, FlashingColor, colbuf, ZoomRectColCnt,
             ZoomRectCol, TempPosX, TempPosY, TempPosX2, TempPosY2, TempStartX, TempStartY, mousestartx,
             mousestarty, ShapeDrawn, ShapeRightButt, GridMode, FLIbugCol1, FLIbugCol2, FLIbugCol3,
             PrevStartX, PrevStartY, GestureUnderWay, PenBrush, PasteTransparent, ClipBoardSizeX,
             ClipBoardSizeY);

        DrawCol2 = Background;
        SetPictureMode(PictureMode::Hires); // before InitBmp, which fills the FLI strip in AFLI mode
        InitBmp();
        DrawCol1 = 5;
        DrawCol2 = 2;
        DrawMode = Tool::Pen;
        PenDiameter = 4;
        PenBrush = PasteTransparent = 0;
        DitherMode = Dither2Col = RectFill = 0;
        ClashTestMode = ClashMode::Off;
        GridMode = 0;
        GridInPosX = GridInPosY = 0;
        PreviewZoom = 1;
        PrevStartX = PrevStartY = 0;
        mouse_z = WheelBuf = 4;
        mouse_x = 0;
        mouse_y = 0;
        mouse_b = MButtBuf = 0;
        key_shifts = 0;
        RepeatCounter = 0;
        ClashTimer = 0;
        BlinkOn = 0;
        ShapeDrawn = ShapeRightButt = 0;
        GestureUnderWay = false;
        GUIregion = PrevGUIregion = -1;
        InputProcessing = 0;
        PrevRightClick = 0;
    }
    void TearDown() override {
        RestoreKept();
        InputProcessing = 0;
        PrevRightClick = 0;
    }

    static void Tick(int buttons) {
        mouse_b = buttons;
        GetControls();
    }
    // The pointer over the middle of picture pixel (x, y) in the editing view.
    static void PointAtPixel(int x, int y) {
        mouse_x = GridPosX + 1 + (x - GridInPosX) * MagnifyFactor + MagnifyFactor / 2;
        mouse_y = GridPosY + 1 + (y - GridInPosY) * MagnifyFactor + MagnifyFactor / 2;
    }
    static void PointAtToolBar(int column) {
        mouse_x = TBPosX + column * TButtSize + TButtSize / 2;
        mouse_y = TBPosY + TBSizeY / 2;
    }
    static void PointAtPreview(int x, int y) {
        mouse_x = PreviewPosX + x;
        mouse_y = PreviewPosY + y;
    }
    // The pointer over nothing the dispatcher acts on.
    static void PointAtNothing() {
        mouse_x = 0;
        mouse_y = 0;
    }
    // Holds the buttons for n ticks, calling `after` with the tick number (from 1) after each one.
    static void Hold(int buttons, int n, const std::function<void(int)> &after) {
        for (int t = 1; t <= n; t++) {
            Tick(buttons);
            after(t);
        }
    }

    // Hands the key to the panel's key object of its scancode, as the dialog manager does once it read the
    // key from the keyboard buffer.
    static void PressKeyObject(int scancode, int character = 0) {
        for (DIALOG *d = Pixolithdialog; d->proc; d++)
            if (d->proc == KeyCommandProc && d->d1 == scancode) {
                d->proc(MSG_XCHAR, d, scancode << 8 | character);
                return;
            }
        FAIL() << "no key object for scancode " << scancode;
    }
};

TEST_F(DispatcherTest, PollingWithoutDriversLeavesTheMouseAndKeyboardGlobalsAlone) {
    mouse_x = 123;
    mouse_y = 45;
    mouse_z = 7;
    mouse_b = 5;
    key_shifts = KB_SHIFT_FLAG | KB_CTRL_FLAG;
    poll_mouse();
    poll_keyboard();
    EXPECT_EQ(mouse_x, 123);
    EXPECT_EQ(mouse_y, 45);
    EXPECT_EQ(mouse_z, 7);
    EXPECT_EQ(mouse_b, 5);
    EXPECT_EQ(key_shifts, KB_SHIFT_FLAG | KB_CTRL_FLAG);
}

TEST_F(DispatcherTest, ClashBlinkStepsTheCounterAndTheOutlineColour) {
    struct Case {
        int timer, blinkBefore, timerAfter, blinkAfter, colour;
    };
    const Case cases[] = {
        {-1, 0, 69, 1, 0x101010},                           // restart: the bright phase begins
        {63, 1, 62, 1, 0xe0e0e0}, {62, 1, 61, 0, 0xe0e0e0}, // 70 - 70 / 8: the bright phase ends
        {50, 1, 49, 1, 0xe0e0e0}, {50, 0, 49, 0, 0xe0e0e0}, // mid-period: BlinkOn is left alone
        {17, 0, 16, 0, 0xe0e0e0}, {16, 0, 15, 0, 0x101010}, {0, 0, -1, 0, 0xe0e0e0}, // bit 4 of -1 is set
    };
    PointAtNothing();
    for (const Case &c : cases) {
        ClashTimer = c.timer;
        BlinkOn = c.blinkBefore;
        Tick(0);
        EXPECT_EQ(ClashTimer, c.timerAfter) << "from " << c.timer;
        EXPECT_EQ(BlinkOn, c.blinkAfter) << "from " << c.timer;
        EXPECT_EQ(FlashingColor, c.colour) << "from " << c.timer;
        EXPECT_EQ(colbuf, FlashingColor) << "from " << c.timer;
    }
}

TEST_F(DispatcherTest, ClashBlinkHasAPeriodOf71TicksEightOfThemBright) {
    PointAtNothing();
    ClashTimer = -1;
    std::vector<int> brightTicks, restarts;
    for (int t = 0; t < 3 * 71; t++) {
        const int before = ClashTimer;
        Tick(0);
        if (before < 0) restarts.push_back(t);
        if (BlinkOn) brightTicks.push_back(t);
    }
    EXPECT_EQ(restarts, (std::vector<int>{0, 71, 142}));
    std::vector<int> expectedBright;
    for (int start : {0, 71, 142})
        for (int t = start; t < start + 8; t++) expectedBright.push_back(t);
    EXPECT_EQ(brightTicks, expectedBright);
}

TEST_F(DispatcherTest, OnlyTheTestModeRecountsClashesWhenTheBlinkChangesPhase) {
    static const char *const threeColours[8] = {"01200000", "00000000", "00000000", "00000000",
                                                "00000000", "00000000", "00000000", "00000000"};
    constexpr int cell = 3 + 2 * NoOfChrX;
    PointAtNothing();
    for (ClashMode mode : AllClashModes)
        for (int timer : {-1, 62, 30}) {
            ClearPicture();
            PaintCell(SelChrPosX(cell), SelChrPosY(cell), threeColours);
            ClashTestMode = mode;
            ClashTimer = timer;
            Tick(0);
            const bool phaseChange = timer == -1 || timer == 62;
            EXPECT_EQ(ClashCnt[cell * 8], mode == ClashMode::Test && phaseChange ? 3 : 0)
                << "clash mode " << mode << " timer " << timer;
        }
}

TEST_F(DispatcherTest, ZoomRectangleGreyFallsAndRisesOverSixtyTicks) {
    MagnifyFactor = 8; // zoomed in: the rectangle's top edge runs along the preview's first row
    PointAtNothing();
    ZoomRectColCnt = 0;
    const int x = PreviewPosX + 10, y = PreviewPosY;
    constexpr int Marker = 0x123456;
    for (int round = 0; round < 2; round++) {
        putpixel(screen, x, y, Marker);
        Tick(0);
        EXPECT_EQ(ZoomRectColCnt, 60);
        EXPECT_EQ(PixelAt(screen, x, y), Marker) << "the tick that restarts the count draws nothing";
        for (int count = 59; count >= 0; count--) {
            Tick(0);
            const int grey = std::abs(count - 30) * 8; // 232 down to 0, up to 240
            ASSERT_EQ(ZoomRectCol, grey * 0x010101) << "count " << count;
            ASSERT_EQ(PixelAt(screen, x, y), grey * 0x010101) << "count " << count;
        }
    }
}

TEST_F(DispatcherTest, LeavingTheViewWipesItsOutlinesOnce) {
    const int x = GridPosX + 10, y = GridPosY + 10;
    constexpr int Marker = 0x123456; // stands for an outline left on the view
    GridDrawer(GridCol);             // the view on the screen as drawn, the copy the wipe restores
    PointAtPixel(100, 100);
    Tick(0);
    const int clean = PixelAt(screen, x, y);
    ASSERT_NE(clean, Marker);
    struct Step {
        const char *where;
        int region;
        bool wiped;
    };
    const Step steps[] = {
        {"onto the window margin", -1, true}, {"within the margin", -1, false},
        {"onto the tool bar", 2, true},       {"within the tool bar", 2, false},
        {"onto the preview", 1, true},        {"within the preview", 1, false},
    };
    for (const Step &s : steps) {
        if (s.region == -1) PointAtNothing();
        if (s.region == 1) PointAtPreview(20, 20);
        if (s.region == 2) PointAtToolBar(s.wiped ? 3 : 4);
        putpixel(screen, x, y, Marker);
        Tick(0);
        EXPECT_EQ(PixelAt(screen, x, y), s.wiped ? clean : Marker) << s.where;
    }
}

// Ticks never overlap with the library's single timer thread; if one did, it would act on nothing and
// leave the running tick's copy of the mouse alone.
TEST_F(DispatcherTest, ATickDuringAnotherActsOnNothingAndAPressMadeMeanwhileCountsAfterwards) {
    PointAtToolBar(3);                     // a press here chooses the line tool
    MouseX = MouseY = MouseZ = MouseB = 0; // the running tick's copy
    InputProcessing = 1;
    ClashTimer = 40;
    RepeatCounter = 15;
    ZoomRectColCnt = 20;
    const int regionBefore = GUIregion;
    std::vector<unsigned char> picture(std::begin(BmpData), std::end(BmpData));
    Tick(Left);
    EXPECT_EQ(MouseB, 0) << "the running tick's copy is not touched";
    EXPECT_EQ(MouseX, 0);
    EXPECT_EQ(GUIregion, regionBefore) << "the region is not looked at";
    EXPECT_EQ(InputProcessing.load(), 1) << "the running tick clears the flag";
    EXPECT_EQ(ClashTimer, 40);
    EXPECT_EQ(RepeatCounter, 15);
    EXPECT_EQ(ZoomRectColCnt, 20);
    EXPECT_EQ(DrawMode, Tool::Pen);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), BmpData));

    // The running tick stores the state it acted on, so the press is an edge at the next tick.
    InputProcessing = 0;
    Tick(Left);
    EXPECT_EQ(DrawMode, Tool::Line);
    EXPECT_EQ(InputProcessing.load(), 0);
    EXPECT_EQ(ClashTimer, 39);
}

TEST_F(DispatcherTest, RegionsEndOneScreenPixelInsideEveryEdge) {
    struct Case {
        const char *where;
        int magnification, originX, originY, x, y, region;
    };
    const int midViewX = GridPosX + GridSizeX / 2, midViewY = GridPosY + GridSizeY / 2;
    const int midPrevX = PreviewPosX + FieldSizeX / 2, midPrevY = PreviewPosY + FieldSizeY / 2;
    const int midTBX = TBPosX + TBSizeX / 2, midTBY = TBPosY + TBSizeY / 2;
    // At magnification 7 the view shows 182 x 114 picture pixels: from the largest origin (138, 86)
    // the picture ends 6 screen pixels before the view's right edge and 2 before its bottom edge.
    const Case cases[] = {
        {"view left edge", 4, 0, 0, GridPosX, midViewY, -1},
        {"view left", 4, 0, 0, GridPosX + 1, midViewY, 0},
        {"view right", 4, 0, 0, GridPosX + GridSizeX - 1, midViewY, 0},
        {"view right edge", 4, 0, 0, GridPosX + GridSizeX, midViewY, -1},
        {"view top edge", 4, 0, 0, midViewX, GridPosY, -1},
        {"view top", 4, 0, 0, midViewX, GridPosY + 1, 0},
        {"view bottom", 4, 0, 0, midViewX, GridPosY + GridSizeY - 1, 0},
        {"view bottom edge", 4, 0, 0, midViewX, GridPosY + GridSizeY, -1},
        {"preview left edge", 4, 0, 0, PreviewPosX, midPrevY, -1},
        {"preview left", 4, 0, 0, PreviewPosX + 1, midPrevY, 1},
        {"preview right", 4, 0, 0, PreviewPosX + FieldSizeX - 1, midPrevY, 1},
        {"preview right edge", 4, 0, 0, PreviewPosX + FieldSizeX, midPrevY, -1},
        {"preview top edge", 4, 0, 0, midPrevX, PreviewPosY, -1},
        {"preview top", 4, 0, 0, midPrevX, PreviewPosY + 1, 1},
        {"preview bottom", 4, 0, 0, midPrevX, PreviewPosY + FieldSizeY - 1, 1},
        {"preview bottom edge", 4, 0, 0, midPrevX, PreviewPosY + FieldSizeY, -1},
        {"tool bar left edge", 4, 0, 0, TBPosX, midTBY, -1},
        {"tool bar left", 4, 0, 0, TBPosX + 1, midTBY, 2},
        {"tool bar right", 4, 0, 0, TBPosX + TBSizeX - 1, midTBY, 2},
        {"tool bar right edge", 4, 0, 0, TBPosX + TBSizeX, midTBY, -1},
        {"tool bar top edge", 4, 0, 0, midTBX, TBPosY, -1},
        {"tool bar top", 4, 0, 0, midTBX, TBPosY + 1, 2},
        {"tool bar bottom", 4, 0, 0, midTBX, TBPosY + TBSizeY - 1, 2},
        {"tool bar bottom edge", 4, 0, 0, midTBX, TBPosY + TBSizeY, -1},
        {"zoomed, last picture column", 7, 138, 86, GridPosX + 182 * 7 - 1, midViewY, 0},
        {"zoomed, strip right of the picture", 7, 138, 86, GridPosX + 182 * 7, midViewY, -1},
        {"zoomed, strip at the view's right edge", 7, 138, 86, GridPosX + GridSizeX - 1, midViewY, -1},
        {"zoomed, last picture row", 7, 138, 86, midViewX, GridPosY + 114 * 7 - 1, 0},
        {"zoomed, strip below the picture", 7, 138, 86, midViewX, GridPosY + 114 * 7, -1},
        {"zoomed from the origin, right", 7, 0, 0, GridPosX + GridSizeX - 1, midViewY, 0},
        {"zoomed from the origin, bottom", 7, 0, 0, midViewX, GridPosY + GridSizeY - 1, 0},
    };
    for (const Case &c : cases) {
        MagnifyFactor = c.magnification;
        GridInPosX = c.originX;
        GridInPosY = c.originY;
        mouse_x = c.x;
        mouse_y = c.y;
        ReadMouse();
        EXPECT_EQ(CheckRange(), c.region) << c.where;
    }
    // A tick finds the same region and keeps it as the previous one.
    Tick(0);
    EXPECT_EQ(GUIregion, CheckRange());
    EXPECT_EQ(PrevGUIregion, GUIregion);
}

// How often a held repeating tool-bar button has acted by tick t (the press is tick 1):
// at the press, 14 ticks later, then every 4 ticks.
int RepeatsUpTo(int tick) {
    return tick < 15 ? 1 : 2 + (tick - 15) / 4;
}

TEST_F(DispatcherTest, HeldPenButtonRepeatsInTheToolBarRhythm) {
    struct Case {
        const char *what;
        int buttons;
        Tool tool;
        int diameter, step;
        bool firstChoosesPen;
    };
    const Case cases[] = {
        {"left grows the pen", Left, Tool::Pen, 4, 4, false},
        {"right shrinks the pen", Right, Tool::Pen, 32, -4, false},
        {"left with the line tool first chooses the pen", Left, Tool::Line, 4, 4, true},
        {"right with the circle tool first chooses the pen", Right, Tool::Circle, 20, -4, true},
    };
    for (const Case &c : cases) {
        DrawMode = c.tool;
        PenDiameter = c.diameter;
        PointAtToolBar(2);
        Tick(0);
        Hold(c.buttons, 50, [&](int t) {
            const int steps = RepeatsUpTo(t) - (c.firstChoosesPen ? 1 : 0);
            const int expected = std::clamp(c.diameter + steps * c.step, 4, 32);
            ASSERT_EQ(PenDiameter, expected) << c.what << ", tick " << t;
            ASSERT_EQ(DrawMode, Tool::Pen) << c.what << ", tick " << t;
        });
        Tick(0);
    }
}

TEST_F(DispatcherTest, ButtonHeldIntoTheToolBarRepeatsWithoutActingAtEntry) {
    PenDiameter = 4;
    PointAtNothing();
    Tick(0);
    Tick(Left);
    PointAtToolBar(2);
    // The counter reaches 0 at the 15th tick in the bar, then every 4 ticks.
    Hold(Left, 19, [&](int t) { ASSERT_EQ(PenDiameter, 4 + 4 * (t >= 15) + 4 * (t >= 19)) << "tick " << t; });
}

TEST_F(DispatcherTest, HeldUndoButtonUndoesAndRedoesInTheToolBarRhythm) {
    for (int i = 0; i < 12; i++) { // twelve changes: more than the ticks below undo
        StoreUndo();
        BmpPixel(i, 0) = 1;
    }
    const unsigned char top = UndoPointer;
    PointAtToolBar(7);
    Tick(0);
    Hold(Left, 40, [&](int t) {
        ASSERT_EQ(UndoPointer, static_cast<unsigned char>(top - RepeatsUpTo(t))) << "undo, tick " << t;
    });
    EXPECT_EQ(BmpPixel(3, 0), 1);
    EXPECT_EQ(BmpPixel(4, 0), Background) << "eight steps back the fifth change is gone";
    Tick(0);
    Hold(Right, 40, [&](int t) {
        ASSERT_EQ(UndoPointer, static_cast<unsigned char>(top - 8 + RepeatsUpTo(t))) << "redo, tick " << t;
    });
    EXPECT_EQ(BmpPixel(11, 0), 1);
}

TEST_F(DispatcherTest, PressOnlyToolBarButtonsActOnceWhileHeld) {
    struct Case {
        int column, buttons;
        Tool tool;
        int dither, dither2;
    };
    const Case cases[] = {
        {0, Left, Tool::Selection, 0, 0}, {0, Right, Tool::Selection, 0, 0}, {1, Left, Tool::Pen, 1, 0},
        {1, Right, Tool::Pen, 0, 1},      {3, Left, Tool::Line, 0, 0},       {4, Left, Tool::Rectangle, 0, 0},
        {5, Left, Tool::Circle, 0, 0},    {6, Left, Tool::Fill, 0, 0},       {3, Right, Tool::Pen, 0, 0},
        {8, Left, Tool::Pen, 0, 0}, // the frame's last pixel
    };
    for (const Case &c : cases) {
        DrawMode = Tool::Pen;
        DitherMode = Dither2Col = RectFill = 0;
        PointAtToolBar(c.column);
        if (c.column == 8) mouse_x = TBPosX + TBSizeX - 1;
        Tick(0);
        Hold(c.buttons, 30, [](int) {});
        EXPECT_EQ(DrawMode, c.tool) << "column " << c.column << " buttons " << c.buttons;
        EXPECT_EQ(DitherMode, c.dither) << "column " << c.column << " buttons " << c.buttons;
        EXPECT_EQ(Dither2Col, c.dither2) << "column " << c.column << " buttons " << c.buttons;
        EXPECT_EQ(RectFill, 0) << "column " << c.column << " buttons " << c.buttons;
        Tick(0);
    }
    // A press on the chosen rectangle tool switches to filled rectangles, once.
    DrawMode = Tool::Rectangle;
    PointAtToolBar(4);
    Hold(Left, 30, [](int) {});
    EXPECT_EQ(DrawMode, Tool::Rectangle);
    EXPECT_EQ(RectFill, 1);
}

TEST_F(DispatcherTest, WithBothButtonsHeldOnlyTheLeftActs) {
    PointAtPixel(50, 60);
    Tick(0);
    Tick(Left | Right);
    EXPECT_EQ(PaintedPixels(), (Pixels{{50, 60}}));
    EXPECT_EQ(BmpPixel(50, 60), DrawCol1);
    Tick(0);

    PointAtToolBar(2);
    PenDiameter = 16;
    Tick(Left | Right);
    EXPECT_EQ(PenDiameter, 20);
    Tick(0);

    MagnifyFactor = 8;
    PointAtPreview(200, 150);
    Tick(Left | Right);
    EXPECT_EQ(GridInPosX, 120) << "the left button centres the view";
    EXPECT_EQ(PrevRightClick.load(), 0) << "the right button asks for no export";
}

TEST_F(DispatcherTest, RightPressOnThePreviewAsksForOneExport) {
    PointAtPreview(100, 100);
    int requests = 0;
    for (int press = 0; press < 2; press++) {
        Tick(0);
        Hold(Right, 10, [&](int) {
            requests += PrevRightClick.exchange(0); // the main loop takes each request
        });
    }
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(GridInPosX, 0);
}

TEST_F(DispatcherTest, LeftPressOnThePreviewCentresTheZoomedView) {
    struct Case {
        int magnification, previewZoom, x, y, centreX, centreY;
    };
    // At magnification 8 the view shows 160 x 100 picture pixels, at 7 182 x 114.
    const Case cases[] = {
        {8, 1, 200, 150, 120, 100}, // 200 - 160 / 2, 150 - 100 / 2
        {8, 1, 300, 190, 160, 100}, // clamped to the largest origin
        {8, 1, 10, 10, 0, 0},       // clamped to the smallest
        {7, 1, 100, 100, 9, 43},    // 100 - 182 / 2, 100 - 114 / 2
        {8, 2, 200, 150, 7, 9},     // a magnified preview: nothing
        {4, 1, 200, 150, 7, 9},     // the whole picture already: nothing
    };
    for (const Case &c : cases) {
        MagnifyFactor = c.magnification;
        PreviewZoom = c.previewZoom;
        GridInPosX = 7;
        GridInPosY = 9;
        PointAtPreview(c.x, c.y);
        Tick(0);
        Tick(Left);
        EXPECT_EQ(GridInPosX, c.centreX) << "magnification " << c.magnification << " at " << c.x;
        EXPECT_EQ(GridInPosY, c.centreY) << "magnification " << c.magnification << " at " << c.y;
        PointAtPreview(c.x / 2, c.y / 2);
        Tick(Left); // only the press centres the view
        EXPECT_EQ(GridInPosX, c.centreX) << "magnification " << c.magnification << " held";
        EXPECT_EQ(GridInPosY, c.centreY) << "magnification " << c.magnification << " held";
    }
}

TEST_F(DispatcherTest, MiddleButtonDragKeepsTheGrabbedPointUnderThePointer) {
    struct Step {
        int offsetX, offsetY, originX, originY, underX, underY;
    };
    // Magnification 8: picture column = offset / 8 + origin, origins 0..160 and 0..100.
    const Step steps[] = {
        {404, 324, 50, 40, 100, 80}, // the press grabs (100, 80)
        {324, 324, 60, 40, 100, 80}, // ten pixels left
        {324, 284, 60, 45, 100, 80}, // five pixels up
        {884, 284, 0, 45, 110, 80},  // seventy right: the origin stops at 0, the pointer grabs (110, 80)
        {404, 284, 60, 45, 110, 80}, // back left: the new grab stays under the pointer
        {404, 4, 60, 80, 110, 80},   // to the view's top
        {405, 4, 60, 80, 110, 80},   // within the same picture pixel: no change
    };
    MagnifyFactor = 8;
    GridInPosX = 50;
    GridInPosY = 40;
    mouse_x = GridPosX + 1 + steps[0].offsetX;
    mouse_y = GridPosY + 1 + steps[0].offsetY;
    Tick(0);
    for (const Step &s : steps) {
        mouse_x = GridPosX + 1 + s.offsetX;
        mouse_y = GridPosY + 1 + s.offsetY;
        Tick(Middle);
        EXPECT_EQ(GridInPosX, s.originX) << "at " << s.offsetX << ", " << s.offsetY;
        EXPECT_EQ(GridInPosY, s.originY) << "at " << s.offsetX << ", " << s.offsetY;
        EXPECT_EQ(GetDataX(), s.underX) << "at " << s.offsetX << ", " << s.offsetY;
        EXPECT_EQ(GetDataY(), s.underY) << "at " << s.offsetX << ", " << s.offsetY;
    }
    EXPECT_EQ(PaintedPixels(), Pixels{});
}

TEST_F(DispatcherTest, PenStrokeJoinsItsPositionsAsOneUndoStep) {
    struct Case {
        int buttons;
        unsigned char colour;
    };
    const Case cases[] = {{Left, 5}, {Right, 2}};
    // From (40, 40) to (44, 42) the stepping line takes (41, 41), (42, 41), (43, 42); then straight down.
    const Pixels stroke = {{40, 40}, {41, 41}, {42, 41}, {43, 42}, {44, 42},
                           {44, 43}, {44, 44}, {44, 45}, {44, 46}};
    for (const Case &c : cases) {
        ClearPicture();
        const unsigned char undoBefore = UndoPointer;
        PointAtPixel(40, 40);
        Tick(0);
        Tick(c.buttons);
        EXPECT_EQ(PaintedPixels(), (Pixels{{40, 40}})) << "the press stamps once";
        Tick(c.buttons);
        EXPECT_EQ(PaintedPixels(), (Pixels{{40, 40}})) << "held still: nothing more";
        PointAtPixel(44, 42);
        Tick(c.buttons);
        PointAtPixel(44, 46);
        Tick(c.buttons);
        Tick(0);
        EXPECT_EQ(PaintedPixels(), stroke) << "buttons " << c.buttons;
        for (const auto &p : stroke) EXPECT_EQ(BmpPixel(p.first, p.second), c.colour);
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + 1)) << "buttons " << c.buttons;
        Undoer();
        EXPECT_EQ(PaintedPixels(), Pixels{}) << "one undo takes the whole stroke back";
    }
}

TEST_F(DispatcherTest, ShiftClickPicksADrawingColourFromThePicture) {
    struct Case {
        const char *what;
        int buttons;
        Tool tool;
        int x, y;
        unsigned char col1, col2;
    };
    const Case cases[] = {
        {"left", Left, Tool::Pen, 30, 50, 7, 2},
        {"right", Right, Tool::Pen, 31, 50, 5, 9},
        {"left, line tool", Left, Tool::Line, 30, 50, 7, 2},
        {"right, circle tool", Right, Tool::Circle, 31, 50, 5, 9},
        {"left, selection tool: selects instead", Left, Tool::Selection, 30, 50, 5, 2},
    };
    for (const Case &c : cases) {
        ClearPicture();
        BmpPixel(30, 50) = 7;
        BmpPixel(31, 50) = 9;
        DrawCol1 = 5;
        DrawCol2 = 2;
        DrawMode = c.tool;
        PointAtPixel(c.x, c.y);
        Tick(0);
        key_shifts = KB_SHIFT_FLAG;
        Tick(c.buttons);
        Tick(c.buttons);
        EXPECT_EQ(DrawCol1, c.col1) << c.what;
        EXPECT_EQ(DrawCol2, c.col2) << c.what;
        EXPECT_EQ(PaintedPixels(), (Pixels{{30, 50}, {31, 50}})) << c.what;
        if (c.tool != Tool::Selection) EXPECT_EQ(ShapeDrawn, 0) << c.what << ": no drag begins";
        key_shifts = 0;
        Tick(0);
    }
}

TEST_F(DispatcherTest, CtrlDragRecoloursTheColourUnderThePointerCellByCell) {
    struct Case {
        int buttons;
        unsigned char colour;
    };
    const Case cases[] = {{Left, 5}, {Right, 2}};
    static const char *const threes[8] = {"33000000", "00300000", "00030000", "00000000",
                                          "00000000", "00000000", "00000033", "33333333"};
    static const char *const fours[8] = {"44000000", "04000000", "00000000", "00000000",
                                         "00000000", "00000000", "00000000", "00000004"};
    constexpr int first = 10 + 5 * NoOfChrX, second = first + 1; // cells at (80, 40) and (88, 40)
    for (const Case &c : cases) {
        ClearPicture();
        PaintCell(SelChrPosX(0), SelChrPosY(0), threes);
        PaintCell(SelChrPosX(first), SelChrPosY(first), threes);
        PaintCell(SelChrPosX(second), SelChrPosY(second), fours);
        BmpPixel(90, 47) = 3; // a 3 left in the second cell, where colour 4 is replaced
        std::vector<unsigned char> expected(std::begin(BmpData), std::end(BmpData));
        auto replaceInCell = [&](int cell, unsigned char from) {
            for (int x = SelChrPosX(cell); x < SelChrPosX(cell) + 8; x++)
                for (int y = SelChrPosY(cell); y < SelChrPosY(cell) + 8; y++)
                    if (BmpPixel(x, y) == from) expected[x * BmpColumnSize + y] = c.colour;
        };
        replaceInCell(first, 3);
        replaceInCell(second, 4);
        const unsigned char undoBefore = UndoPointer;

        PointAtPixel(82, 41); // a 3 of the first cell
        Tick(0);
        ActChar = 0; // a stale active cell: the tick must find the cell under the pointer
        key_shifts = KB_CTRL_FLAG;
        Tick(c.buttons);
        EXPECT_EQ(ActChar, first);
        PointAtPixel(89, 41); // a 4 of the second cell
        Tick(c.buttons);
        EXPECT_EQ(ActChar, second);
        key_shifts = 0;
        Tick(0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), BmpData)) << "buttons " << c.buttons;
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + 1)) << "one step for the drag";
    }
}

TEST_F(DispatcherTest, CtrlClickInTheFLIStripSetsTheStripColourOfItsCellColumn) {
    struct Case {
        int buttons, x;
        unsigned char strip1, strip2, strip3;
        bool pictureChanges;
    };
    const Case cases[] = {
        {Left, 3, 5, 0, 0, false},   {Right, 12, 0, 2, 0, false}, {Left, 20, 0, 0, 5, false},
        {Right, 23, 0, 0, 2, false}, {Left, 24, 0, 0, 0, true}, // the first cell column beyond the strip
    };
    SetPictureMode(PictureMode::AFLI);
    for (const Case &c : cases) {
        ClearPicture();
        BmpPixel(c.x, 60) = 3;
        FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
        const unsigned char undoBefore = UndoPointer;
        PointAtPixel(c.x, 60);
        Tick(0);
        key_shifts = KB_CTRL_FLAG;
        Tick(c.buttons);
        key_shifts = 0;
        Tick(0);
        EXPECT_EQ(FLIbugCol1, c.strip1) << "column " << c.x;
        EXPECT_EQ(FLIbugCol2, c.strip2) << "column " << c.x;
        EXPECT_EQ(FLIbugCol3, c.strip3) << "column " << c.x;
        EXPECT_EQ(BmpPixel(c.x, 60), c.pictureChanges ? 5 : 3) << "column " << c.x;
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + (c.pictureChanges ? 1 : 0)))
            << "column " << c.x;
    }
}

// Ctrl-clicking a pixel that already has the colour changes nothing: no undo step, no redraw.
TEST_F(DispatcherTest, CtrlClickOnAPixelOfTheSameColourStoresNoStepAndDrawsNothing) {
    ClearPicture();
    BmpPixel(82, 41) = DrawCol1;
    PointAtPixel(82, 41);
    Tick(0);
    const unsigned char undoBefore = UndoPointer;
    clear_to_color(DrawGrid, 0x123456);
    key_shifts = KB_CTRL_FLAG;
    Tick(Left);
    Tick(Left);
    key_shifts = 0;
    Tick(0);
    EXPECT_EQ(UndoPointer, undoBefore);
    EXPECT_EQ(PixelAt(DrawGrid, 0, 0), 0x123456) << "the view was not redrawn";
}

// A drag that starts on a pixel of the same colour still gets its own undo step, taken at its first change.
TEST_F(DispatcherTest, CtrlDragStartingOnTheSameColourGetsItsOwnUndoStep) {
    ClearPicture();
    BmpPixel(82, 41) = DrawCol1;
    PointAtPixel(82, 41);
    Tick(0);
    const unsigned char undoBefore = UndoPointer;
    key_shifts = KB_CTRL_FLAG;
    Tick(Left);
    PointAtPixel(90, 41); // the next cell, all background
    Tick(Left);
    PointAtPixel(98, 41);
    Tick(Left);
    key_shifts = 0;
    Tick(0);
    EXPECT_EQ(BmpPixel(90, 41), DrawCol1);
    EXPECT_EQ(BmpPixel(98, 41), DrawCol1);
    EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + 1));
    Undoer();
    EXPECT_EQ(BmpPixel(90, 41), Background);
    EXPECT_EQ(BmpPixel(98, 41), Background) << "one undo takes back the whole drag";
    EXPECT_EQ(BmpPixel(82, 41), DrawCol1);
}

// Every Ctrl-drag that changes a cell takes its own undo step, also one that starts where it changes no
// pixel: in the FLI strip, or outside the view, before it moves over the picture.
TEST_F(DispatcherTest, CtrlDragStartingOffThePictureTakesItsOwnUndoStep) {
    struct Case {
        const char *start;
        unsigned char afli;
        void (*pointAtStart)();
    };
    const Case cases[] = {{"in the FLI strip", 1, [] { PointAtPixel(5, 41); }},
                          {"outside the view", 0, PointAtNothing},
                          {"on the preview", 0, [] { PointAtPreview(40, 40); }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        SetPictureMode(ModeStoredAs(c.afli, false));
        ClearPicture();
        key_shifts = KB_CTRL_FLAG;
        PointAtPixel(82, 41); // an earlier drag that stored its step
        Tick(0);
        Tick(Left);
        key_shifts = 0;
        Tick(0);
        const std::vector<unsigned char> afterFirst(std::begin(BmpData), std::end(BmpData));
        const unsigned char undoBefore = UndoPointer;
        c.pointAtStart();
        Tick(0);
        key_shifts = KB_CTRL_FLAG;
        Tick(Left);
        PointAtPixel(98, 41);
        Tick(Left);
        key_shifts = 0;
        Tick(0);
        EXPECT_EQ(BmpPixel(98, 41), DrawCol1);
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + 1));
        Undoer();
        EXPECT_TRUE(std::equal(afterFirst.begin(), afterFirst.end(), BmpData))
            << "undo took more than the drag";
    }
    SetPictureMode(PictureMode::Hires);
}

TEST_F(DispatcherTest, LineToolCommitsFromTheLastFreePositionToTheRelease) {
    struct Case {
        int buttons;
        unsigned char colour;
    };
    const Case cases[] = {{Left, 5}, {Right, 2}};
    for (const Case &c : cases) {
        ClearPicture();
        DrawMode = Tool::Line;
        const unsigned char undoBefore = UndoPointer;
        PointAtPixel(10, 10);
        Tick(0);
        PointAtPixel(40, 40); // the anchor: the last tick without a button
        Tick(0);
        Tick(c.buttons);
        PointAtPixel(60, 70);
        Tick(c.buttons);
        EXPECT_EQ(ShapeDrawn, 1);
        EXPECT_EQ(ShapeRightButt, c.buttons == Right ? 1 : 0);
        EXPECT_EQ(PaintedPixels(), Pixels{}) << "nothing is painted during the drag";
        PointAtPixel(44, 42); // released elsewhere
        Tick(0);
        EXPECT_EQ(PaintedPixels(), (Pixels{{40, 40}, {41, 41}, {42, 41}, {43, 42}, {44, 42}}))
            << "buttons " << c.buttons;
        EXPECT_EQ(BmpPixel(42, 41), c.colour);
        EXPECT_EQ(ShapeDrawn, 0);
        EXPECT_EQ(ShapeRightButt, 0);
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + 1));
        Tick(0);
        EXPECT_EQ(PaintedPixels().size(), 5u) << "a second free tick commits nothing";
    }
}

// Keys wait while a gesture is under way, so a drag keeps the tool it was pressed with.
TEST_F(DispatcherTest, AGestureLastsFromAPressInTheViewUntilItsShapeIsDrawn) {
    struct Case {
        const char *where;
        Tool tool;
        std::function<void()> point;
        bool gesture;
    };
    const Case cases[] = {{"line in the view", Tool::Line, [] { PointAtPixel(40, 40); }, true},
                          {"pen in the view", Tool::Pen, [] { PointAtPixel(40, 40); }, true},
                          {"on the tool bar", Tool::Pen, [] { PointAtToolBar(7); }, false},
                          {"on the preview", Tool::Pen, [] { PointAtPreview(40, 40); }, false},
                          {"over nothing", Tool::Pen, PointAtNothing, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        DrawMode = c.tool;
        c.point();
        Tick(0);
        EXPECT_FALSE(GestureUnderWay);
        Tick(Left);
        EXPECT_EQ(GestureUnderWay, c.gesture);
        PointAtNothing(); // dragged out of the view, still held
        Tick(Left);
        EXPECT_EQ(GestureUnderWay, c.gesture);
        Tick(0);
        EXPECT_FALSE(GestureUnderWay);
        EXPECT_EQ(ShapeDrawn, 0);
    }
}

TEST_F(DispatcherTest, AWheelTurnAtTheReleaseKeepsTheGestureUntilTheLineIsDrawn) {
    DrawMode = Tool::Line;
    PointAtPixel(40, 40);
    Tick(0);
    Tick(Left);
    PointAtPixel(44, 42);
    mouse_z = WheelBuf + 1; // the wheel tick zooms; the line waits for the next free tick
    Tick(0);
    EXPECT_TRUE(GestureUnderWay);
    EXPECT_EQ(PaintedPixels(), Pixels{});
    Tick(0);
    EXPECT_FALSE(GestureUnderWay);
    EXPECT_FALSE(PaintedPixels().empty());
}

// F12 makes the clipboard the pen: a press stamps it around the pointer in its own colours with the left
// button and as its shape in drawing colour 2 with the right; F1 brings the round pen back.
TEST_F(DispatcherTest, TheBrushStampsByTheButtonPressed) {
    ClipBoardSizeX = 3;
    ClipBoardSizeY = 1;
    for (int i = 0; i < 3; i++) BmpClipBoard[i * ClipBoardColumn] = static_cast<unsigned char>(7 + i);
    struct Case {
        const char *what;
        int key, buttons;
        std::vector<int> row; // colours of pixels 59..61 of row 60 after the press
    };
    const Case cases[] = {
        {"F12, left", KEY_F12, Left, {7, 8, 9}},
        {"F12, right", KEY_F12, Right, {2, 2, 2}},
        {"F1, left", KEY_F1, Left, {Background, 5, Background}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearPicture();
        PressKeyObject(c.key);
        PointAtPixel(60, 60);
        Tick(0);
        Tick(c.buttons);
        Tick(0);
        EXPECT_EQ((std::vector<int>{BmpPixel(59, 60), BmpPixel(60, 60), BmpPixel(61, 60)}), c.row);
    }
}

// The dispatcher's tick and the keys run on two threads: a stroke goes on while the keys change the tool,
// the pen (the brush too, flipped, turned and transparent), the dither, the symmetry and the drawing colours
// through the panel's key objects. The thread sanitizer build runs this and reports any access of one thread
// that the other does not wait for.
TEST_F(DispatcherTest, KeysChangingTheToolAndColoursRunBetweenTheTicks) {
    PointAtPixel(60, 60);
    Tick(0);
    ClipBoardSizeX = 3; // a small brush, flipped and turned by the keys below
    ClipBoardSizeY = 2;
    std::fill_n(BmpClipBoard, 3 * ClipBoardColumn, 7);
    Tick(Left); // the press, in the round pen: one pixel, and the stroke goes on with the button held
    std::atomic<bool> done{false};
    std::atomic<int> ticksRun{0};
    std::thread ticks([&] {
        while (!done) {
            GetControls();
            ticksRun++;
            std::this_thread::yield();
        }
    });
    const int keys[] = {
        KEY_F1,    KEY_F11, KEY_F2, KEY_F5,  KEY_OPENBRACE, KEY_CLOSEBRACE, KEY_F9, KEY_F10,
        KEY_F6,    KEY_F7,  KEY_F8, KEY_F12, KEY_K,         KEY_O,          KEY_U,  KEY_U,
        KEY_TILDE, KEY_F1,  KEY_W,  KEY_W,   KEY_W,         KEY_W}; // the symmetry once round, back to off
    // whole rounds of the keys, at least two and until the ticks have run a while beside them
    for (int round = 0; round < 2 || ticksRun < 100; round++)
        for (int key : keys) {
            PressKeyObject(key);
            std::this_thread::yield();
        }
    done = true;
    ticks.join();
    Tick(0);
    Tick(0);
    EXPECT_FALSE(GestureUnderWay);
    // The pointer stood still and the button went up in the round pen: the press's pixel and nothing more.
    EXPECT_EQ(PaintedPixels(), (Pixels{{60, 60}}));
    EXPECT_EQ(DrawMode, Tool::Pen);
    EXPECT_EQ(PenBrush, 0);
}

// A key waits in the keyboard buffer until the panel reads it, and a quick Alt or Ctrl may be up by then:
// the command acts by the modifiers held when the key went down.
TEST_F(DispatcherTest, AKeyActsByTheModifiersOfItsPress) {
    struct Case {
        const char *what;
        bool readByADialog; // a plain u went down before, and a dialog read it
        int pressed;        // modifiers held at the press
        int heldNow;        // modifiers held when the key is handled
        bool pasteToggles, opacitySteps;
    };
    const Case cases[] = {
        {"Alt+u released before it is handled: the opacity steps", false, KB_ALT_FLAG, 0, false, true},
        {"u pressed alone, Alt held later: transparent paste toggles", false, 0, KB_ALT_FLAG, true, false},
        {"Alt+u after a plain u read by a dialog", true, KB_ALT_FLAG, 0, false, true},
    };
    BITMAP *image = create_bitmap(8, 8); // the opacity steps only over an underlay
    clear_to_color(image, 0x808080);
    SetUnderlay(image);
    destroy_bitmap(image);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetReadPresses();
        const int paste = PasteTransparent, opacity = UnderlayOpacity;
        key_shifts = 0;
        if (c.readByADialog) {
            RecordPress(KEY_U << 8 | 'u');
            ForgetReadPresses(); // the dialog emptied the keyboard buffer
        }
        key_shifts = c.pressed;
        RecordPress(KEY_U << 8 | 'u');
        key_shifts = c.heldNow;
        PressKeyObject(KEY_U, 'u');
        key_shifts = KeyShifts = 0;
        EXPECT_EQ(PasteTransparent != paste, c.pasteToggles);
        EXPECT_EQ(UnderlayOpacity != opacity, c.opacitySteps);
        PasteTransparent = paste;
        UnderlayOpacity = opacity;
    }
    SetUnderlay(nullptr);
}

// Under REUSE a line or rectangle takes the colour its button would take while held: the right button the
// cell's higher colour, the left the lower, though the shape is drawn at the release, when no button is.
TEST_F(DispatcherTest, ReuseChoosesByTheDragsButtonAtTheRelease) {
    struct Case {
        Tool tool;
        int buttons;
        unsigned char expected;
    };
    const Case cases[] = {{Tool::Line, Left, 7},
                          {Tool::Line, Right, 9},
                          {Tool::Rectangle, Left, 7},
                          {Tool::Rectangle, Right, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << (c.buttons == Right ? ", right" : ", left"));
        ClearPicture();
        for (int x = 8; x < 16; x++)
            for (int y = 8; y < 16; y++) BmpPixel(x, y) = x < 12 ? 7 : 9; // a cell of 7 and 9
        ClashTestMode = ClashMode::Reuse;
        DrawMode = c.tool;
        PointAtPixel(9, 9);
        Tick(0);
        Tick(c.buttons);
        PointAtPixel(14, 9);
        Tick(c.buttons);
        Tick(0);
        for (int x = 9; x <= 14; x++) EXPECT_EQ(BmpPixel(x, 9), c.expected) << "x " << x;
    }
}
} // namespace
