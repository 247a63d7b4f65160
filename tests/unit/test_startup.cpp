#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Underlay.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/ControlPanel.h"
#include "shell/Startup.h"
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
struct Point {
    int x, y;
};

Point At(int entry) {
    return {Pixolithdialog[entry].x, Pixolithdialog[entry].y};
}

} // namespace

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

TEST(Layout, PositionsOfEveryElement) {
    struct Case {
        int m;
        int guiW, guiH, gridW, gridH;
        Point preview, palButt, palButtSize, toolBar, status, menu;
    };
    const Case cases[] = {
        {2, 660, 630, 640, 400, {10, 420}, {338, 422}, {20, 25}, {340, 457}, {522, 452}, {472, 535}},
        {3, 980, 830, 960, 600, {10, 620}, {338, 623}, {40, 37}, {354, 690}, {556, 690}, {765, 685}},
        {4, 1300, 1030, 1280, 800, {10, 820}, {338, 824}, {60, 50}, {362, 914}, {720, 904}, {1085, 899}},
    };
    for (const Case &c : cases) {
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
        EXPECT_EQ(TxtInfoPosX, c.status.x);
        EXPECT_EQ(TxtInfoPosY, c.status.y);
        EXPECT_EQ(MenuPosX, c.menu.x);
        EXPECT_EQ(MenuPosY, c.menu.y);
        EXPECT_EQ(CRTemu_treshold, c.m + 4);
        EXPECT_EQ(Mag_min, c.m);
        EXPECT_EQ(MagnifyFactor, c.m);
    }
}

TEST(Layout, PanelObjectsStandWhereTheTableSays) {
    struct Entry {
        int entry;
        Point at[3]; // magnification 2, 3, 4
        int w[3];
    };
    const Entry entries[] = {
        {17, {{420, 489}, {445, 732}, {445, 956}}, {80, 80, 80}},
        {18, {{420, 503}, {445, 752}, {445, 976}}, {80, 80, 80}},
        {19, {{505, 489}, {530, 732}, {530, 956}}, {12, 12, 12}},
        {20, {{505, 503}, {530, 752}, {530, 976}}, {12, 12, 12}},
        {21, {{472, 535}, {753, 685}, {1073, 899}}, {85, 107, 107}},
        {22, {{472, 557}, {753, 718}, {1073, 932}}, {85, 107, 107}},
        {23, {{472, 579}, {753, 751}, {1073, 965}}, {85, 107, 107}},
        {24, {{472, 601}, {761, 784}, {1081, 998}}, {85, 90, 90}},
        {25, {{567, 535}, {865, 685}, {1185, 899}}, {85, 107, 107}},
        {26, {{567, 557}, {865, 718}, {1185, 932}}, {85, 107, 107}},
        {27, {{567, 579}, {865, 751}, {1185, 965}}, {85, 107, 107}},
        {28, {{567, 601}, {873, 784}, {1193, 998}}, {85, 90, 90}},
        {29, {{377, 601}, {647, 785}, {961, 999}}, {85, 85, 85}},
        {30, {{377, 579}, {547, 785}, {861, 999}}, {85, 85, 85}},
        {31, {{377, 557}, {447, 785}, {761, 999}}, {45, 45, 45}},
        {32, {{377, 535}, {347, 785}, {661, 999}}, {85, 85, 85}},
        {33, {{422, 557}, {492, 785}, {806, 999}}, {40, 40, 40}},
    };
    // The full layouts first: the compact one changes the menu buttons' widths and captions.
    for (int m : {4, 3, 2}) {
        PlacePanelFor(m);
        for (const Entry &e : entries) {
            SCOPED_TRACE(testing::Message() << "magnification " << m << " entry " << e.entry);
            EXPECT_EQ(At(e.entry).x, e.at[m - 2].x);
            EXPECT_EQ(At(e.entry).y, e.at[m - 2].y);
            EXPECT_EQ(Pixolithdialog[e.entry].w, e.w[m - 2]);
        }
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(At(1 + i).x, PalButtPosX + i * PalButtSizeX);
            EXPECT_EQ(At(1 + i).y, PalButtPosY);
            EXPECT_EQ(Pixolithdialog[1 + i].w, PalButtSizeX);
            EXPECT_EQ(Pixolithdialog[1 + i].h, PalButtSizeY);
        }
    }
    EXPECT_STREQ(static_cast<const char *>(Pixolithdialog[21].dp), "&Load Pic.");
    EXPECT_STREQ(static_cast<const char *>(Pixolithdialog[28].dp), "&Quit");
}

// ---------------------------------------------------------------- configuration

class Config : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(64, 64);
        GridMode = ClashTestMode = EnableBriGrid = CRTmode = PALblur = Brightness = ImportMethod = -7;
        SetPictureMode(PictureMode::Multicolour);
        CopyPath(SAVEpath, "untitled.pxb");
        CopyPath(VPLpath, "palettes/varkel.vpl");
    }
    void TearDown() override { // the other tests draw without them
        BudgetWash = false;
        UnderlayOpacity = 0;
        UnderlayPath[0] = '\0';
        SymmetryMode = 0;
        SymmetryAxisX = FieldSizeX / 2 - 1;
        SymmetryAxisY = FieldSizeY / 2 - 1;
    }
    void Read(const std::string &text) {
        UseConfigText(text);
        ReadConfig();
    }
};

TEST_F(Config, MissingKeysTakeTheirDefaults) {
    Read("\n#Pixolith Configuration File (in Allegro format)\n\n");
    EXPECT_EQ(GridMode, 1);
    EXPECT_FALSE(IsAFLI());
    EXPECT_EQ(ClashTestMode, 4);
    EXPECT_EQ(EnableBriGrid, 1);
    EXPECT_EQ(CRTmode, 1);
    EXPECT_EQ(PALblur, 180);
    EXPECT_EQ(Brightness, 128);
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
    const Case cases[] = {
        {"[settings]\ngridmode = 2\n", &GridMode, 2},
        {"[settings]\ngridmode = 7\n", &GridMode, 2},
        {"[settings]\ngridmode = -3\n", &GridMode, 0},
        {"[settings]\ngridmode = banana\n", &GridMode, 1},
        {"[settings]\nclashtestmode = 9\n", &ClashTestMode, 4},
        {"[settings]\nclashtestmode = 1\n", &ClashTestMode, 1},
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
        SymmetryMode = SymmetryAxisX = SymmetryAxisY = 7;
        Read(c.text);
        EXPECT_EQ(SymmetryMode, c.mode) << c.text;
        EXPECT_EQ(SymmetryAxisX, c.axisX) << c.text;
        EXPECT_EQ(SymmetryAxisY, c.axisY) << c.text;
    }
}

TEST_F(Config, AnyNonZeroAfliValueMeansOn) {
    Read("[settings]\nAFLImode = 5\n");
    EXPECT_TRUE(IsAFLI());
    Read("[settings]\nAFLImode = 0\n");
    EXPECT_FALSE(IsAFLI());
}

TEST_F(Config, APathReplacesTheWholeBuffer) {
    Read("[paths]\nsavepath = a.pxb\nvplpath = my.vpl\n");
    EXPECT_STREQ(SAVEpath, "a.pxb");
    EXPECT_STREQ(VPLpath, "my.vpl");
}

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

std::string Contents(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_F(Config, FirstStartCreatesTheFileWithItsCommentThenKeepsIt) {
    const std::string path = TempPath("first.cfg");
    std::remove(path.c_str());
    CreateConfigIfMissing(path.c_str());
    EXPECT_EQ(Contents(path), "\n#Pixolith Configuration File (in Allegro format)\n\n");

    std::ofstream(path) << "[settings]\ngridmode = 0\n";
    CreateConfigIfMissing(path.c_str()); // an existing file is left alone
    EXPECT_EQ(Contents(path), "[settings]\ngridmode = 0\n");
}

TEST_F(Config, WritesEveryKeyInOrder) {
    const std::string path = TempPath("write.cfg");
    std::remove(path.c_str());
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
    size_t last = 0;
    for (const char *key : keys) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key << " in\n" << text;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(text.find("\n#Pixolith Configuration File (in Allegro format)\n"), 0u);
}

TEST_F(Config, AnUnwritableFileStopsNothing) {
    const char *path = "/nonexistent-dir/Pixolith.cfg";
    EXPECT_EQ(FileOk, OpenConfigFile(path));
    ReadConfig();
    EXPECT_EQ(ClashTestMode, 4);
    EXPECT_EQ(FileCannotCreate, WriteConfig(path)) << "a failure is told";
    EXPECT_FALSE(exists(path));
}

TEST(StartFailure, TheMessageSaysWhyEvenWithoutTheLibrarysText) {
    struct Case {
        const char *allegroError, *display, *reason;
    };
    const Case cases[] = {
        {"Unable to find a suitable graphics driver", ":0", "Unable to find a suitable graphics driver"},
        {"", nullptr, "no X display is set (DISPLAY is empty); Pixolith needs an X11 desktop"},
        {"", "", "no X display is set (DISPLAY is empty); Pixolith needs an X11 desktop"},
        {nullptr, ":77", "the X display \":77\" cannot be opened"},
    };
    for (const Case &c : cases) EXPECT_EQ(StartFailureReason(c.allegroError, c.display), c.reason);
}
