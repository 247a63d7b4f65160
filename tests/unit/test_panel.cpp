// The control panel's commands: mode toggles, sliders and their resets, colour choice by buttons and keys.
#include "display/KeyPress.h"
#include "Headless.h"
#include "KeptValue.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "shell/ColourCommands.h"
#include "shell/ControlPanel.h"
#include "shell/PanelCommands.h"
#include "shell/DrawModeCommands.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"
#include "shell/UndoCommands.h"
#include "tools/Pen.h"
#include "tools/Selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int Sentinel = 0x123456; // a colour no drawing produces here
// The value the panel commands return when they want the dialog redrawn; each command test
// compares against it.
constexpr int Redraw = D_REDRAWME | D_WANTFOCUS;

// Keep records globals and RestoreKept in TearDown puts them back, so a command changing a setting
// in one test does not leak into the next.
class PanelTest : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        StartHeadlessLayout(2); // the smallest view keeps the redraws quick
        PlacePanelFor(2);
        // Every setting the commands under test can change.
        Keep(GridMode, ClashTestMode, CRTmode, EnableBriGrid, Brightness, PALblur, RButt, DrawCol1, DrawCol2,
             BorderCol, SelCol, Mode, MagnifyFactor, GridInPosX, GridInPosY, PreviewZoom, ImportMethod);
        // The slider positions are kept too, since the slider commands move them.
        Keep(Pixolithdialog[BrightSliderEntry].d2, Pixolithdialog[BlurSliderEntry].d2);
        MagnifyFactor = 2;
        GridInPosX = GridInPosY = 0;
        PreviewZoom = 1;
        SetPictureMode(PictureMode::Hires);
        ClashTestMode = ClashMode::Off;
        RButt = 0;
        // KeyShifts is what keyboard commands read here, key_shifts what the palette click reads,
        // so both are cleared.
        key_shifts = KeyShifts = 0;
        mouse_b = 0;
        Displaying = 0;
        UndoPointer = UndoBase = RedoMax = 0;
        DrawCol2 = 12;
        InitBmp();
        // Filling the screen with Sentinel lets ViewRedrawn and PreviewRedrawn tell drawing from
        // no drawing.
        clear_to_color(screen, Sentinel);
    }
    void TearDown() override {
        RestoreKept();
        key_shifts = KeyShifts = 0;
        mouse_b = 0;
    }
    // Whether the editing view was drawn onto the screen since it was cleared.
    static bool ViewRedrawn() { return PixelAt(screen, GridPosX + 5, GridPosY + 5) != Sentinel; }
    // A pixel 5 in from the preview's corner differs from Sentinel only if the preview was drawn.
    static bool PreviewRedrawn() { return PixelAt(screen, PreviewPosX + 5, PreviewPosY + 5) != Sentinel; }
};

// rbutt 0 and 2 step forwards and 1 backwards, as does Shift; the grid has three states, so 2
// forwards wraps to 0 and 0 backwards gives 2, and the television mode has four, so 3 forwards
// gives 0.
TEST_F(PanelTest, TogglesStepForwardsAndBackwardsRoundTheirCycles) {
    struct Case {
        const char *what;
        int (*command)();
        int *setting;
        int before, rbutt, shifts, after;
    };
    const Case cases[] = {
        {"grid", ToggleGrid, &GridMode, 0, 0, 0, 1},
        {"grid wraps", ToggleGrid, &GridMode, 2, 0, 0, 0},
        {"grid right button", ToggleGrid, &GridMode, 0, 1, 0, 2},
        {"grid Shift", ToggleGrid, &GridMode, 2, 0, KB_SHIFT_FLAG, 1},
        {"grid middle button goes forwards", ToggleGrid, &GridMode, 1, 2, 0, 2},
        {"television", ToggleCRTemul, &CRTmode, 3, 0, 0, 0},
        {"television backwards", ToggleCRTemul, &CRTmode, 0, 0, KB_SHIFT_FLAG, 3},
        {"television right button", ToggleCRTemul, &CRTmode, 2, 1, 0, 1},
        {"brightness grid", ToggleBriGrid, &EnableBriGrid, 0, 0, 0, 1},
        {"brightness grid back", ToggleBriGrid, &EnableBriGrid, 1, 1, KB_SHIFT_FLAG, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        *c.setting = c.before;
        RButt = c.rbutt;
        KeyShifts = c.shifts;
        // Re-cleared each case so a redraw from an earlier case cannot satisfy the check.
        clear_to_color(screen, Sentinel);
        EXPECT_EQ(c.command(), Redraw);
        EXPECT_EQ(*c.setting, c.after);
        EXPECT_TRUE(ViewRedrawn());
    }
}

// The import toggle steps round its four methods both ways and shows the method in its place, in this
// compact layout before its button, as the other toggles show their state.
TEST_F(PanelTest, ImportToggleStepsRoundTheFourMethodsAndShowsIt) {
    struct Case {
        int before, rbutt, shifts, after;
        const char *shown;
    };
    // Methods run 0 to 3: forwards 3 wraps to 0, the right button takes 0 back to 3, and Shift
    // takes 2 back to 1.
    const Case cases[] = {{0, 0, 0, 1, "BEST "}, {1, 0, 0, 2, "ORDER"}, {2, 0, 0, 3, "DIFF."},
                          {3, 0, 0, 0, "EDIT "}, {0, 1, 0, 3, "DIFF."}, {2, 0, KB_SHIFT_FLAG, 1, "BEST "}};
    const Rect &text = Places[AtStateText];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        ImportMethod = c.before;
        RButt = c.rbutt;
        KeyShifts = c.shifts;
        EXPECT_EQ(ToggleImport(), Redraw);
        EXPECT_EQ(ImportMethod, c.after);
        // The method's name must appear in fg 0x80ffff on bg 0 at the state text's place.
        EXPECT_TRUE(TextShown(text.x, text.y, 0x80ffff, 0, c.shown));
        // The text ends two pixels before the import button starts.
        EXPECT_EQ(text.x + text.w + 2, Pixolithdialog[ImportEntry].x) << "before its button";
    }
}

// The clash toggle steps round its five modes as the other toggles step round theirs; clash counts are made
// afresh after every step but the two wrap-arounds.
TEST_F(PanelTest, ClashToggleStepsRoundItsModesAndCountsClashesExceptWhenItWrapsAround) {
    struct Case {
        ClashMode before;
        int rbutt, shifts;
        ClashMode after;
        bool counted;
    };
    // From the cases, the forward order is Off, Test, Deny, Reuse, Set; only Set to Off forwards
    // and Off to Set backwards skip the count.
    const Case cases[] = {
        {ClashMode::Off, 0, 0, ClashMode::Test, true},
        {ClashMode::Reuse, 0, 0, ClashMode::Set, true},
        {ClashMode::Set, 0, 0, ClashMode::Off, false},
        {ClashMode::Off, 1, 0, ClashMode::Set, false},
        {ClashMode::Set, 1, 0, ClashMode::Reuse, true},
        {ClashMode::Test, 1, 0, ClashMode::Off, true},
        {ClashMode::Deny, 0, KB_SHIFT_FLAG, ClashMode::Test, true},
    };
    for (const Case &c : cases) {
        // The label is built with testing::Message, which streams the ClashMode value.
        SCOPED_TRACE(testing::Message() << "from " << c.before << (c.rbutt || c.shifts ? " backwards" : ""));
        ClashTestMode = c.before;
        RButt = c.rbutt;
        KeyShifts = c.shifts;
        ClashCnt[0] = 99; // a uniform picture counts one colour per cell
        clear_to_color(screen, Sentinel);
        EXPECT_EQ(ClashTest(), Redraw);
        EXPECT_EQ(ClashTestMode, c.after);
        // ClashCnt[0] changes from 99 to 1 only when the counts were made afresh.
        EXPECT_EQ(ClashCnt[0] == 1, c.counted);
        EXPECT_TRUE(ViewRedrawn());
    }
}

TEST_F(PanelTest, AfliToggleSwitchesTheModeAndTheButtonColours) {
    struct Case {
        unsigned char before, after;
        int fg, bg;
    };
    // Switching AFLI on gives the button 0xf0f0f0 on 0x808080, switching it off 0x404040 on black.
    const Case cases[] = {{0, 1, 0xf0f0f0, 0x808080}, {1, 0, 0x404040, 0x000000}};
    for (const Case &c : cases) {
        SetPictureMode(ModeStoredAs(c.before, false));
        clear_to_color(screen, Sentinel);
        EXPECT_EQ(ToggleAFLImode(), Redraw);
        EXPECT_EQ((Mode == PictureMode::AFLI), c.after != 0);
        EXPECT_EQ(Pixolithdialog[AFLIEntry].fg, c.fg);
        EXPECT_EQ(Pixolithdialog[AFLIEntry].bg, c.bg);
        EXPECT_TRUE(ViewRedrawn());
        EXPECT_TRUE(PreviewRedrawn());
    }
}

// The mode toggles (the m key among them) and the u key say on the notice line what they switched to.
TEST_F(PanelTest, ModeTogglesAndTransparentPasteSayWhatTheySwitched) {
    struct Case {
        PictureMode mode;
        int transparent;
        int (*command)();
        const char *notice;
    };
    const Case cases[] = {
        {PictureMode::Hires, 0, ToggleMCmode, "Multicolour mode"},
        {PictureMode::Multicolour, 0, ToggleMCmode, "Hires mode"},
        {PictureMode::Multicolour, 0, ToggleAFLImode, "AFLI mode"},
        {PictureMode::AFLI, 0, ToggleAFLImode, "Hires mode"},
        {PictureMode::Hires, 0, ToggleTransPaste, "Transparent paste on"},
        {PictureMode::Hires, 1, ToggleTransPaste, "Transparent paste off"},
    };
    // Kept here, restored with the rest in TearDown.
    Keep(PasteTransparent);
    const Rect &line = Places[AtNotice];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice);
        SetPictureMode(c.mode);
        PasteTransparent = c.transparent;
        // The notice line is cleared first so earlier text cannot make a match.
        ShowNotice("");
        c.command();
        // The trailing blank is drawn too, so a longer notice would fail.
        EXPECT_TRUE(
            TextShown(line.x, line.y, 0x80ffff, 0x252a49, std::string(c.notice) + " ")); // and no more
    }
    ShowNotice("");
}

TEST_F(PanelTest, SlidersTakeTheirValueAndResetsPutThemBack) {
    struct Case {
        const char *what;
        int (*command)();
        int entry;
        int *setting;
        int slider, expected;
    };
    // Capture-free lambdas convert to the int (*)() the Case holds; brightness resets to 128 and
    // blur to 180, and the case already at 128 shows a reset still redraws when nothing changes.
    const Case cases[] = {
        {"brightness slider", [] { return SetBrightness(); }, BrightSliderEntry, &Brightness, 200, 200},
        {"blur slider", [] { return SetBlur(); }, BlurSliderEntry, &PALblur, 30, 30},
        {"brightness reset", ResetBrightness, BrightSliderEntry, &Brightness, 200, 128},
        {"brightness reset at 128", ResetBrightness, BrightSliderEntry, &Brightness, 128, 128},
        {"blur reset", ResetPALblur, BlurSliderEntry, &PALblur, 0, 180},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        *c.setting = c.slider;
        Pixolithdialog[c.entry].d2 = c.slider;
        clear_to_color(screen, Sentinel);
        EXPECT_EQ(c.command(), Redraw);
        EXPECT_EQ(*c.setting, c.expected);
        EXPECT_EQ(Pixolithdialog[c.entry].d2, c.expected);
        EXPECT_TRUE(ViewRedrawn()) << "redrawn even when the value stays";
        EXPECT_TRUE(PreviewRedrawn());
    }
}

TEST_F(PanelTest, ResetsRedrawTheirSlider) {
    for (int entry : {BrightSliderEntry, BlurSliderEntry}) {
        clear_to_color(screen, Sentinel);
        // Runs the reset belonging to the entry.
        entry == BrightSliderEntry ? ResetBrightness() : ResetPALblur();
        const DIALOG &slider = Pixolithdialog[entry];
        // The slider's centre pixel must have been drawn over.
        EXPECT_NE(PixelAt(screen, slider.x + slider.w / 2, slider.y + slider.h / 2), Sentinel) << entry;
    }
}

// A palette button clicked with each mouse button and modifier: which colour takes its index.
TEST_F(PanelTest, PaletteButtonChoosesBorderOrDrawingColourByButtonAndModifier) {
    enum Target { Colour1, Colour2, Border, WholePicture };
    struct Case {
        const char *what;
        int mouseButtons, shifts;
        Target target;
    };
    // mouse_b 0 counts as the left button, 2 as right and 4 as middle; from the cases, Alt comes
    // before the right button, the right button before Ctrl, the middle button before Ctrl, and
    // Ctrl before Shift.
    const Case cases[] = {
        {"left", 0, 0, Colour1},
        {"right", 2, 0, Colour2},
        {"middle", 4, 0, Border},
        {"Alt+left", 0, KB_ALT_FLAG, Border},
        {"Shift+left", 0, KB_SHIFT_FLAG, Colour2},
        {"Ctrl+left", 0, KB_CTRL_FLAG, WholePicture},
        {"Alt+right: the border first", 2, KB_ALT_FLAG, Border},
        {"Ctrl+right: the right button first", 2, KB_CTRL_FLAG, Colour2},
        {"Ctrl+middle: the border first", 4, KB_CTRL_FLAG, Border},
        {"Ctrl+Shift: Ctrl first", 0, KB_CTRL_FLAG | KB_SHIFT_FLAG, WholePicture},
    };
    // Colour 7 differs from 1, 2 and 3, so any target that takes it shows.
    constexpr unsigned char Chosen = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh picture each case, with pixel (5, 5) in drawing colour 1, so only the Ctrl
        // replacement changes it.
        InitBmp();
        BmpPixel(5, 5) = 1;
        DrawCol1 = 1;
        DrawCol2 = 2;
        BorderCol = 3;
        // UndoPointer is an unsigned char, so the expected value is cast to wrap the same way.
        const unsigned char undoBefore = UndoPointer;
        mouse_b = c.mouseButtons;
        key_shifts = c.shifts; // held at the click
        clear_to_color(screen, Sentinel);
        // MSG_KEY sent to the palette button's dialog object acts as a press of that button.
        EXPECT_EQ(my_button_proc(MSG_KEY, &Pixolithdialog[PalButtEntry + Chosen], 0), Redraw);
        EXPECT_EQ(SelCol, Chosen);
        // A whole-picture replacement also makes the chosen colour drawing colour 1.
        EXPECT_EQ(DrawCol1, c.target == Colour1 || c.target == WholePicture ? Chosen : 1);
        EXPECT_EQ(DrawCol2, c.target == Colour2 ? Chosen : 2);
        EXPECT_EQ(BorderCol, c.target == Border ? Chosen : 3);
        EXPECT_EQ(BmpPixel(5, 5), c.target == WholePicture ? Chosen : 1);
        EXPECT_EQ(UndoPointer, static_cast<unsigned char>(undoBefore + (c.target == WholePicture)));
        // Two pixels outside the view's top-left corner lies in the frame, which shows colour 7
        // only after it was redrawn in the new border colour.
        const bool frameRedrawn = PixelAt(screen, GridPosX - 2, GridPosY - 2) == C64Palette[Chosen];
        EXPECT_EQ(frameRedrawn, c.target == Border);
    }
}

TEST_F(PanelTest, ColourKeysChooseTheirDigitsColour) {
    struct Case {
        int (*command)();
        unsigned char colour;
        int shifts;
    };
    const Case cases[] = {{SelCol0, 0, 0},
                          {SelCol9, 9, 0},
                          {SelColA, 10, 0},
                          {SelColC, 12, 0},
                          {SelColF, 15, 0},
                          {SelCol5, 5, KB_SHIFT_FLAG},
                          {SelColE, 14, KB_SHIFT_FLAG}};
    for (const Case &c : cases) {
        // Both start at 1, so only the colour the key targets may change.
        DrawCol1 = DrawCol2 = 1;
        KeyShifts = c.shifts;
        EXPECT_EQ(c.command(), Redraw);
        EXPECT_EQ(c.shifts ? DrawCol2 : DrawCol1, c.colour);
        EXPECT_EQ(c.shifts ? DrawCol1 : DrawCol2, 1);
    }
}

// Ctrl+3 with drawing colour 1: exactly its pixels take colour 3, one undo step brings them back.
TEST_F(PanelTest, CtrlColourKeyReplacesDrawingColourOneInTheWholePicture) {
    BmpPixel(0, 0) = 1;
    BmpPixel(319, 199) = 1;
    BmpPixel(100, 50) = 2;
    BmpPixel(320, 5) = 1; // the margin beyond the picture is left alone
    DrawCol1 = 1;
    const std::vector<unsigned char> before(std::begin(BmpData), std::end(BmpData));
    std::vector<unsigned char> expected = before;
    // BmpData is stored column by column, index x * BmpColumnSize + y; the expected copy applies
    // the same rule over the picture area only.
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) == 1) expected[x * BmpColumnSize + y] = 3;
    // Ctrl is held only for this key, so later commands see no modifier.
    KeyShifts = KB_CTRL_FLAG;
    SelCol3();
    KeyShifts = 0;
    EXPECT_EQ(DrawCol1, 3);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), BmpData));
    Undoer();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), BmpData));
}

TEST_F(PanelTest, CtrlCChoosesNoColour) {
    Keep(DrawMode);
    // a cell copy in any tool but the selection, which copies the selection
    for (Tool tool : {Tool::Pen, Tool::Selection}) {
        DrawMode = tool;
        DrawCol1 = 1;
        DrawCol2 = 2;
        BorderCol = 3;
        BmpPixel(5, 5) = 1;
        KeyShifts = KB_CTRL_FLAG;
        // D_O_K, with no redraw requested, and none of the colours or pixels change.
        EXPECT_EQ(SelColC(), D_O_K);
        EXPECT_EQ(DrawCol1, 1) << "tool " << tool;
        EXPECT_EQ(DrawCol2, 2);
        EXPECT_EQ(BorderCol, 3);
        EXPECT_EQ(BmpPixel(5, 5), 1);
    }
}

TEST_F(PanelTest, TildeSwapsTheDrawingColours) {
    DrawCol1 = 4;
    DrawCol2 = 9;
    // Returns D_O_K, without asking for a redraw.
    EXPECT_EQ(SwapColor12(), D_O_K);
    EXPECT_EQ(DrawCol1, 9);
    EXPECT_EQ(DrawCol2, 4);
}

// Every keyboard object must carry a command: the dialog manager calls it without looking.
TEST(PanelTable, KeyboardObjectsEachHaveACommandAndTheTableEndsAsBuilt) {
    // The keyboard objects start right after MCEntry.
    int i = MCEntry + 1;
    for (; Pixolithdialog[i].proc == KeyCommandProc; i++)
        EXPECT_NE(Pixolithdialog[i].dp, nullptr) << "entry " << i;
    // More than 40 keyboard objects must follow the panel's own objects.
    EXPECT_GT(i, MCEntry + 40) << "the keys follow the panel's objects";
    // The table closes with a yield object and then an entry with a null proc, the end marker
    // Allegro's dialog arrays use.
    EXPECT_EQ(Pixolithdialog[i].proc, d_yield_proc);
    EXPECT_EQ(Pixolithdialog[i + 1].proc, nullptr);
    // Each palette button's d1 is its colour index.
    for (int i = 0; i < 16; i++) EXPECT_EQ(Pixolithdialog[PalButtEntry + i].d1, i);
    // Every entry from BrightResetEntry to ImportEntry carries d1 16.
    for (int i = BrightResetEntry; i <= ImportEntry; i++)
        EXPECT_EQ(Pixolithdialog[i].d1, 16) << "entry " << i;
}
} // namespace
