// The clipboard as the brush: flips and turns, stamps beside pastes, transparent paste, brush strokes and
// the shapes that keep the round pen.
#include "display/KeyPress.h"
#include "Headless.h"
#include "KeptValue.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/DrawModeCommands.h"
#include "shell/StatusTexts.h"
#include "tools/Brush.h"
#include "tools/Pen.h"
#include "tools/Selection.h"
#include "tools/Shapes.h"
#include "tools/Symmetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {
using Picture = std::vector<unsigned char>;

unsigned char &Clip(int i, int j) {
    return BmpClipBoard[i * ClipBoardColumn + j];
}

// The clipboard as its width, height and pixels, for comparisons.
struct Clipboard {
    int w, h;
    std::vector<int> pixels; // column by column
    bool operator==(const Clipboard &other) const {
        return w == other.w && h == other.h && pixels == other.pixels;
    }
};

Clipboard TakeClipboard() {
    Clipboard c{ClipBoardSizeX, ClipBoardSizeY, {}};
    for (int i = 0; i < c.w; i++)
        for (int j = 0; j < c.h; j++) c.pixels.push_back(Clip(i, j));
    return c;
}

void PrintTo(const Clipboard &c, std::ostream *out) {
    *out << c.w << " x " << c.h;
}

// A clipboard of `across` x h units (wide pixels in multicolour mode, both pixels alike) whose units all
// differ: unit (i, j) holds value(i, j).
int Value(int i, int j) {
    return 1 + i * 16 + j;
}

void FillUnits(int across, int h) {
    const int width = PixelWidth();
    ClipBoardSizeX = across * width;
    ClipBoardSizeY = h;
    for (int i = 0; i < ClipBoardSizeX; i++)
        for (int j = 0; j < h; j++) Clip(i, j) = static_cast<unsigned char>(Value(i / width, j));
}

Picture TakePicture() {
    return Picture(std::begin(BmpData), std::end(BmpData));
}

void PutPicture(const Picture &picture) {
    std::copy(picture.begin(), picture.end(), std::begin(BmpData));
}

// Every 4 x 4 block holds all 16 colours.
void PaintPattern() {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = static_cast<unsigned char>(x % 4 + 4 * (y % 4));
}

// Layout of magnification 2, hires, clash mode OFF, the round pen, drawing colours 1 and 2, no buttons.
class BrushTest : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        StartHeadlessLayout(2);
        Keep(ClipBoardSizeX, ClipBoardSizeY, CursorInSelX, CursorInSelY, MovingSelectiON, ClashTestMode, Mode,
             DrawCol1, DrawCol2, PenBrush, PasteTransparent, PenDiameter, DitherMode, DrawMode, RectFill,
             CircFill, ShapeRightButt, TempStartX, TempStartY, TempPosX2, TempPosY2, MagnifyFactor,
             GridInPosX, GridInPosY, mouse_x, mouse_y, mouse_b, MButtBuf, key_shifts);
        MagnifyFactor = 2;
        GridInPosX = GridInPosY = 0;
        ClashTestMode = ClashMode::Off;
        SetPictureMode(PictureMode::Hires);
        DrawCol1 = 1;
        DrawCol2 = 2;
        PenBrush = PasteTransparent = 0;
        PenDiameter = 4;
        DitherMode = 0;
        DrawMode = Tool::Pen;
        ShapeRightButt = 0;
        CursorInSelX = CursorInSelY = -1;
        MovingSelectiON = 0;
        key_shifts = KeyShifts = 0;
        mouse_b = MButtBuf = 0;
        Displaying = 0;
        UndoPointer = UndoBase = RedoMax = 0;
        PaintPattern();
    }
    void TearDown() override {
        RestoreKept();
        Displaying = 0;
    }
    // The pointer on picture pixel (x, y).
    static void PointAt(int x, int y) {
        mouse_x = GridPosX + 1 + (x - GridInPosX) * MagnifyFactor;
        mouse_y = GridPosY + 1 + (y - GridInPosY) * MagnifyFactor;
        ReadMouse(); // what a tick copies
    }
    // A paste of the clipboard with its top left at (x, y), as a right drag released there.
    static void PasteAt(int x, int y) {
        PointAt(x, y);
        PasteMoveSelection();
    }
};

TEST_F(BrushTest, FlipsAndTurnsMoveEveryUnitAndKeepWidePixelsWhole) {
    struct Case {
        const char *what;
        PictureMode mode;
        int across, down;                            // units before
        std::function<void()> change;                //
        int acrossAfter, downAfter;                  // units after
        std::function<std::pair<int, int>(int, int)> // the unit before of unit (i, j) after
            from;
    };
    const Case cases[] = {
        {"hires, left to right", PictureMode::Hires, 3, 5, [] { FlipClipboard(false); }, 3, 5,
         [](int i, int j) { return std::make_pair(2 - i, j); }},
        {"hires, top to bottom", PictureMode::Hires, 3, 5, [] { FlipClipboard(true); }, 3, 5,
         [](int i, int j) { return std::make_pair(i, 4 - j); }},
        {"hires, clockwise", PictureMode::Hires, 3, 5, [] { TurnClipboard(true); }, 5, 3,
         [](int i, int j) { return std::make_pair(j, 4 - i); }},
        {"hires, anticlockwise", PictureMode::Hires, 3, 5, [] { TurnClipboard(false); }, 5, 3,
         [](int i, int j) { return std::make_pair(2 - j, i); }},
        {"multicolour, left to right", PictureMode::Multicolour, 3, 5, [] { FlipClipboard(false); }, 3, 5,
         [](int i, int j) { return std::make_pair(2 - i, j); }},
        {"multicolour, top to bottom", PictureMode::Multicolour, 3, 5, [] { FlipClipboard(true); }, 3, 5,
         [](int i, int j) { return std::make_pair(i, 4 - j); }},
        {"multicolour, clockwise", PictureMode::Multicolour, 3, 5, [] { TurnClipboard(true); }, 5, 3,
         [](int i, int j) { return std::make_pair(j, 4 - i); }},
        {"multicolour, anticlockwise", PictureMode::Multicolour, 3, 5, [] { TurnClipboard(false); }, 5, 3,
         [](int i, int j) { return std::make_pair(2 - j, i); }},
        {"hires, one row turned", PictureMode::Hires, 4, 1, [] { TurnClipboard(true); }, 1, 4,
         [](int, int j) { return std::make_pair(j, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetPictureMode(c.mode);
        FillUnits(c.across, c.down);
        c.change();
        const int width = PixelWidth();
        ASSERT_EQ(ClipBoardSizeX, c.acrossAfter * width);
        ASSERT_EQ(ClipBoardSizeY, c.downAfter);
        for (int x = 0; x < ClipBoardSizeX; x++)
            for (int j = 0; j < ClipBoardSizeY; j++) {
                const std::pair<int, int> unit = c.from(x / width, j);
                EXPECT_EQ(Clip(x, j), Value(unit.first, unit.second)) << "pixel " << x << ", " << j;
            }
    }
}

TEST_F(BrushTest, FourTurnsEitherWayAndATurnBackAreTheIdentity) {
    for (PictureMode mode : {PictureMode::Hires, PictureMode::Multicolour}) {
        SetPictureMode(mode);
        FillUnits(7, 3);
        const Clipboard before = TakeClipboard();
        for (bool clockwise : {true, false}) {
            for (int turn = 0; turn < 4; turn++) {
                ASSERT_TRUE(TurnClipboard(clockwise));
                if (turn < 3) EXPECT_FALSE(TakeClipboard() == before) << "turn " << turn;
            }
            EXPECT_EQ(TakeClipboard(), before);
        }
        TurnClipboard(true);
        TurnClipboard(false);
        EXPECT_EQ(TakeClipboard(), before);
    }
}

TEST_F(BrushTest, AnOddWidthCountsAsWholeWidePixelsInMulticolour) {
    // copied in hires mode, five pixels wide: in multicolour mode three wide pixels of their left colours
    FillUnits(5, 1);
    SetPictureMode(PictureMode::Multicolour);
    FlipClipboard(false);
    EXPECT_EQ(
        TakeClipboard(),
        (Clipboard{6, 1, {Value(4, 0), Value(4, 0), Value(2, 0), Value(2, 0), Value(0, 0), Value(0, 0)}}));
}

TEST_F(BrushTest, ATurnThatWouldNotFitLeavesTheClipboardAsItIs) {
    struct Case {
        PictureMode mode;
        int w, h; // pixels
        bool turns;
    };
    const Case cases[] = {
        {PictureMode::Hires, 320, 200, false},      {PictureMode::Hires, 200, 200, true},
        {PictureMode::Hires, 201, 10, false},       {PictureMode::Multicolour, 320, 200, false},
        {PictureMode::Multicolour, 320, 160, true}, {PictureMode::Multicolour, 320, 161, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << " x " << c.h << (c.mode == PictureMode::Hires ? " hires" : " mc"));
        SetPictureMode(c.mode);
        FillUnits(c.w / PixelWidth(), c.h);
        const Clipboard before = TakeClipboard();
        EXPECT_EQ(TurnClipboard(true), c.turns);
        if (!c.turns) EXPECT_EQ(TakeClipboard(), before);
    }
}

// k and o act on the clipboard as the flips and turns do, Shift choosing the other way; u switches
// transparency; F12 makes the brush the pen and F1..F4 the round pens again.
TEST_F(BrushTest, TheKeysFlipTurnAndSwitch) {
    struct Case {
        const char *what;
        int (*key)();
        int shifts;
        std::function<void()> same;
    };
    const Case cases[] = {
        {"k", Flipper, 0, [] { FlipClipboard(false); }},
        {"Shift + k", Flipper, KB_SHIFT_FLAG, [] { FlipClipboard(true); }},
        {"o", Turner, 0, [] { TurnClipboard(true); }},
        {"Shift + o", Turner, KB_SHIFT_FLAG, [] { TurnClipboard(false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FillUnits(4, 3);
        c.same();
        const Clipboard expected = TakeClipboard();
        FillUnits(4, 3);
        KeyShifts = c.shifts;
        c.key();
        KeyShifts = 0;
        EXPECT_EQ(TakeClipboard(), expected);
    }
    for (int expected : {1, 0, 1}) {
        ToggleTransPaste();
        EXPECT_EQ(PasteTransparent, expected);
    }
    F12er();
    EXPECT_EQ(PenBrush, 1);
    EXPECT_EQ(DrawMode, Tool::Pen);
    for (int (*roundPen)() : {F1er, F2er, F3er, F4er}) {
        F12er();
        roundPen();
        EXPECT_EQ(PenBrush, 0);
    }
}

// Below the tool bar the brush's size shows while it is the pen, and SOLID or TRANS always; the pen icon
// is a square for the brush.
TEST_F(BrushTest, TheLineBelowTheToolBarAndThePenIconShowTheBrush) {
    struct Case {
        int brush, w, h, transparent;
        const char *text;
    };
    const Case cases[] = {
        {0, 64, 32, 0, "              SOLID"},
        {1, 64, 32, 0, "Brush 64x32   SOLID"},
        {1, 320, 200, 1, "Brush 320x200 TRANS"},
        {0, 320, 200, 1, "              TRANS"},
    };
    const int squareCorner[2] = {TBPosX + 55 + 4, TBPosY + 11 - 4}; // inside the square, outside a small disc
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        PenBrush = c.brush;
        ClipBoardSizeX = c.w;
        ClipBoardSizeY = c.h;
        PasteTransparent = c.transparent;
        FollowPenText();
        EXPECT_TRUE(TextShown(TBPosX, TBPosY + TBSizeY + 1, 0x80ffff, GUIbgColor, c.text));
        DispToolBar();
        EXPECT_EQ(PixelAt(screen, squareCorner[0], squareCorner[1]), c.brush ? TBSelCol : TBCol);
    }
}

// Clash mode OFF: a stamp with the left button puts the clipboard where a paste with its top left at the
// stamp's corner would; with the right button that box takes drawing colour 2.
TEST_F(BrushTest, AStampEqualsAPasteOfTheClipboardAtTheSamePlace) {
    struct Case {
        const char *what;
        PictureMode mode;
        int across, down; // clipboard units
        int x, y;         // stamp point
        int left, top;    // the brush's top left there
    };
    const Case cases[] = {
        {"hires, odd size", PictureMode::Hires, 5, 3, 40, 30, 38, 29},
        {"hires, even size", PictureMode::Hires, 4, 6, 40, 30, 38, 27},
        // the point and the middle column (3) both go down to wide pixels: 40 - 2
        {"multicolour", PictureMode::Multicolour, 3, 3, 41, 30, 38, 29},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetPictureMode(c.mode);
        FillUnits(c.across, c.down);
        for (int i = 0; i < ClipBoardSizeX; i++)
            for (int j = 0; j < ClipBoardSizeY; j++) Clip(i, j) %= 16; // colours
        PaintPattern();
        const Picture start = TakePicture();
        PasteAt(c.left, c.top);
        const Picture pasted = TakePicture();
        PutPicture(start);
        StampBrush(c.x, c.y, BrushOwnColours);
        EXPECT_TRUE(TakePicture() == pasted) << "the left button's stamp";

        PutPicture(start);
        StampBrush(c.x, c.y, DrawCol2);
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) {
                const bool inBox =
                    c.left <= x && x < c.left + ClipBoardSizeX && c.top <= y && y < c.top + ClipBoardSizeY;
                ASSERT_EQ(BmpPixel(x, y), inBox ? DrawCol2.load() : start[x * BmpColumnSize + y])
                    << "the right button's stamp at " << x << ", " << y;
            }
    }
}

// Of the clipboard's pixels of drawing colour 2 none reaches the picture, and the picture under them stays
// as it was; the others are put as without transparency. In SET a paste blanks only what it puts (the picture
// is one colour there, so the cell rule itself changes nothing under the pixels left out).
TEST_F(BrushTest, ATransparentPasteOrStampLeavesOutExactlyDrawingColour2) {
    struct Case {
        const char *what;
        ClashMode clash;
        std::function<void()> put; // puts the clipboard with its top left at (40, 40)
        int shape;                 // the colour the pixels kept take, or -1 for the clipboard's own
    };
    const Case cases[] = {
        {"paste, OFF", ClashMode::Off, [] { PasteAt(40, 40); }, -1},
        {"paste, SET", ClashMode::Set, [] { PasteAt(40, 40); }, -1},
        {"stamp, left button", ClashMode::Off, [] { StampBrush(43, 42, BrushOwnColours); }, -1},
        {"stamp, right button", ClashMode::Off, [] { StampBrush(43, 42, DrawCol2); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // a 6 x 4 clipboard whose every other pixel is drawing colour 2
        ClipBoardSizeX = 6;
        ClipBoardSizeY = 4;
        for (int i = 0; i < 6; i++)
            for (int j = 0; j < 4; j++)
                Clip(i, j) = static_cast<unsigned char>((i + j) % 2 ? DrawCol2.load() : 9 + j);
        ClashTestMode = c.clash;
        if (c.clash == ClashMode::Off)
            PaintPattern();
        else
            std::fill(std::begin(BmpData), std::end(BmpData), 0);
        const Picture start = TakePicture();
        PasteTransparent = 1;
        c.put();
        PasteTransparent = 0;
        for (int i = 0; i < 6; i++)
            for (int j = 0; j < 4; j++) {
                const int x = 40 + i, y = 40 + j;
                if (Clip(i, j) == DrawCol2)
                    EXPECT_EQ(BmpPixel(x, y), start[x * BmpColumnSize + y])
                        << "left out at " << x << ", " << y;
                else if (c.clash == ClashMode::Off)
                    EXPECT_EQ(BmpPixel(x, y), c.shape < 0 ? Clip(i, j) : c.shape)
                        << "put at " << x << ", " << y;
            }
        // off, the same paste or stamp puts every pixel
        PutPicture(start);
        c.put();
        if (c.clash == ClashMode::Off)
            for (int i = 0; i < 6; i++)
                EXPECT_EQ(BmpPixel(40 + i, 40), c.shape < 0 ? Clip(i, 0) : c.shape)
                    << "solid at column " << i;
    }
}

// A brush of three colours in one row dragged five pixels right: each point stamps it in turn, so the
// trail shows its left colour and the last stamp all three; the stroke is one undo step.
TEST_F(BrushTest, ABrushStrokeStampsEveryPointOfItsPathAsOneUndoStep) {
    ClipBoardSizeX = 3;
    ClipBoardSizeY = 1;
    for (int i = 0; i < 3; i++) Clip(i, 0) = static_cast<unsigned char>(7 + i);
    PenBrush = 1;
    struct Case {
        const char *what;
        int buttons;
        unsigned char colour;
        std::vector<int> row; // pixels 49..55 of row 60
    };
    const Case cases[] = {
        {"left", 1, 1, {7, 7, 7, 7, 7, 8, 9}},
        {"right", 2, 2, {2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        const unsigned char start = UndoPointer;
        ShapeRightButt = c.buttons == 2;
        MButtBuf = 0;
        mouse_b = c.buttons;
        ReadMouse();
        DrawBmpData(50, 60, c.colour); // the press
        MButtBuf = c.buttons;
        DrawBmpData(52, 60, c.colour);
        DrawBmpData(54, 60, c.colour);
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(start + 1));
        std::vector<int> row;
        for (int x = 49; x <= 55; x++) row.push_back(BmpPixel(x, 60));
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(BmpPixel(48, 60), 0);
        EXPECT_EQ(BmpPixel(56, 60), 0);
        EXPECT_EQ(BmpPixel(52, 59), 0);
        EXPECT_EQ(BmpPixel(52, 61), 0);
    }
}

// The whole picture as the brush, with four-way symmetry under SET, stroked over the pattern: every pixel
// the stroke leaves, pinned by a checksum of the picture and a few pixels.
TEST_F(BrushTest, ABigSymmetricBrushStrokeUnderSetPaintsAsItAlwaysHas) {
    Keep(SymmetryMode, SymmetryAxisX, SymmetryAxisY);
    ClipBoardSizeX = FieldSizeX;
    ClipBoardSizeY = FieldSizeY;
    for (int i = 0; i < FieldSizeX; i++)
        for (int j = 0; j < FieldSizeY; j++)
            Clip(i, j) = static_cast<unsigned char>((i + j) % 3 ? (i / 8 + j / 8) % 16 : 1);
    SymmetryMode = 3;
    SymmetryAxisX = 150;
    SymmetryAxisY = 90;
    ClashTestMode = ClashMode::Set;
    PenBrush = 1;
    DrawSymmetric([] { DrawBmpLine(100, 100, 104, 102, 1); });
    std::uint32_t sum = 0;
    for (unsigned char pixel : TakePicture()) sum = sum * 31 + pixel;
    EXPECT_EQ(383595309u, sum);
    EXPECT_EQ(1, BmpPixel(0, 0));
    EXPECT_EQ(1, BmpPixel(160, 100));
    EXPECT_EQ(13, BmpPixel(319, 199));
}

// Filled rectangles and circles fill with the round pen while the pen is the brush; their outlines and
// lines stamp the brush.
TEST_F(BrushTest, FilledShapesKeepTheRoundPenAndOutlinesStampTheBrush) {
    ClipBoardSizeX = ClipBoardSizeY = 5;
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++) Clip(i, j) = 5;
    ClashTestMode = ClashMode::Set; // the filled shapes go stamp by stamp
    PenDiameter = 12;
    struct Case {
        const char *what;
        std::function<void()> draw;
        bool brushed;
    };
    const Case cases[] = {
        {"filled rectangle", [] { RectFill = 1, RectDraw(); }, false},
        {"filled circle", [] { CircFill = 1, CircleDraw(); }, false},
        {"rectangle outline", [] { RectFill = 0, RectDraw(); }, true},
        {"circle outline", [] { CircFill = 0, CircleDraw(); }, true},
        {"line", [] { LineShape(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Picture> drawn;
        for (int brush : {0, 1}) {
            std::fill(std::begin(BmpData), std::end(BmpData), 0);
            PenBrush = brush;
            TempStartX = TempStartY = 60;
            PointAt(80, 75);
            c.draw();
            drawn.push_back(TakePicture());
        }
        EXPECT_EQ(drawn[0] != drawn[1], c.brushed);
        // the brush is 5 x 5 of colour 5: every pixel it painted has that colour
        if (c.brushed)
            EXPECT_TRUE(std::all_of(drawn[1].begin(), drawn[1].end(),
                                    [](unsigned char k) { return k == 0 || k == 5; }));
    }
}

// A drawing that stamps a large brush many times takes long: its stamp shows how far it is, as the filled
// shapes do, up to 100 percent at its last stamp; the round pen and a small brush stamp without a word.
TEST_F(BrushTest, LongBrushDrawingsShowHowFarTheyAre) {
    struct Case {
        int brush, size;
        long stamps;
        bool shown;
    };
    const Case cases[] = {{1, 160, 40, true}, {1, 4, 40, false}, {0, 160, 40, false}, {1, 160, 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "brush " << c.brush << ", " << c.size << " pixels, " << c.stamps);
        PenBrush = c.brush;
        ClipBoardSizeX = ClipBoardSizeY = c.size;
        const PenStamp stamp = CountedStamp(c.stamps);
        EXPECT_EQ(stamp != DrawBmpPixel, c.shown);
        clear_to_color(screen, 0x123456);
        for (long i = 0; i < c.stamps; i++) stamp(100, 100, 1);
        EXPECT_EQ(c.shown,
                  TextShown(GridSizeX - 200, GridSizeY - 15, 0xffffff, 0, " Progress: 100 percents "));
    }
}
} // namespace
