/*
 * Unit tests for how the editor starts. It picks a magnification from the desktop size, places
 * every panel element for that magnification and draws the panel only inside those places. It
 * reads, clamps, creates and writes the configuration file, and explains a failed start. The
 * layout tests share global state: PlacePanelFor, SetPictureMode and StartHeadlessLayout rewrite
 * the globals that every later test reads, so tests that change the picture mode or the headless
 * layout set them back to Hires and magnification 4 at their end. The Config fixture fills the
 * settings with -7 first, so each expectation shows a value that ReadConfig really assigned.
 */
#include "Headless.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Underlay.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/ControlPanel.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"
#include "shell/UndoCommands.h"
#include "shell/UnderlayCommands.h"
#include "tools/Selection.h"
#include "tools/Symmetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// An expected x,y position in the case tables below.
struct Point {
    int x, y;
};

// Reads the position of dialog entry `entry` straight from Pixolithdialog, so it reflects the last
// PlacePanelFor call.
Point At(int entry) {
    return {Pixolithdialog[entry].x, Pixolithdialog[entry].y};
}

} // namespace

// The pairs pin the steps. At 1301x1076 the result is 4, but one row less (1301x1075) or one
// column less (1300x1200) gives 3. At 981x876 the result is 3, and one column less (980) gives 2.
// A zero desktop still gets 2, the smallest magnification in the table.
TEST(Layout, MagnificationFollowsTheDesktop) {
    struct Case {
        int w, h, magnification;
    };
    const Case cases[] = {
        {1920, 1080, 4}, {1300, 1200, 3}, {1301, 1076, 4}, {1301, 1075, 3},
        {981, 876, 3},   {980, 876, 2},   {800, 600, 2},   {0, 0, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseMagnification(c.w, c.h), c.magnification) << c.w << "x" << c.h;
}

// Each case is checked after PlacePanelFor(m) alone, so every listed global must be fully derived
// from m with no earlier state involved.
TEST(Layout, PositionsOfEveryElement) {
    struct Case {
        int m;
        int guiW, guiH, gridW, gridH;
        Point preview, palButt, palButtSize, toolBar, status, menu; // the first colour line, Load Picture
    };
    // The sizes scale with m. The grid is 320*m by 200*m. The window is the grid plus 20 in width
    // (a margin of 10 on each side of GridPosX 10) and plus 230 in height. For m=3 that gives
    // 960+20=980 by 600+230=830.
    const Case cases[] = {
        {2, 660, 630, 640, 400, {10, 420}, {338, 422}, {20, 25}, {340, 457}, {522, 449}, {468, 541}},
        {3, 980, 830, 960, 600, {10, 620}, {338, 623}, {40, 37}, {354, 690}, {556, 690}, {753, 685}},
        {4, 1300, 1030, 1280, 800, {10, 820}, {338, 824}, {60, 50}, {362, 914}, {720, 904}, {1073, 899}},
    };
    for (const Case &c : cases) {
        // Rewrites all the layout globals and Places for this magnification; it must run before
        // any of the reads below.
        PlacePanelFor(c.m);
        SCOPED_TRACE(c.m);
        EXPECT_EQ(GuiSizeX, c.guiW);
        EXPECT_EQ(GuiSizeY, c.guiH);
        EXPECT_EQ(GridSizeX, c.gridW);
        EXPECT_EQ(GridSizeY, c.gridH);
        EXPECT_EQ(GridPosX, 10);
        EXPECT_EQ(GridPosY, 10);
        EXPECT_EQ(PreviewPosX, c.preview.x);
        EXPECT_EQ(PreviewPosY, c.preview.y);
        EXPECT_EQ(PalButtPosX, c.palButt.x);
        EXPECT_EQ(PalButtPosY, c.palButt.y);
        EXPECT_EQ(PalButtSizeX, c.palButtSize.x);
        EXPECT_EQ(PalButtSizeY, c.palButtSize.y);
        EXPECT_EQ(TBPosX, c.toolBar.x);
        EXPECT_EQ(TBPosY, c.toolBar.y);
        EXPECT_EQ(Places[AtColourText].x, c.status.x);
        EXPECT_EQ(Places[AtColourText].y, c.status.y);
        EXPECT_EQ(Places[AtMenu].x, c.menu.x);
        EXPECT_EQ(Places[AtMenu].y, c.menu.y);
        // The threshold is m+4, so 8 at magnification 4, while Mag_min and MagnifyFactor both
        // start at m itself.
        EXPECT_EQ(CRTemu_treshold, c.m + 4);
        EXPECT_EQ(Mag_min, c.m);
        EXPECT_EQ(MagnifyFactor, c.m);
    }
}

// The places of the full layout at magnification 4, which the end-to-end tests click and read.
TEST(Layout, PanelObjectsStandInTheirPlaces) {
    // Pairs of a dialog entry and the Places index its rectangle must equal. The toggle entries
    // are not in place order: for example, GridEntry belongs at AtToggle + 2 and BrightGridEntry
    // at AtToggle + 4.
    const std::pair<int, int> objects[] = {
        {BrightSliderEntry, AtBrightnessSlider},
        {BlurSliderEntry, AtBlurSlider},
        {BrightResetEntry, AtBrightnessReset},
        {BlurResetEntry, AtBlurReset},
        {ImportEntry, AtToggle},
        {BrightGridEntry + 3, AtToggle + 1},
        {GridEntry, AtToggle + 2},
        {BrightGridEntry + 1, AtToggle + 3},
        {BrightGridEntry, AtToggle + 4},
        {AFLIEntry, AtModeButton},
        {MCEntry, AtModeButton + 1},
        {MenuButtEntry, AtMenu},
        {MenuButtEntry + 7, AtMenu + 7},
    };
    // The dialog rectangles must follow each PlacePanelFor call, including going back from a
    // smaller magnification to a larger one.
    for (int m : {4, 3, 2}) {
        PlacePanelFor(m);
        for (const auto &[entry, place] : objects) {
            SCOPED_TRACE(testing::Message() << "magnification " << m << " entry " << entry);
            const DIALOG &d = Pixolithdialog[entry];
            const Rect &r = Places[place];
            EXPECT_EQ(std::vector<int>({d.x, d.y, d.w, d.h}), std::vector<int>({r.x, r.y, r.w, r.h}));
        }
        // The 16 palette buttons are dialog entries 1 to 16 and sit in one row, each PalButtSizeX
        // wide. At m=4 button i starts at x = 338 + 60*i.
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(At(1 + i).x, PalButtPosX + i * PalButtSizeX);
            EXPECT_EQ(At(1 + i).y, PalButtPosY);
            EXPECT_EQ(Pixolithdialog[1 + i].w, PalButtSizeX);
            EXPECT_EQ(Pixolithdialog[1 + i].h, PalButtSizeY);
        }
    }
    // Entries 21 and 28 are the first and last menu buttons, checked by their labels.
    EXPECT_STREQ(static_cast<const char *>(Pixolithdialog[21].dp), "&Load Pic.");
    EXPECT_STREQ(static_cast<const char *>(Pixolithdialog[28].dp), "&Quit");

    // The loop above ended at magnification 2, so the layout is placed again for 4 before
    // comparing these absolute rectangles.
    PlacePanelFor(4);
    const std::pair<int, Rect> pinned[] = {
        {AtBrightnessSlider, {445, 956, 80, 12}}, {AtBlurReset, {530, 976, 12, 12}},
        {AtMenu + 3, {1081, 998, 90, 20}},        {AtToggle, {561, 999, 85, 20}},
        {AtToggle + 1, {661, 999, 85, 20}},       {AtToggle + 2, {761, 999, 45, 20}},
        {AtToggle + 3, {861, 999, 85, 20}},       {AtToggle + 4, {961, 999, 85, 20}},
        {AtModeButton, {338, 999, 52, 20}},       {AtModeButton + 1, {394, 999, 52, 20}},
        {AtNotice, {362, 880, 704, 8}},           {AtInspector, {362, 891, 648, 8}},
        {AtFileName, {1013, 889, 280, 8}},        {AtStateText + 1, {685, 989, 40, 8}},
    };
    for (const auto &[place, r] : pinned) {
        const Rect &at = Places[place];
        EXPECT_EQ(std::vector<int>({at.x, at.y, at.w, at.h}), std::vector<int>({r.x, r.y, r.w, r.h}))
            << "place " << place;
    }
}

namespace {
// Rectangles are half-open, so two that only touch (a.x + a.w == b.x) do not overlap.
bool Overlap(const Rect &a, const Rect &b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
} // namespace

// Every button, slider, status text, swatch, the tool bar, the editing view and the preview stand inside the
// window, none over another, at every magnification and in every mode. In the compact layout the inspector
// and the file name take turns on the notice line by design.
TEST(Layout, EveryElementHasAPlaceOfItsOwnInsideTheWindow) {
    for (int m : {4, 3, 2}) {
        // The places are recomputed for each picture mode, because the panel shows different texts
        // per mode.
        for (PictureMode mode : {PictureMode::Hires, PictureMode::AFLI, PictureMode::Multicolour}) {
            SetPictureMode(mode);
            PlacePanelFor(m);
            // The preview takes FieldSizeX by FieldSizeY, the unmagnified picture size, while the
            // view takes the magnified grid size.
            std::vector<std::pair<std::string, Rect>> rects = {
                {"view", {GridPosX, GridPosY, GridSizeX, GridSizeY}},
                {"preview", {PreviewPosX, PreviewPosY, FieldSizeX, FieldSizeY}},
                {"tool bar", {TBPosX, TBPosY, TBSizeX, TBSizeY}},
            };
            for (int i = 0; i < 16; i++)
                rects.push_back({"palette button " + std::to_string(i),
                                 {PalButtPosX + i * PalButtSizeX, PalButtPosY, PalButtSizeX, PalButtSizeY}});
            for (int p = 0; p < PlaceCount; p++) {
                // At magnification 2 the inspector and the file name must share the notice line's
                // x, y and width. They are left out of the overlap check, which would otherwise
                // report them.
                if (m == 2 && (p == AtInspector || p == AtFileName)) {
                    const Rect &r = Places[p], &notice = Places[AtNotice];
                    EXPECT_EQ(std::vector<int>({r.x, r.y, r.w}),
                              std::vector<int>({notice.x, notice.y, notice.w}));
                    continue;
                }
                rects.push_back({"place " + std::to_string(p), Places[p]});
            }
            // Each pair is tested once, with j starting after i, so n rectangles give n*(n-1)/2
            // overlap checks.
            for (size_t i = 0; i < rects.size(); i++) {
                const auto &[name, r] = rects[i];
                SCOPED_TRACE(testing::Message()
                             << "magnification " << m << " mode " << int(mode) << " " << name);
                EXPECT_TRUE(r.w > 0 && r.h > 0);
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= GuiSizeX && r.y + r.h <= GuiSizeY)
                    << r.x << "," << r.y << " " << r.w << "x" << r.h;
                for (size_t j = i + 1; j < rects.size(); j++)
                    EXPECT_FALSE(Overlap(r, rects[j].second)) << "over " << rects[j].first;
            }
        }
    }
    // The mode is global; Hires is set back for the tests that follow.
    SetPictureMode(PictureMode::Hires);
}

// Every text and button the panel draws lands in its place: nothing is drawn outside the places.
TEST(Layout, ThePanelDrawsOnlyInsideItsPlaces) {
    for (int m : {4, 3, 2}) {
        StartHeadlessLayout(m);
        PlacePanelFor(m);
        SetPictureMode(PictureMode::Multicolour);
        // A sentinel colour; any pixel outside the places that differs from it was drawn by the
        // panel.
        constexpr int Untouched = 0x123456;
        clear_to_color(screen, Untouched);
        DrawPanelTexts();
        ZoomText();
        dispGridBri();
        // The wash is switched on only so that FollowWashLegend draws its legend, then off again
        // so the state does not leak.
        BudgetWash = true;
        FollowWashLegend();
        BudgetWash = false;
        ShowPixelPosition();
        // A 200-character notice must be cut to its place; the empty notice afterwards draws the
        // cleared line.
        ShowNotice(std::string(200, 'n')); // longer than any line
        ShowNotice("");
        displayUndo();
        // Draws each dialog object from the one after the palette buttons up to the mode buttons.
        for (int entry = PalButtEntry + 16; entry <= MCEntry; entry++)
            object_message(&Pixolithdialog[entry], MSG_DRAW, 0);
        // The allowed regions are every place plus the tool bar, which has no Places entry.
        std::vector<Rect> places(Places, Places + PlaceCount);
        places.push_back({TBPosX, TBPosY, TBSizeX, TBSizeY});
        int outside = 0, firstX = -1, firstY = -1;
        // Only the area below the palette row and right of the preview is scanned; pixels above or
        // left of it are not checked here.
        for (int y = PalButtPosY + PalButtSizeY; y < GuiSizeY; y++)
            for (int x = PreviewPosX + FieldSizeX; x < GuiSizeX; x++) {
                const bool placed = std::any_of(places.begin(), places.end(), [&](const Rect &r) {
                    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                });
                // The post-increment is 0 only for the first stray pixel, so only its position is
                // kept for the message.
                if (!placed && PixelAt(screen, x, y) != Untouched && outside++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(outside, 0) << "magnification " << m << ", first at " << firstX << "," << firstY;
    }
    SetPictureMode(PictureMode::Hires);
    // Restores the Hires mode and the magnification-4 headless layout for the other tests.
    StartHeadlessLayout(4);
}

// ---------------------------------------------------------------- configuration

class Config : public ::testing::Test {
  protected:
    // A 64x64 headless screen is enough here, because only the settings are checked. The paths get
    // known values, since a missing path key leaves the buffer as it was (see the underlay cases).
    void SetUp() override {
        StartHeadless(64, 64);
        GridMode = EnableBriGrid = CRTmode = PALblur = Brightness = ImportMethod = -7;
        ClashTestMode = ClashModeOf(-7);
        SetPictureMode(PictureMode::Multicolour);
        CopyPath(SAVEpath, "untitled.pxb");
        CopyPath(VPLpath, "palettes/varkel.vpl");
    }
    // The symmetry axes go back to the centre lines, which for this field the symmetry test
    // expects to be 159 and 99.
    void TearDown() override { // the other tests draw without them
        BudgetWash = false;
        UnderlayOpacity = 0;
        UnderlayPath[0] = '\0';
        SymmetryMode = 0;
        SymmetryAxisX = FieldSizeX / 2 - 1;
        SymmetryAxisY = FieldSizeY / 2 - 1;
    }
    // UseConfigText must come first, so that ReadConfig parses this text instead of a file.
    void Read(const std::string &text) {
        UseConfigText(text);
        ReadConfig();
    }
};

TEST_F(Config, MissingKeysTakeTheirDefaults) {
    // The text is only the header comment, the same content CreateConfigIfMissing writes, so every
    // key is missing.
    Read("\n#Pixolith Configuration File (in Allegro format)\n\n");
    EXPECT_EQ(GridMode, 1);
    EXPECT_FALSE((Mode == PictureMode::AFLI));
    EXPECT_EQ(ClashTestMode, ClashMode::Set);
    EXPECT_EQ(EnableBriGrid, 1);
    EXPECT_EQ(CRTmode, 1);
    EXPECT_EQ(PALblur, 180);
    EXPECT_EQ(Brightness, 128);
    // The blur and brightness sliders take the read values in their d2 field, so the panel shows
    // 180 and 128 too.
    EXPECT_EQ(Pixolithdialog[BlurSliderEntry].d2, 180);
    EXPECT_EQ(Pixolithdialog[BrightSliderEntry].d2, 128);
    EXPECT_STREQ(SAVEpath, "untitled.pxb");
    EXPECT_STREQ(VPLpath, "palettes/varkel.vpl");
}

TEST_F(Config, ValuesAreReadAndClampedIntoTheirRanges) {
    struct Case {
        const char *text;
        int *setting;
        int expected;
    };
    // Clamped ranges: gridmode 0..2, CRTmode up to 3 (an overflowing number still gives 3),
    // palblur up to 255, brightness from 0. Text that is not a number gives the default, and 0x40
    // is read as hex 64. enablebrigrid 5 becomes 1. Import methods outside 0..3 fall back to 0
    // instead of being clamped. Lines before a section header are skipped.
    const Case cases[] = {
        {"[settings]\ngridmode = 2\n", &GridMode, 2},
        {"[settings]\ngridmode = 7\n", &GridMode, 2},
        {"[settings]\ngridmode = -3\n", &GridMode, 0},
        {"[settings]\ngridmode = banana\n", &GridMode, 1},
        {"[settings]\nenablebrigrid = 5\n", &EnableBriGrid, 1},
        {"[settings]\nCRTmode = 3\n", &CRTmode, 3},
        {"[settings]\nCRTmode = 99999999999\n", &CRTmode, 3},
        {"[settings]\npalblur = 300\n", &PALblur, 255},
        {"[settings]\nbrightness = -1\n", &Brightness, 0},
        {"[settings]\nbrightness = 0x40\n", &Brightness, 64},
        {"[settings]\nimportmethod = 3\n", &ImportMethod, 3},
        {"[settings]\nimportmethod = 4\n", &ImportMethod, 0}, // a method out of range is the editor's own
        {"[settings]\nimportmethod = -1\n", &ImportMethod, 0},
        {"garbage line\n[[[\n= 5\n[settings]\nbrightness = 200\n", &Brightness, 200},
    };
    for (const Case &c : cases) {
        Read(c.text);
        EXPECT_EQ(*c.setting, c.expected) << c.text;
    }
}

// Any non-zero value turns the wash on. A missing key turns it off even after an earlier case left
// it on.
TEST_F(Config, TheBudgetWashIsKept) {
    struct Case {
        const char *text;
        bool on;
    };
    const Case cases[] = {{"[settings]\nbudgetwash = 1\n", true},
                          {"[settings]\nbudgetwash = 7\n", true},
                          {"[settings]\nbudgetwash = 0\n", false},
                          {"[settings]\n", false}};
    for (const Case &c : cases) {
        Read(c.text);
        EXPECT_EQ(BudgetWash, c.on) << c.text;
    }
}

// Opacity is clamped to 0..3, and a missing key gives 0. A missing underlay path keeps the
// buffer's content, while an empty one clears it.
TEST_F(Config, TheUnderlayPathAndOpacityAreKeptInTheirRange) {
    struct Case {
        const char *text;
        int opacity;
        const char *path;
    };
    const Case cases[] = {
        {"[settings]\nunderlayopacity = 3\n[paths]\nunderlay = trace/rose.png\n", 3, "trace/rose.png"},
        {"[settings]\nunderlayopacity = 9\n", 3, "before.png"}, // a missing path leaves the one before
        {"[settings]\nunderlayopacity = -2\n[paths]\nunderlay = \n", 0, ""}, // an empty one is none
        {"[settings]\nunderlayopacity = 1\n", 1, "before.png"},
        {"[settings]\n", 0, "before.png"}, // hidden while the key is missing
    };
    for (const Case &c : cases) {
        // The path is reset to "before.png" before each case, so a kept path is distinguishable
        // from a cleared one.
        CopyPath(UnderlayPath, "before.png");
        Read(c.text);
        EXPECT_EQ(UnderlayOpacity, c.opacity) << c.text;
        EXPECT_STREQ(UnderlayPath, c.path) << c.text;
    }
}

TEST_F(Config, TransparentPasteIsOnOrOffAndOffWhenMissing) {
    struct Case {
        const char *text;
        int expected;
    };
    // Only positive numbers turn transparent paste on. Zero, negative values, text and a missing
    // key all give 0, which is why PasteTransparent is preset to 5.
    const Case cases[] = {
        {"[settings]\ntransparentpaste = 1\n", 1},   {"[settings]\ntransparentpaste = 0\n", 0},
        {"[settings]\ntransparentpaste = 7\n", 1},   {"[settings]\ntransparentpaste = -2\n", 0},
        {"[settings]\ntransparentpaste = yes\n", 0}, {"[settings]\ngridmode = 2\n", 0},
    };
    for (const Case &c : cases) {
        PasteTransparent = 5;
        Read(c.text);
        EXPECT_EQ(PasteTransparent, c.expected) << c.text;
    }
}

TEST_F(Config, TheSymmetryAndItsAxesAreKeptInTheirRanges) {
    struct Case {
        const char *text;
        int mode, axisX, axisY;
    };
    const Case cases[] = {
        {"[settings]\nsymmetry = 3\nsymmetryaxisx = 40\nsymmetryaxisy = 50\n", 3, 40, 50},
        {"[settings]\n", 0, 159, 99}, // the centre lines
        {"[settings]\nsymmetry = 9\nsymmetryaxisx = 500\nsymmetryaxisy = -4\n", 3, 319, 0},
    };
    for (const Case &c : cases) {
        // The preset 7 differs from every expected value, so each case proves what ReadConfig
        // wrote.
        SymmetryMode = SymmetryAxisX = SymmetryAxisY = 7;
        Read(c.text);
        EXPECT_EQ(SymmetryMode, c.mode) << c.text;
        EXPECT_EQ(SymmetryAxisX, c.axisX) << c.text;
        EXPECT_EQ(SymmetryAxisY, c.axisY) << c.text;
    }
}

TEST_F(Config, AnyNonZeroAfliValueMeansOn) {
    Read("[settings]\nAFLImode = 5\n");
    EXPECT_TRUE((Mode == PictureMode::AFLI));
    Read("[settings]\nAFLImode = 0\n");
    EXPECT_FALSE((Mode == PictureMode::AFLI));
}

TEST_F(Config, APathReplacesTheWholeBuffer) {
    // The new paths are shorter than the preset ones, so nothing of the old text may survive
    // behind them.
    Read("[paths]\nsavepath = a.pxb\nvplpath = my.vpl\n");
    EXPECT_STREQ(SAVEpath, "a.pxb");
    EXPECT_STREQ(VPLpath, "my.vpl");
}

// A 700-character path is kept as its first 479 characters. CopyPath cuts a 480-character source
// the same way.
TEST_F(Config, LongPathsAreCutTo479Characters) {
    const std::string longPath(700, 'p');
    Read("[paths]\nsavepath = " + longPath + "\n");
    EXPECT_EQ(std::string(SAVEpath), std::string(479, 'p'));

    CopyPath(VPLpath, std::string(480, 'q').c_str());
    EXPECT_EQ(std::string(VPLpath), std::string(479, 'q'));
}

namespace {
std::string TempPath(const char *name) {
    return testing::TempDir() + name;
}

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string Contents(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The clash modes by the numbers the configuration file has always given them.
struct StoredClashMode {
    const char *number;
    ClashMode mode;
};
// Numbers 0 to 4 map, in order, to Off, Test, Deny, Reuse and Set; the read and write tests below
// check both directions.
const StoredClashMode StoredClashModes[] = {{"0", ClashMode::Off},
                                            {"1", ClashMode::Test},
                                            {"2", ClashMode::Deny},
                                            {"3", ClashMode::Reuse},
                                            {"4", ClashMode::Set}};
} // namespace

TEST_F(Config, FirstStartCreatesTheFileWithItsCommentThenKeepsIt) {
    const std::string path = TempPath("first.cfg");
    // Removing the file first makes sure the creating branch runs.
    std::remove(path.c_str());
    CreateConfigIfMissing(path.c_str());
    EXPECT_EQ(Contents(path), "\n#Pixolith Configuration File (in Allegro format)\n\n");

    // Replaces the created file, so the second call has to find an existing file and leave it
    // alone.
    std::ofstream(path) << "[settings]\ngridmode = 0\n";
    CreateConfigIfMissing(path.c_str()); // an existing file is left alone
    EXPECT_EQ(Contents(path), "[settings]\ngridmode = 0\n");
}

TEST_F(Config, WritesEveryKeyInOrder) {
    const std::string path = TempPath("write.cfg");
    std::remove(path.c_str());
    // The file does not exist yet; ReadConfig then yields the defaults for every key that is not
    // set below.
    ASSERT_EQ(FileOk, OpenConfigFile(path.c_str()));
    ReadConfig();
    GridMode = 2;
    SetPictureMode(PictureMode::AFLI);
    BudgetWash = true;
    PasteTransparent = 1;
    SymmetryMode = 2;
    SymmetryAxisX = 40;
    SymmetryAxisY = 50;
    UnderlayOpacity = 2;
    CopyPath(SAVEpath, "pic.pxb");
    CopyPath(UnderlayPath, "trace/rose.png");
    EXPECT_EQ(FileOk, WriteConfig(path.c_str()));
    // The written file is checked below, not the global, and the global goes back to off.
    PasteTransparent = 0;

    const std::string text = Contents(path);
    const char *keys[] = {"gridmode = 2",
                          "AFLImode = 1",
                          "clashtestmode = 4",
                          "enablebrigrid = 1",
                          "budgetwash = 1",
                          "underlayopacity = 2",
                          "CRTmode = 1",
                          "palblur = 180",
                          "brightness = 128",
                          "importmethod = 0",
                          "transparentpaste = 1",
                          "symmetry = 2",
                          "symmetryaxisx = 40",
                          "symmetryaxisy = 50",
                          "savepath = pic.pxb",
                          "vplpath = palettes/varkel.vpl",
                          "underlay = trace/rose.png"};
    // Each key must be found after the previous one, which checks the order as well as the
    // presence. find returns the first occurrence of each key.
    size_t last = 0;
    for (const char *key : keys) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key << " in\n" << text;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // The header comment must start the file at offset 0.
    EXPECT_EQ(text.find("\n#Pixolith Configuration File (in Allegro format)\n"), 0u);
}

TEST_F(Config, TheClashModeIsReadByItsNumberAndClamped) {
    for (const StoredClashMode &stored : StoredClashModes) {
        Read(std::string("[settings]\nclashtestmode = ") + stored.number + "\n");
        EXPECT_EQ(ClashTestMode, stored.mode) << stored.number;
    }
    struct Case {
        const char *text;
        ClashMode expected;
    };
    // 9 is clamped to the highest mode, Set, and -1 to Off. Text that is not a number gives the
    // default, Set.
    const Case cases[] = {{"[settings]\nclashtestmode = 9\n", ClashMode::Set},
                          {"[settings]\nclashtestmode = -1\n", ClashMode::Off},
                          {"[settings]\nclashtestmode = banana\n", ClashMode::Set}};
    for (const Case &c : cases) {
        Read(c.text);
        EXPECT_EQ(ClashTestMode, c.expected) << c.text;
    }
}

TEST_F(Config, TheClashModeIsWrittenByItsNumber) {
    const std::string path = TempPath("clash.cfg");
    std::remove(path.c_str());
    ASSERT_EQ(FileOk, OpenConfigFile(path.c_str()));
    ReadConfig();
    for (const StoredClashMode &stored : StoredClashModes) {
        ClashTestMode = stored.mode;
        ASSERT_EQ(FileOk, WriteConfig(path.c_str()));
        // The newline on both sides keeps, for example, "1" from matching the start of a longer
        // number.
        EXPECT_NE(Contents(path).find(std::string("\nclashtestmode = ") + stored.number + "\n"),
                  std::string::npos)
            << stored.number;
    }
}

TEST_F(Config, AnUnwritableFileStopsNothing) {
    const char *path = "/nonexistent-dir/Pixolith.cfg";
    // Opening succeeds even in a directory that does not exist; reading then gives the defaults,
    // here the Set clash mode.
    EXPECT_EQ(FileOk, OpenConfigFile(path));
    ReadConfig();
    EXPECT_EQ(ClashTestMode, ClashMode::Set);
    // Only the write reports the failure, and it creates no file.
    EXPECT_EQ(FileCannotCreate, WriteConfig(path)) << "a failure is told";
    EXPECT_FALSE(exists(path));
}

TEST(StartFailure, TheMessageSaysWhyEvenWithoutTheLibrarysText) {
    struct Case {
        const char *allegroError, *display, *reason;
    };
    // A non-empty library message is given verbatim. With an empty or null message, an empty or
    // unset DISPLAY gives the no-display reason, and a set DISPLAY gives the cannot-open reason
    // quoting it.
    const Case cases[] = {
        {"Unable to find a suitable graphics driver", ":0", "Unable to find a suitable graphics driver"},
        {"", nullptr, "no X display is set (DISPLAY is empty); Pixolith needs an X11 desktop"},
        {"", "", "no X display is set (DISPLAY is empty); Pixolith needs an X11 desktop"},
        {nullptr, ":77", "the X display \":77\" cannot be opened"},
    };
    for (const Case &c : cases) EXPECT_EQ(StartFailureReason(c.allegroError, c.display), c.reason);
}
