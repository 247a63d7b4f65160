// The selection with its clipboard and floating clipboard, the cell copy buffer, clearing the picture.
#include "display/KeyPress.h"
#include "CellColours.h"
#include "Headless.h"
#include "KeptValue.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/Dispatcher.h"
#include "shell/PanelCommands.h"
#include "shell/Startup.h"
#include "shell/UndoCommands.h"
#include "tools/Selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
// Marker for no grab: it goes into CursorInSelX and CursorInSelY, and the grab cases expect
// CursorInSelection to store it when the pointer is outside the selection.
constexpr int NoGrab = -1;
constexpr int ScreenCol = 0x123456, ViewCol = 0x000080, Flash = 0xe0e0e0; // no palette colour among them

// A picture in which the 16 pixels of every 4 x 4 block have 16 different colours.
unsigned char Pattern(int x, int y) {
    // The value is x % 4 plus 4 times y % 4, so it runs from 0 to 15. For example, (13, 22) gives
    // 1 + 4 * 2 = 9. A copy that is shifted or mirrored by even one pixel therefore reads back a
    // different colour.
    return static_cast<unsigned char>(x % 4 + 4 * (y % 4));
}

// The clipboard is stored column by column: i is the column, j the row, and ClipBoardColumn is the
// stride from one column to the next.
unsigned char &Clip(int i, int j) {
    return BmpClipBoard[i * ClipBoardColumn + j];
}

// A clipboard of w x h pixels whose pixels all differ and none is colour 0: 1, 2, ... column by column.
void FillClipboard(int w, int h) {
    // The sizes are set before the loop because Clip and the paste code read them. The values stay
    // within 1 to 15. In a 4 x 3 clipboard, pixel (2, 1) gets 1 + (2 * 3 + 1) % 15 = 8.
    ClipBoardSizeX = w;
    ClipBoardSizeY = h;
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++) Clip(i, j) = static_cast<unsigned char>(1 + (i * h + j) % 15);
}

// Whether every visible picture pixel has the colour expected(x, y) gives.
::testing::AssertionResult PictureShows(const std::function<int(int, int)> &expected) {
    // Scans the whole field and stops at the first mismatch, reporting its coordinates. The pixel
    // is promoted to int, so it compares with expected's int result.
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) != expected(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << int(BmpPixel(x, y)) << ", not " << expected(x, y);
    return ::testing::AssertionSuccess();
}

// The range is half-open, the left and top edges inside and the right and bottom outside.
// Inside(13, 20, 10, 20, 4, 3) holds, but x = 14 does not.
bool Inside(int x, int y, int left, int top, int w, int h) {
    return left <= x && x < left + w && top <= y && y < top + h;
}

// Layout of magnification 2, the whole picture in view, clash mode OFF, drawing colours 1 and 2, no keys.
class SelectionTest : public ::testing::Test, protected KeepsGlobals {
  protected:
    // Keep records the listed globals after the layout has started and before the assignments
    // below change them. TearDown's RestoreKept then puts them back, so the cases do not leak into
    // other tests.
    void SetUp() override {
        StartHeadlessLayout(2); // the smallest view keeps the redraws quick
        Keep(SelectionStartX, SelectionStartY, SelectionEndX, SelectionEndY, ClipBoardSizeX, ClipBoardSizeY,
             CursorInSelX, CursorInSelY, MovingSelectiON, ClashTestMode, Mode, DrawCol1, DrawCol2, ActChar,
             key_shifts, mouse_x, mouse_y, mouse_b, mouse_x_buf, mouse_y_buf, MagnifyFactor, GridInPosX,
             GridInPosY, GridMode, FlashingColor, colbuf);
        // Each picture pixel becomes a 2 x 2 square of screen pixels. The outline and
        // floating-clipboard cases compute their view coordinates from this factor.
        MagnifyFactor = 2;
        GridInPosX = GridInPosY = 0;
        GridMode = 0;
        ClashTestMode = ClashMode::Off;
        SetPictureMode(PictureMode::Hires);
        DrawCol1 = 1;
        DrawCol2 = 2;
        key_shifts = KeyShifts = 0;
        mouse_b = 0;
        MovingSelectiON = 0;
        // With no grab, a paste puts the clipboard's top left at the pointer unless a case sets a
        // grab.
        CursorInSelX = CursorInSelY = NoGrab;
        Displaying = 0;
        // Zeroed undo counters let UndoPointer count exactly the undo steps a case takes.
        UndoPointer = UndoBase = RedoMax = 0;
        PaintPattern();
    }
    // Displaying is not in the Keep list, so it is reset by hand.
    void TearDown() override {
        RestoreKept();
        Displaying = 0;
    }

    static void PaintPattern() {
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = Pattern(x, y);
    }
    // The pointer on picture pixel (x, y), offset screen pixels into its zoomed square; a negative x or y
    // lies left of or above the picture.
    static void PointAt(int x, int y, int offset = 0) {
        // The view starts one screen pixel in from GridPosX and GridPosY. An offset of up to
        // MagnifyFactor - 1 stays inside the same square. With magnification 2 and no scroll, x =
        // 12 gives GridPosX + 25.
        mouse_x = GridPosX + 1 + (x - GridInPosX) * MagnifyFactor + offset;
        mouse_y = GridPosY + 1 + (y - GridInPosY) * MagnifyFactor + offset;
        ReadMouse(); // what a tick copies
    }
    // The corners are stored as given, without ordering, so the start may lie right of or below
    // the end, as the drag-direction cases need.
    static void Select(int startX, int startY, int endX, int endY) {
        SelectionStartX = startX;
        SelectionStartY = startY;
        SelectionEndX = endX;
        SelectionEndY = endY;
    }
};

// Each case checks the clipboard size, the picture pixel that every clipboard pixel came from,
// that the move flag is cleared, that no undo step is taken, and that the picture is unchanged.
TEST_F(SelectionTest, CopyWalksFromTheStartCornerTowardTheEndInsideThePicture) {
    struct Case {
        const char *what;
        int startX, startY, endX, endY;
        int width, height;  // of the clipboard
        int firstX, firstY; // picture pixel of clipboard pixel (0, 0)
        int stepX, stepY;   // picture step per clipboard column and row
    };
    // Corners are clamped to 0..319 and 0..199 before the size is taken. For example, 317 to 330
    // becomes 317 to 319, a width of 3. A start of (320, 200) clamps to (319, 199), so down to
    // (317, 190) gives a width of 3 and a height of 10.
    const Case cases[] = {
        {"left to right, top to bottom", 10, 20, 13, 22, 4, 3, 10, 20, 1, 1},
        {"right to left: mirrored left to right", 13, 20, 10, 22, 4, 3, 13, 20, -1, 1},
        {"bottom to top: mirrored top to bottom", 10, 22, 13, 20, 4, 3, 10, 22, 1, -1},
        {"bottom right to top left: turned by 180 degrees", 13, 22, 10, 20, 4, 3, 13, 22, -1, -1},
        {"one pixel", 7, 9, 7, 9, 1, 1, 7, 9, 1, 1},
        {"ended beyond the right and bottom edges", 317, 197, 330, 215, 3, 3, 317, 197, 1, 1},
        {"ended beyond the left and top edges", 2, 1, -6, -9, 3, 2, 2, 1, -1, -1},
        {"started just beyond the picture by the arrow keys", 320, 200, 317, 190, 3, 10, 319, 199, -1, -1},
        {"the whole picture, upward from below it", 0, 200, 319, 0, 320, 200, 0, 199, 1, -1},
    };
    for (const Case &c : cases) {
        Select(c.startX, c.startY, c.endX, c.endY);
        MovingSelectiON = 1; // a plain copy ends a move
        CopyCutSelection(false);
        EXPECT_EQ(ClipBoardSizeX, c.width) << c.what;
        EXPECT_EQ(ClipBoardSizeY, c.height) << c.what;
        for (int i = 0; i < c.width; i++)
            for (int j = 0; j < c.height; j++)
                ASSERT_EQ(Clip(i, j), Pattern(c.firstX + i * c.stepX, c.firstY + j * c.stepY))
                    << c.what << ": clipboard pixel " << i << ", " << j;
        EXPECT_EQ(MovingSelectiON, 0) << c.what;
        EXPECT_EQ(UndoPointer, 0) << c.what << ": a copy is no undo step";
        EXPECT_TRUE(PictureShows(Pattern)) << c.what;
    }
}

// The mouse's end corner: in multicolour mode both corners take in their whole wide pixels, whichever way
// the drag went.
TEST_F(SelectionTest, TheMouseCornersOfAMulticolourSelectionTakeInWholeWidePixels) {
    struct Case {
        const char *what;
        unsigned char multicolour;
        int startX, endX;             // where the press and the pointer were (the mouse gives left columns)
        int cornerStartX, cornerEndX; // the selection's corners afterwards
    };
    // In multicolour mode a wide pixel spans an even column and the odd one after it. Dragging 40
    // to 54 extends the end to 55. Dragging 54 to 40 moves the start to 55. Turning back from 55
    // to 54 leaves the corners at 54 and 55, so the wide pixel is still covered.
    const Case cases[] = {
        {"multicolour, left to right", 1, 40, 54, 40, 55},
        {"multicolour, right to left", 1, 54, 40, 55, 40},
        {"multicolour, one wide pixel", 1, 40, 40, 40, 41},
        {"multicolour, turning back over the start", 1, 55, 54, 54, 55},
        {"hires: the pixels themselves", 0, 41, 54, 41, 54},
    };
    for (const Case &c : cases) {
        // Each case switches the picture mode from its multicolour flag before setting the
        // corners.
        SetPictureMode(ModeStoredAs(false, c.multicolour));
        // The end corner given here is a placeholder that SetSelectionEnd overwrites. The y
        // corners must pass through unchanged in both modes.
        Select(c.startX, 101, 0, 0);
        SetSelectionEnd(c.endX, 108);
        EXPECT_EQ(SelectionStartX, c.cornerStartX) << c.what;
        EXPECT_EQ(SelectionEndX, c.cornerEndX) << c.what;
        EXPECT_EQ(SelectionStartY, 101) << c.what;
        EXPECT_EQ(SelectionEndY, 108) << c.what;
    }
}

// The cut is expected to set MovingSelectiON and take one undo step. It must also fill the cut
// area with drawing colour 2 even under the Deny rule.
TEST_F(SelectionTest, CutLeavesDrawingColourTwoDirectlyAsOneUndoStep) {
    ClashTestMode =
        ClashMode::Deny; // the colour rule would refuse drawing colour 2 in these many-coloured cells
    Select(13, 22, 10, 20);
    CopyCutSelection(true);
    EXPECT_EQ(MovingSelectiON, 1);
    EXPECT_EQ(UndoPointer, 1);
    // Since the selection was dragged backward, clipboard pixel (0, 0) comes from the start corner
    // (13, 22), and pixel (3, 2) from the end corner (10, 20).
    EXPECT_EQ(Clip(0, 0), Pattern(13, 22));
    EXPECT_EQ(Clip(3, 2), Pattern(10, 20));
    EXPECT_TRUE(PictureShows([](int x, int y) { return Inside(x, y, 10, 20, 4, 3) ? 2 : Pattern(x, y); }));
    // One Undoer call is expected to bring back the whole pattern.
    Undoer();
    EXPECT_TRUE(PictureShows(Pattern));
}

// The grab is the pointer minus the smaller corner in each axis, whatever the drag direction.
// Inside: (12 - 10, 23 - 20) = (2, 3). With corners (5, 5) and (-4, -3), the pointer at (0, 0)
// gives (4, 3), counted from the unclamped corner.
TEST_F(SelectionTest, GrabOffsetCountsFromTheSelectionsTopLeft) {
    struct Case {
        const char *what;
        int startX, startY, endX, endY, x, y;
        int grabX, grabY;
    };
    const Case cases[] = {
        {"inside", 10, 20, 15, 25, 12, 23, 2, 3},
        {"on the top-left corner", 10, 20, 15, 25, 10, 20, 0, 0},
        {"on the bottom-right corner", 10, 20, 15, 25, 15, 25, 5, 5},
        {"inside a selection dragged backwards", 15, 25, 10, 20, 12, 23, 2, 3},
        {"right of it", 10, 20, 15, 25, 16, 23, NoGrab, NoGrab},
        {"above it", 10, 20, 15, 25, 12, 19, NoGrab, NoGrab},
        {"in a selection reaching beyond the picture", 5, 5, -4, -3, 0, 0, 4, 3},
    };
    for (const Case &c : cases) {
        Select(c.startX, c.startY, c.endX, c.endY);
        PointAt(c.x, c.y);
        CursorInSelection();
        EXPECT_EQ(CursorInSelX, c.grabX) << c.what;
        EXPECT_EQ(CursorInSelY, c.grabY) << c.what;
    }
}

TEST_F(SelectionTest, PastePutsTheClipboardAtThePointerCutOffAtTheEdges) {
    struct Case {
        const char *what;
        int grabX, grabY, x, y;
        int originX, originY; // picture position of clipboard pixel (0, 0); outside the picture is dropped
        int undoSteps;
    };
    // The origin is the pointer minus the grab. A grab of (2, 1) at (50, 60) gives (48, 59), and a
    // grab of (3, 2) at (1, 0) gives (-2, -2), so only clipboard columns 2 and 3 of its last row
    // land. A pointer left of or above the picture without a grab takes no undo step. One right of
    // the picture still takes a step, though nothing lands.
    const Case cases[] = {
        {"no grab: top left at the pointer", NoGrab, NoGrab, 50, 60, 50, 60, 1},
        {"the grabbed pixel lands under the pointer", 2, 1, 50, 60, 48, 59, 1},
        {"cut off at the right and bottom edges", NoGrab, NoGrab, 318, 198, 318, 198, 1},
        {"grabbed near the left and top edges", 3, 2, 1, 0, -2, -2, 1},
        {"grabbed further in than the pointer is from the left edge", 3, 0, 0, 100, -3, 100, 1},
        {"no grab, right of the picture: nothing lands", NoGrab, NoGrab, 330, 50, 330, 50, 1},
        {"no grab, left of the picture: no paste at all", NoGrab, NoGrab, -1, 50, 0, 0, 0},
        {"no grab, above the picture: no paste at all", NoGrab, NoGrab, 50, -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Clearing to 0 makes any written pixel show, because FillClipboard never uses colour 0.
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        UndoPointer = UndoBase = RedoMax = 0;
        FillClipboard(4, 3);
        CursorInSelX = c.grabX;
        CursorInSelY = c.grabY;
        PointAt(c.x, c.y);
        PasteMoveSelection();
        EXPECT_EQ(UndoPointer, c.undoSteps) << c.what;
        // Cases with no undo step expect a picture that is all 0.
        const bool pasted = c.undoSteps == 1;
        EXPECT_TRUE(PictureShows([&](int x, int y) {
            return pasted && Inside(x, y, c.originX, c.originY, 4, 3) ? Clip(x - c.originX, y - c.originY)
                                                                      : 0;
        })) << c.what;
    }
}

TEST_F(SelectionTest, AMoveIsOneUndoStepAndALaterPasteIsItsOwn) {
    Select(10, 10, 17, 15);
    // The grab must be recorded before the cut, so the later paste places the grabbed pixel under
    // the pointer.
    PointAt(12, 11); // grabs the selection's pixel (2, 1)
    CursorInSelection();
    CopyCutSelection(true);
    PointAt(100, 50);
    PasteMoveSelection();
    EXPECT_EQ(UndoPointer, 1);
    EXPECT_EQ(MovingSelectiON, 0);
    // The 8 x 6 selection lands at (100 - 2, 50 - 1) = (98, 49). So a moved pixel shows Pattern at
    // an offset of (98 - 10, 49 - 10) = (88, 39). The vacated area keeps drawing colour 2 from the
    // cut.
    const auto moved = [](int x, int y) {
        if (Inside(x, y, 98, 49, 8, 6)) return int(Pattern(x - 88, y - 39));
        return Inside(x, y, 10, 10, 8, 6) ? 2 : int(Pattern(x, y));
    };
    EXPECT_TRUE(PictureShows(moved));

    PointAt(200, 150); // the clipboard once more, elsewhere
    PasteMoveSelection();
    EXPECT_EQ(UndoPointer, 2);
    // Undo steps come off in reverse order: first the lone second paste, then the cut together
    // with its paste.
    Undoer();
    EXPECT_TRUE(PictureShows(moved)) << "the second paste alone is undone";
    Undoer();
    EXPECT_TRUE(PictureShows(Pattern)) << "one undo takes back the cut and its paste";
}

// A one-pixel clipboard of colour 5 pasted at (80, 40) into a cell of colours 0 and 3: a third colour.
TEST_F(SelectionTest, EachClashModeTreatsThePastedPixels) {
    // The cell holding (80, 40) already has colours 0 and 3, so pasting 5 would give it a third
    // colour. The pixel at (82, 40) shows whether the rest of the cell was recoloured.
    struct Case {
        ClashMode mode;
        unsigned char pasted, neighbour; // at (80, 40) and at (82, 40), a pixel of the cell outside the paste
    };
    const Case cases[] = {
        {ClashMode::Off, 5, 0},
        {ClashMode::Test, 5, 0}, // copied as they are
        {ClashMode::Deny, 0, 0}, // refused
        {ClashMode::Set, 5,
         0}, // the target first becomes drawing colour 2, which is what the cell then recolours
    };
    for (const Case &c : cases) {
        std::fill(std::begin(BmpData), std::end(BmpData), 0);
        // This single pixel gives the cell its second colour, and every mode is expected to keep
        // it.
        BmpPixel(81, 41) = 3;
        ClashTestMode = c.mode;
        ClipBoardSizeX = ClipBoardSizeY = 1;
        Clip(0, 0) = 5;
        PointAt(80, 40);
        PasteMoveSelection();
        EXPECT_EQ(BmpPixel(80, 40), c.pasted) << "clash mode " << c.mode;
        EXPECT_EQ(BmpPixel(82, 40), c.neighbour) << "clash mode " << c.mode;
        EXPECT_EQ(BmpPixel(81, 41), 3) << "clash mode " << c.mode;
    }
}

TEST_F(SelectionTest, SetModePasteLeavesAtMostTwoColoursPerCell) {
    ClashTestMode = ClashMode::Set;
    // The left 8 columns alternate colours 5 and 6. The right 8 cycle through 7, 8 and 9.
    ClipBoardSizeX = 16;
    ClipBoardSizeY = 8;
    for (int i = 0; i < 16; i++)
        for (int j = 0; j < 8; j++) // two colours in the left cell, three in the right one
            Clip(i, j) = static_cast<unsigned char>(i < 8 ? 5 + i % 2 : 7 + i % 3);
    PointAt(80, 40);
    PasteMoveSelection();
    EXPECT_EQ(CountColours(80, 40, 8, 8), 2);
    // Only a bound is checked for the right cell, since which two of its three colours survive is
    // not pinned down.
    EXPECT_LE(CountColours(88, 40, 8, 8), 2);
    for (int x = 88; x < 96; x++)
        for (int y = 40; y < 48; y++)
            EXPECT_TRUE(BmpPixel(x, y) >= 7 && BmpPixel(x, y) <= 9) << x << ", " << y;
    EXPECT_TRUE(PictureShows([](int x, int y) {
        if (Inside(x, y, 80, 40, 8, 8)) return int(Clip(x - 80, y - 40)); // a two-colour cell comes out whole
        // The right cell is compared with itself, so only the left cell and the untouched pattern
        // around them are checked exactly.
        return Inside(x, y, 88, 40, 8, 8) ? int(BmpPixel(x, y)) : int(Pattern(x, y));
    }));
}

TEST_F(SelectionTest, PasteProgressCountsTheColumnsAfterTheSkippedOnes) {
    ClashTestMode = ClashMode::Deny;
    FillClipboard(16, 2);
    // With the grab 4 columns in and the pointer at x = 0, clipboard columns 0 to 3 fall left of
    // the picture. That leaves 12 columns to paste.
    CursorInSelX = 4; // four columns fall left of the picture
    CursorInSelY = 0;
    PointAt(0, 40);
    Displaying = 1; // the view's redraw is dropped, so the last progress text stays on the screen
    PasteMoveSelection();
    // After the 11th of the 12 remaining columns, 11 * 100 / 12 is 91 in integer division, and
    // that is the last text expected.
    EXPECT_TRUE(
        TextShown(GridSizeX - 200, GridSizeY - 15, 0xffffff, 0, " Progress:  91 percents ")); // 11 / 12
}

// The outlines over the view: the view dark blue, the rest of the screen the sentinel colour.
class SelectionOutlineTest : public SelectionTest {
  protected:
    // The view and the rest of the screen get different sentinel colours, so a read-back pixel
    // shows whether it came from the blitted view, the outline, or nothing.
    void SetUp() override {
        SelectionTest::SetUp();
        clear_to_color(DrawGrid, ViewCol);
        clear_to_color(screen, ScreenCol);
        FlashingColor = Flash;
        // A colbuf different from FlashingColor makes the outline code count the colour as
        // changed.
        colbuf = 0x101010; // the flashing colour changed: outlines are drawn
        // A stored pointer of -1 cannot equal any pointer position a case sets.
        mouse_x_buf = mouse_y_buf = -1;
    }
    // Offsets are relative to GridPosX and GridPosY, so -1 reads the screen pixel just left of or
    // above the view.
    static int ViewPixel(int x, int y) { return PixelAt(screen, GridPosX + x, GridPosY + y); }
};

TEST_F(SelectionOutlineTest, RectangleRunsAlongTheOuterEdgesOfTheCornerPixels) {
    struct Case {
        const char *what;
        int startX, startY, endX, endY, m, originX, originY;
        int x1, y1, x2, y2; // expected sides, in view pixels
    };
    // The left and top sides lie at the smaller corner times m, and the right and bottom at the
    // larger corner plus 1 times m, after taking off the scroll origin. For 5..9 at m 2 that gives
    // 10 and 20. At m 4 with origin (2, 1), it gives (5 - 2) * 4 = 12 and (9 + 1 - 2) * 4 = 32.
    const Case cases[] = {
        {"dragged down right", 5, 6, 9, 8, 2, 0, 0, 10, 12, 20, 18},
        {"dragged up left", 9, 8, 5, 6, 2, 0, 0, 10, 12, 20, 18},
        {"dragged down left", 9, 6, 5, 8, 2, 0, 0, 10, 12, 20, 18},
        {"dragged up right", 5, 8, 9, 6, 2, 0, 0, 10, 12, 20, 18},
        {"one pixel", 7, 7, 7, 7, 2, 0, 0, 14, 14, 16, 16},
        {"zoomed in and scrolled", 5, 6, 9, 8, 4, 2, 1, 12, 20, 32, 32},
    };
    for (const Case &c : cases) {
        clear_to_color(screen, ScreenCol);
        Select(c.startX, c.startY, c.endX, c.endY);
        MagnifyFactor = c.m;
        GridInPosX = c.originX;
        GridInPosY = c.originY;
        // The argument 0 draws the outline alone, while SelectionPreview(1) also draws the
        // floating clipboard.
        SelectionPreview(0);
        // The end, middle and far points of each side are checked, along with the pixel just
        // outside. This proves each line is one pixel thick and nothing spills past it.
        for (int x : {c.x1, (c.x1 + c.x2) / 2, c.x2}) {
            EXPECT_EQ(ViewPixel(x, c.y1), Flash) << c.what << " top side at " << x;
            EXPECT_EQ(ViewPixel(x, c.y2), Flash) << c.what << " bottom side at " << x;
            EXPECT_EQ(ViewPixel(x, c.y1 - 1), ViewCol) << c.what << " above the top side at " << x;
            EXPECT_EQ(ViewPixel(x, c.y2 + 1), ViewCol) << c.what << " below the bottom side at " << x;
        }
        for (int y : {c.y1, (c.y1 + c.y2) / 2, c.y2}) {
            EXPECT_EQ(ViewPixel(c.x1, y), Flash) << c.what << " left side at " << y;
            EXPECT_EQ(ViewPixel(c.x2, y), Flash) << c.what << " right side at " << y;
            EXPECT_EQ(ViewPixel(c.x1 - 1, y), ViewCol) << c.what << " left of the left side at " << y;
            EXPECT_EQ(ViewPixel(c.x2 + 1, y), ViewCol) << c.what << " right of the right side at " << y;
        }
        EXPECT_EQ(ViewPixel(c.x1 + 1, c.y1 + 1), ViewCol) << c.what << " inside";
    }
}

TEST_F(SelectionOutlineTest, RectangleStaysInsideTheView) {
    // A start corner of 10 gives view 22 for the right and bottom sides, and the end corner gives
    // -10 for the left and top.
    Select(10, 10, -5, -5); // ended above and left of the picture: sides at -10 and 22 view pixels
    SelectionPreview(0);
    EXPECT_EQ(ViewPixel(5, 22), Flash);
    EXPECT_EQ(ViewPixel(22, 5), Flash);
    for (int k = 0; k <= 30; k++) {
        // Columns and rows just outside the view must keep the screen colour, so the negative
        // sides are not drawn there.
        EXPECT_EQ(ViewPixel(-1, k), ScreenCol) << "left of the view, row " << k;
        EXPECT_EQ(ViewPixel(k, -1), ScreenCol) << "above the view, column " << k;
    }
    EXPECT_EQ(ViewPixel(-5, 22), ScreenCol);
}

TEST_F(SelectionOutlineTest, RectangleIsDrawnOnlyWhenThePointerOrTheColourChanged) {
    struct Case {
        const char *what;
        bool moved, colourChanged, drawn;
    };
    const Case cases[] = {
        {"nothing changed", false, false, false},
        {"the pointer moved", true, false, true},
        {"the flashing colour changed", false, true, true},
    };
    Select(5, 6, 9, 8);
    for (const Case &c : cases) {
        clear_to_color(screen, ScreenCol);
        PointAt(40, 40);
        // Setting the stored pointer one pixel off MouseX is what counts as movement here.
        mouse_x_buf = c.moved ? MouseX - 1 : MouseX;
        mouse_y_buf = MouseY;
        // A colbuf equal to FlashingColor means no colour change.
        colbuf = c.colourChanged ? 0x101010 : Flash;
        SelectionPreview(0);
        EXPECT_EQ(ViewPixel(10, 12), c.drawn ? Flash : ScreenCol) << c.what;
        // (30, 30) lies outside the 10..20 by 12..18 rectangle. It shows the view colour only when
        // the view was copied to the screen before the outline.
        EXPECT_EQ(ViewPixel(30, 30), c.drawn ? ViewCol : ScreenCol) << c.what << ": the view blitted first";
    }
}

TEST_F(SelectionOutlineTest, FloatingClipboardShowsPaletteSquaresAtThePointer) {
    struct Case {
        const char *what;
        int grabX, grabY, x, y, offset;
        int originX, originY; // picture position of clipboard pixel (0, 0)
    };
    // The offset-1 case points at the last screen pixel of the square and must still map to the
    // same picture pixel. A grab of (2, 1) at (0, 0) puts the origin at (-2, -1), so only the
    // squares at non-negative view coordinates appear.
    const Case cases[] = {
        {"no grab: top left at the pointer", NoGrab, NoGrab, 20, 30, 0, 20, 30},
        {"snapped from the last screen pixel of the square", NoGrab, NoGrab, 20, 30, 1, 20, 30},
        {"the grabbed pixel under the pointer", 1, 1, 20, 30, 0, 19, 29},
        {"grabbed near the left and top edges", 2, 1, 0, 0, 1, -2, -1},
    };
    FillClipboard(3, 2);
    for (const Case &c : cases) {
        clear_to_color(screen, ScreenCol);
        CursorInSelX = c.grabX;
        CursorInSelY = c.grabY;
        PointAt(c.x, c.y, c.offset);
        DisplayClipBoard();
        // every screen pixel from one picture pixel around the clipboard to one beyond it
        for (int vx = (c.originX - 1) * 2; vx < (c.originX + 4) * 2; vx++)
            for (int vy = (c.originY - 1) * 2; vy < (c.originY + 3) * 2; vy++) {
                const int i = vx / 2 - c.originX, j = vy / 2 - c.originY;
                // The vx >= 0 and vy >= 0 guards matter because integer division truncates toward
                // zero: -1 / 2 is 0, which would otherwise wrongly map to a square.
                const bool square = vx >= 0 && vy >= 0 && i >= 0 && i < 3 && j >= 0 && j < 2;
                ASSERT_EQ(ViewPixel(vx, vy), square ? C64Palette[Clip(i, j)] : ScreenCol)
                    << c.what << " at view pixel " << vx << ", " << vy;
            }
    }
}

TEST_F(SelectionOutlineTest, RectangleWithTheClipboardDrawsBoth) {
    Select(5, 6, 9, 8);
    FillClipboard(3, 2);
    PointAt(40, 50);
    SelectionPreview(1);
    EXPECT_EQ(ViewPixel(10, 12), Flash);
    // The pointer at (40, 50) puts clipboard pixel (0, 0) at view (80, 100). View (85, 103)
    // divides to picture (42, 51), which is clipboard pixel (2, 1).
    EXPECT_EQ(ViewPixel(80, 100), C64Palette[Clip(0, 0)]);
    EXPECT_EQ(ViewPixel(85, 103), C64Palette[Clip(2, 1)]);
}

// The cell commands on cell 41, whose top-left pixel is (8, 8).
class CellTest : public SelectionTest {
  protected:
    void SetUp() override {
        SelectionTest::SetUp();
        ActChar = 41;
    }
    // Entry k maps to pixel (8 + k / 8, 8 + k % 8), so the entries run down each column first:
    // entry 8 is (9, 8).
    static bool CellIs(const std::function<int(int)> &colourOfEntry) {
        for (int k = 0; k < 64; k++)
            if (BmpPixel(8 + k / 8, 8 + k % 8) != colourOfEntry(k)) return false;
        return true;
    }
    // Pixels inside the cell are compared with themselves, so only the rest of the picture is
    // checked against the pattern.
    static bool OtherCellsUntouched() {
        return PictureShows(
            [](int x, int y) { return Inside(x, y, 8, 8, 8, 8) ? BmpPixel(x, y) : Pattern(x, y); });
    }
};

TEST_F(CellTest, CopyTakesTheActiveCellColumnByColumn) {
    std::fill(std::begin(CopyBuffer), std::end(CopyBuffer), 0);
    // CopyChar is expected to return D_O_K, copy the cell in column order, and leave the picture
    // and the undo list alone.
    EXPECT_EQ(CopyChar(), D_O_K);
    for (int k = 0; k < 64; k++) EXPECT_EQ(CopyBuffer[k], Pattern(8 + k / 8, 8 + k % 8)) << "entry " << k;
    EXPECT_EQ(UndoPointer, 0);
    EXPECT_TRUE(PictureShows(Pattern));
}

TEST_F(CellTest, PasteWantsCtrlAndADifferentCell) {
    struct Case {
        const char *what;
        int keys;
        bool bufferEqualsCell, changes;
    };
    // Ctrl is required, and writing a buffer equal to the cell must not take an undo step.
    const Case cases[] = {
        {"V alone does nothing", 0, false, false},
        {"Ctrl+V writes the buffer", KB_CTRL_FLAG, false, true},
        {"Ctrl+V over an equal cell stores nothing", KB_CTRL_FLAG, true, false},
    };
    ClashTestMode = ClashMode::Deny; // the buffer goes in directly, whatever the colour rule says
    for (const Case &c : cases) {
        PaintPattern();
        UndoPointer = UndoBase = RedoMax = 0;
        for (int k = 0; k < 64; k++)
            CopyBuffer[k] =
                c.bufferEqualsCell ? Pattern(8 + k / 8, 8 + k % 8) : static_cast<unsigned char>(k * 7 % 16);
        KeyShifts = c.keys;
        EXPECT_EQ(Paster(), D_O_K) << c.what;
        EXPECT_EQ(UndoPointer, c.changes ? 1 : 0) << c.what;
        EXPECT_TRUE(CellIs([&](int k) { return c.changes ? CopyBuffer[k] : Pattern(8 + k / 8, 8 + k % 8); }))
            << c.what;
        EXPECT_TRUE(OtherCellsUntouched()) << c.what;
    }
}

TEST_F(CellTest, DeleteFillsWithTheDrawingColourOfTheShiftKey) {
    struct Case {
        const char *what;
        int keys;
        int preset; // pixels of the cell set to the fill colour beforehand, the rest keep the pattern
        unsigned char fill;
        int undoSteps;
    };
    // Del fills with DrawCol2 (2) and Shift+Del with DrawCol1 (1). An undo step is taken only when
    // a pixel changes. With 63 entries preset, only entry 63, pixel (15, 15) with pattern colour
    // 15, still differs.
    const Case cases[] = {
        {"Del: drawing colour 2", 0, 0, 2, 1},
        {"Shift+Del: drawing colour 1", KB_SHIFT_FLAG, 0, 1, 1},
        {"all but the last pixel filled already", 0, 63, 2, 1},
        {"filled already: no undo step", 0, 64, 2, 0},
        {"filled with colour 1 already, with Shift: no undo step", KB_SHIFT_FLAG, 64, 1, 0},
    };
    for (const Case &c : cases) {
        PaintPattern();
        // Presets the first entries in the same column order that CellIs reads.
        for (int k = 0; k < c.preset; k++) BmpPixel(8 + k / 8, 8 + k % 8) = c.fill;
        UndoPointer = UndoBase = RedoMax = 0;
        KeyShifts = c.keys;
        EXPECT_EQ(Deleter(), D_O_K) << c.what;
        EXPECT_EQ(UndoPointer, c.undoSteps) << c.what;
        EXPECT_TRUE(CellIs([&](int) { return c.fill; })) << c.what;
        EXPECT_TRUE(OtherCellsUntouched()) << c.what;
    }
}

TEST_F(CellTest, CutCopiesTheCellThenClearsIt) {
    std::fill(std::begin(CopyBuffer), std::end(CopyBuffer), 0);
    EXPECT_EQ(Cutter(), D_O_K); // without Ctrl
    for (int k = 0; k < 64; k++) EXPECT_EQ(CopyBuffer[k], Pattern(8 + k / 8, 8 + k % 8)) << "entry " << k;
    // The cut is expected to clear with drawing colour 2 in one undo step, after copying the cell
    // in column order.
    EXPECT_TRUE(CellIs([](int) { return 2; }));
    EXPECT_EQ(UndoPointer, 1);
    EXPECT_TRUE(OtherCellsUntouched());
}

TEST_F(SelectionTest, ClearAfterYesIsOneUndoStepAndNoChangesNothing) {
    struct Case {
        bool yes;
        // The answer is expected to leave CloseButtState at -1 for yes and set it to 0 for no. Yes
        // also fills the picture with colour 2 as one undo step.
        int undoSteps, closeRequest; // the close request after the answer, -1 before it
    };
    const Case cases[] = {{true, 1, -1}, {false, 0, 0}};
    // CloseButtState is not in the Keep list, so it is saved here and restored after the loop.
    const int closeRequest = CloseButtState;
    for (const Case &c : cases) {
        PaintPattern();
        UndoPointer = UndoBase = RedoMax = 0;
        CloseButtState = -1;
        ClearAnswered(c.yes);
        EXPECT_EQ(UndoPointer, c.undoSteps) << (c.yes ? "yes" : "no");
        EXPECT_EQ(CloseButtState, c.closeRequest) << (c.yes ? "yes" : "no");
        EXPECT_TRUE(PictureShows([&](int x, int y) { return c.yes ? 2 : Pattern(x, y); }))
            << (c.yes ? "yes" : "no");
    }
    CloseButtState = closeRequest;
}
} // namespace
