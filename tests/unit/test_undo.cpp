#include "display/KeyPress.h"
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/Startup.h"
#include "shell/UndoCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Picture = std::vector<unsigned char>;

Picture Current() {
    return Picture(std::begin(BmpData), std::end(BmpData));
}

// One editing step as the tools make it: a snapshot, then a changed pixel.
void Change(int x, int y, unsigned char colour) {
    StoreUndo();
    BmpPixel(x, y) = colour;
}

// Whether the undo count beside the tool bar reads `text`: the same text printed by Allegro
// onto a reference bitmap, 0x004488 on the window background.
::testing::AssertionResult CountReads(const char *text) {
    const int x0 = TBPosX + TBSizeX - 22, y0 = TBPosY + TBSizeY + 1;
    BITMAP *reference = create_bitmap(24, 8);
    textout_ex(reference, font, text, 0, 0, 0x004488, GUIbgColor);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 24; x++)
            if (PixelAt(screen, x0 + x, y0 + y) != PixelAt(reference, x, y)) {
                destroy_bitmap(reference);
                return ::testing::AssertionFailure()
                       << "the count does not read \"" << text << "\" at (" << x << ", " << y << ")";
            }
    destroy_bitmap(reference);
    return ::testing::AssertionSuccess();
}

class Undo : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(2); // the smallest view keeps the redraws quick
        clear_to_color(screen, 0x123456);
        UndoPointer = UndoBase = RedoMax = 0;
        Displaying = 0;
        GridInPosX = GridInPosY = 0;
        GridMode = 1;
        CRTmode = 0;
        Brightness = 128;
        ClashTestMode = ClashMode::Off;
        SetPictureMode(PictureMode::Hires);
        DrawCol2 = 12;
        InitBmp();
        key_shifts = KeyShifts = 0;
    }
    void TearDown() override { key_shifts = KeyShifts = 0; }
};
} // namespace

TEST_F(Undo, AtTheStartNothingCanBeUndone) {
    displayUndo();
    EXPECT_TRUE(CountReads("   "));
    BmpPixel(5, 7) = 3;
    BmpPixel(319, 199) = 4;
    const Picture before = Current();
    clear_to_color(DrawGrid, 0x654321);
    Undoer();
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(UndoPointer, 0);
    EXPECT_EQ(PixelAt(DrawGrid, 10, 10), 0x654321); // no redraw
    // the refused undo still keeps the picture in slot 0
    EXPECT_EQ(UndoStore[5 * 200 + 7], 3);
    EXPECT_EQ(UndoStore[319 * 200 + 199], 4);
    EXPECT_EQ(UndoStore[0], 12);
    Redoer();
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(UndoPointer, 0);
}

TEST_F(Undo, OneChangeUndoneAndRedone) {
    const Picture before = Current();
    Change(10, 10, 5);
    const Picture after = Current();
    FollowUndoCount(); // the next tick shows the count
    EXPECT_TRUE(CountReads("  1"));

    Undoer();
    EXPECT_EQ(Current(), before);
    EXPECT_TRUE(CountReads("   "));
    EXPECT_EQ(PixelAt(DrawGrid, 21, 21), C64Palette[12]); // the view shows the picture before the change

    Redoer();
    EXPECT_EQ(Current(), after);
    EXPECT_TRUE(CountReads("  1"));
    EXPECT_EQ(PixelAt(DrawGrid, 21, 21), C64Palette[5]);

    Redoer(); // nothing further to redo
    EXPECT_EQ(Current(), after);
    EXPECT_EQ(UndoPointer, 1);
}

TEST_F(Undo, AChangeAfterAnUndoDiscardsTheRedo) {
    const Picture start = Current();
    Change(1, 0, 1);
    const Picture first = Current();
    Change(2, 0, 2);
    Undoer();
    EXPECT_EQ(Current(), first);
    Change(3, 0, 3);
    const Picture third = Current();

    Redoer();
    EXPECT_EQ(Current(), third);
    Undoer();
    EXPECT_EQ(Current(), first);
    Undoer();
    EXPECT_EQ(Current(), start);
    Undoer();
    EXPECT_EQ(Current(), start);
    EXPECT_TRUE(CountReads("   "));
}

TEST_F(Undo, TheRingKeeps255Steps) {
    // change i paints pixel (i, 50), so each picture tells how many changes it holds
    for (int i = 0; i < 255; i++) Change(i, 50, 1);
    FollowUndoCount();
    EXPECT_TRUE(CountReads("255"));
    EXPECT_EQ(UndoBase, 0);
    Change(255, 50, 1);
    const Picture last = Current();
    FollowUndoCount();
    EXPECT_TRUE(CountReads("255"));
    EXPECT_EQ(UndoBase, 1);

    for (int i = 0; i < 255; i++) Undoer();
    EXPECT_TRUE(CountReads("   "));
    EXPECT_EQ(BmpPixel(0, 50), 1); // the picture before the first change is out of reach
    EXPECT_EQ(BmpPixel(1, 50), 12);
    Undoer();
    EXPECT_EQ(BmpPixel(0, 50), 1);

    for (int i = 0; i < 255; i++) Redoer();
    EXPECT_EQ(Current(), last);
    EXPECT_TRUE(CountReads("255"));
    Redoer();
    EXPECT_EQ(Current(), last);
}

TEST_F(Undo, OnlyPicturePixelsComeBack) {
    BorderCol = 6;
    FLIbugCol1 = 0;
    Change(10, 10, 5);
    BorderCol = 2;
    FLIbugCol1 = 4;
    BmpPixel(320, 5) = 7; // the margin is no part of a snapshot
    Undoer();
    EXPECT_EQ(BmpPixel(10, 10), 12);
    EXPECT_EQ(BorderCol, 2);
    EXPECT_EQ(FLIbugCol1, 4);
    EXPECT_EQ(BmpPixel(320, 5), 7);
    BmpPixel(320, 5) = 0;
    BorderCol = DefaultBorderCol;
    FLIbugCol1 = 0;
}

TEST_F(Undo, CountIsPrintedRightAlignedOrBlank) {
    struct Case {
        unsigned char pointer, base;
        const char *text;
    };
    const Case cases[] = {{0, 0, "   "},  {7, 0, "  7"},   {1, 250, "  7"}, // the ring wraps at 256
                          {42, 0, " 42"}, {255, 0, "255"}, {3, 4, "255"},   {9, 9, "   "}};
    for (const Case &c : cases) {
        UndoPointer = c.pointer;
        UndoBase = c.base;
        clear_to_color(screen, 0x123456);
        displayUndo();
        EXPECT_TRUE(CountReads(c.text)) << int(c.pointer) << " - " << int(c.base);
    }
}

// Each key with each modifier set, from the middle of two steps: one to undo and one to redo.
TEST_F(Undo, KeysUndoAndRedoOnlyWithCtrl) {
    enum Step { Nothing, Back, Forward };
    struct Case {
        const char *what;
        int (*command)();
        int shifts;
        Step step;
    };
    const Case cases[] = {
        {"Z", Zeer, 0, Nothing},
        {"Shift+Z", Zeer, KB_SHIFT_FLAG, Nothing},
        {"Alt+Z", Zeer, KB_ALT_FLAG, Nothing},
        {"Y", Yeer, 0, Nothing},
        {"Shift+Y", Yeer, KB_SHIFT_FLAG, Nothing},
        {"Ctrl+Z", Zeer, KB_CTRL_FLAG, Back},
        {"Ctrl+Shift+Z", Zeer, KB_CTRL_FLAG | KB_SHIFT_FLAG, Forward},
        {"Ctrl+Y", Yeer, KB_CTRL_FLAG, Forward},
        {"Ctrl+Shift+Y", Yeer, KB_CTRL_FLAG | KB_SHIFT_FLAG, Forward},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitBmp();
        UndoPointer = UndoBase = RedoMax = 0;
        const Picture first = Current();
        Change(10, 10, 5);
        const Picture middle = Current();
        Change(11, 11, 6);
        const Picture last = Current();
        Undoer();
        KeyShifts = c.shifts;
        EXPECT_EQ(c.command(), 0);
        KeyShifts = 0;
        const Picture expected[] = {middle, first, last};
        EXPECT_EQ(Current(), expected[c.step]);
        const unsigned char pointers[] = {1, 0, 2};
        EXPECT_EQ(UndoPointer, pointers[c.step]);
    }
}
