// The colour budget: every unit's room and clash for the wash, the cell inspector's texts, and the jumps
// from clash to clash, in hires, AFLI and multicolour mode.
#include "Headless.h"
#include "KeptValue.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Budget.h"
#include "picture/Picture.h"
#include "shell/BudgetCommands.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {
using Runs = std::initializer_list<std::pair<int, int>>; // colour and number of pixels, or a pixel's x and y

constexpr int TextCol = 0x80ffff, StatusBGCol = 0x252a49;

// Fills `rows` pixel rows from (x0, y0), eight pixels wide, in reading order with runs of colours; in
// multicolour mode by wide pixels.
void FillRuns(int x0, int y0, int rows, Runs runs) {
    int x = x0, y = y0;
    for (const auto &[colour, n] : runs)
        for (int i = 0; i < n; i++) {
            PaintWhole(x, y, static_cast<unsigned char>(colour));
            x += PixelWidth();
            if (x == x0 + ChrSizeX) x = x0, y++;
        }
    EXPECT_EQ(y, y0 + rows) << "the runs fill the unit exactly";
}

class Budget : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(4);
        SetPictureMode(PictureMode::Hires);
        DrawCol2 = 0;
        BackgroundCol = 0;
        FLIbugCol1 = 6;
        InitBmp();
        MagnifyFactor = Mag_min;
        GridInPosX = GridInPosY = 0;
        GridMode = 2;
        CRTmode = 0;
        ClashTestMode = ClashMode::Off;
        Brightness = 128;
        LastClashUnit = -1;
        ShowNotice(""); // no notice of an earlier test stands in the compact inspector's way
        PointerTo(-100, -100);
    }
    void TearDown() override {
        BudgetWash = false;
        SetPictureMode(PictureMode::Hires);
        DrawCol2 = drawCol2;
        BackgroundCol = 0;
        ClashTestMode = ClashMode::Set;
        PointerTo(-100, -100);
    }
    // The pointer, as the dispatcher's copy of the mouse holds it; the inspector follows at once.
    static void PointerTo(int x, int y) {
        MouseX = x;
        MouseY = y;
        ShowInspector();
    }
    // The pointer over picture pixel (x, y) of the view at its magnification and origin.
    static void PointerOver(int x, int y) {
        PointerTo(GridPosX + GetDataScreenX(x) + 1, GridPosY + GetDataScreenY(y) + 1);
    }
    const unsigned char drawCol2 = KeptValue(DrawCol2);
};
} // namespace

TEST_F(Budget, EveryUnitGetsItsRoomOrTheBrokenRule) {
    struct Case {
        PictureMode mode;
        int x0, y0, rows; // the unit painted: in the cell at (80, 40), or the FLI strip
        Runs runs;
        int room;
        const char *what;
    };
    constexpr auto Hires = PictureMode::Hires, AFLI = PictureMode::AFLI, MC = PictureMode::Multicolour;
    const Case cases[] = {
        {Hires, 80, 40, 8, {{0, 64}}, 1, "hires, one colour"},
        {Hires, 80, 40, 8, {{0, 40}, {6, 24}}, 0, "hires, two colours: full"},
        {Hires, 80, 40, 8, {{0, 40}, {6, 20}, {7, 4}}, BrokenRule, "hires, three colours"},
        {AFLI, 80, 43, 1, {{6, 8}}, 1, "AFLI slice, one colour"},
        {AFLI, 80, 43, 1, {{6, 4}, {7, 4}}, 0, "AFLI slice, two colours"},
        {AFLI, 80, 43, 1, {{6, 4}, {7, 2}, {0, 2}}, BrokenRule, "AFLI slice, three colours"},
        {AFLI, 0, 43, 1, {{1, 2}, {2, 2}, {3, 2}, {15, 2}}, 0, "the FLI strip takes no colour of its own"},
        {MC, 80, 40, 8, {{0, 32}}, 3, "multicolour, only B"},
        {MC, 80, 40, 8, {{0, 16}, {5, 16}}, 2, "multicolour, B and one colour"},
        {MC, 80, 40, 8, {{0, 10}, {5, 10}, {6, 12}}, 1, "multicolour, two colours"},
        {MC, 80, 40, 8, {{0, 8}, {5, 8}, {6, 8}, {7, 8}}, 0, "multicolour, three colours: full"},
        {MC, 80, 40, 8, {{5, 8}, {6, 8}, {7, 8}, {8, 8}}, BrokenRule, "multicolour, four colours"},
    };
    signed char rooms[NoOfUnits];
    for (const Case &c : cases) {
        SetPictureMode(c.mode);
        InitBmp();
        FillRuns(c.x0, c.y0, c.rows, c.runs);
        WorkOutRooms(rooms, 0, 0, FieldSizeX - 1, FieldSizeY - 1);
        const int cell = c.x0 / 8 + (c.y0 / 8) * NoOfChrX;
        EXPECT_EQ(rooms[cell * 8 + (c.mode == AFLI ? c.y0 % 8 : 0)], c.room) << c.what;
    }

    // a wide pixel whose two pixels differ breaks the rule of a cell with room to spare
    SetPictureMode(MC);
    InitBmp();
    BmpPixel(81, 40) = 5;
    WorkOutRooms(rooms, 0, 0, FieldSizeX - 1, FieldSizeY - 1);
    EXPECT_EQ(rooms[(10 + 5 * NoOfChrX) * 8], BrokenRule);
    EXPECT_EQ(rooms[(11 + 5 * NoOfChrX) * 8], 3);
}

TEST_F(Budget, InspectorListsColoursInTheOrderOfTheEncoding) {
    struct Case {
        PictureMode mode;
        int x0, y0, rows;
        Runs runs;
        const char *full, *compact;
    };
    constexpr auto Hires = PictureMode::Hires, AFLI = PictureMode::AFLI, MC = PictureMode::Multicolour;
    const Case cases[] = {
        {Hires, 96, 56, 8, {{6, 41}, {14, 23}}, "Cell 12,7: 6 ink 41  14 paper 23", "C12,7: 6i41 Ep23"},
        {Hires,
         0,
         8,
         8,
         {{2, 20}, {5, 30}, {7, 14}},
         "Cell 0,1 clash: 2 ink 20  5 paper 30  7 lost 14",
         "C0,1 clash: 2i20 5p30 7x14"},
        // one colour: 1-bits, unless it is the picture's top-left pixel's colour (0 here)
        {Hires, 8, 0, 8, {{6, 64}}, "Cell 1,0: 6 ink 64", "C1,0: 6i64"},
        {Hires, 16, 0, 8, {{0, 64}}, "Cell 2,0: 0 paper 64", "C2,0: 0p64"},
        {AFLI, 96, 59, 1, {{6, 5}, {14, 3}}, "Cell 12,7 line 3: 6 ink 5  14 paper 3", "C12,7.3: 6i5 Ep3"},
        {AFLI,
         96,
         60,
         1,
         {{1, 2}, {4, 2}, {2, 4}},
         "Cell 12,7 line 4 clash: 1 ink 2  2 paper 4  4 lost 2",
         "C12,7.4 clash: 1i2 2p4 4x2"},
        // the FLI strip: light grey on the 1-bits, the strip colour on the rest
        {AFLI, 0, 0, 1, {{15, 2}, {0, 3}, {3, 3}}, "Cell 0,0 line 0: 15 ink 2  6 paper 6", "C0,0.0: Fi2 6p6"},
        {MC,
         24,
         160,
         8,
         {{0, 15}, {2, 9}, {9, 5}, {15, 3}},
         "Cell 3,20: 0 B 15  2 scr hi 9  9 scr lo 5  15 col RAM 3",
         "C3,20: 0B15 2h9 9w5 Fc3"},
        {MC, 0, 0, 8, {{5, 32}}, "Cell 0,0: 0 B 0  5 scr hi 32", "C0,0: 0B0 5h32"},
        {MC,
         0,
         0,
         8,
         {{0, 28}, {4, 1}, {1, 1}, {3, 1}, {2, 1}},
         "Cell 0,0 clash: 0 B 28  1 scr hi 1  2 scr lo 1  3 col RAM 1  4 lost 1",
         "C0,0 clash: 0B28 1h1 2w1 3c1 4x1"},
    };
    for (const Case &c : cases) {
        SetPictureMode(c.mode);
        InitBmp();
        FillRuns(c.x0, c.y0, c.rows, c.runs);
        const UnitReport report = InspectUnit(c.x0 + 7, c.y0 + c.rows - 1);
        EXPECT_EQ(InspectorText(report, false), c.full);
        EXPECT_EQ(InspectorText(report, true), c.compact);
    }

    // multicolour counts wide pixels, each in its left pixel's colour: a pair that differs is a clash
    SetPictureMode(MC);
    InitBmp();
    BmpPixel(2, 0) = 5;
    BmpPixel(3, 0) = 6;
    EXPECT_EQ(InspectorText(InspectUnit(0, 0), false), "Cell 0,0 clash: 0 B 31  5 scr hi 1");
}

TEST_F(Budget, InspectorStandsInItsLineWhileThePointerIsOverTheView) {
    FillRuns(96, 56, 8, {{6, 41}, {14, 23}});
    const int lineY = PalButtPosY + PalButtSizeY + 17;
    PointerOver(100, 60);
    EXPECT_TRUE(TextShown(TBPosX, lineY, TextCol, StatusBGCol, "Cell 12,7: 6 ink 41  14 paper 23"));

    FillRuns(96, 56, 8, {{6, 40}, {14, 23}, {2, 1}}); // the line follows a change under the pointer
    ShowInspector();
    EXPECT_TRUE(
        TextShown(TBPosX, lineY, TextCol, StatusBGCol, "Cell 12,7 clash: 2 ink 1  6 paper 40  14 lost 23"));

    PointerTo(600, 900); // off the view the line goes
    EXPECT_EQ(PixelAt(screen, TBPosX + 2, lineY + 2), GUIbgColor);
}

TEST_F(Budget, WhereTheFullTextDoesNotFitTheShortOneStandsAndTheFileNameStays) {
    StartHeadlessLayout(3); // the line has 42 characters, up to the file name
    MagnifyFactor = Mag_min;
    const std::string savePath = SAVEpath;
    CopyPath(SAVEpath, "pic.pxb");
    ShowFileName();
    SetPictureMode(PictureMode::Multicolour);
    InitBmp();
    FillRuns(24, 160, 8, {{0, 15}, {2, 9}, {9, 5}, {15, 3}}); // 55 characters in full
    PointerOver(26, 163);
    EXPECT_TRUE(TextShown(Places[AtInspector].x, Places[AtInspector].y, TextCol, StatusBGCol,
                          "C3,20: 0B15 2h9 9w5 Fc3 "));
    PointerTo(-100, -100);
    EXPECT_TRUE(TextShown(Places[AtFileName].x + 64, Places[AtFileName].y, 0x004488, GUIbgColor,
                          "pic.pxb")); // after "Page n  "
    CopyPath(SAVEpath, savePath.c_str());
    StartHeadlessLayout(4);
}

TEST_F(Budget, CompactLayoutShowsTheShortTextOnTheNoticeLine) {
    StartHeadlessLayout(2);
    MagnifyFactor = Mag_min;
    SetPictureMode(PictureMode::Multicolour);
    InitBmp();
    FillRuns(24, 160, 8, {{0, 15}, {2, 9}, {9, 5}, {15, 3}});
    PointerOver(26, 163);
    const std::string text = "C3,20: 0B15 2h9 9w5 Fc3";
    EXPECT_TRUE(TextShown(Places[AtNotice].x, Places[AtNotice].y, TextCol, StatusBGCol, text));

    ShowNotice("Saved a.pxb"); // a notice covers it for its time
    EXPECT_TRUE(TextShown(Places[AtNotice].x, Places[AtNotice].y, TextCol, StatusBGCol, "Saved a.pxb"));
    ShowNotice("");
    EXPECT_TRUE(TextShown(Places[AtNotice].x, Places[AtNotice].y, TextCol, StatusBGCol, text));
    PointerTo(-100, -100);
    EXPECT_FALSE(TextShown(Places[AtNotice].x, Places[AtNotice].y, TextCol, StatusBGCol, text));
    StartHeadlessLayout(4);
}

TEST_F(Budget, NextAndPreviousClashGoInReadingOrderAndWrapRound) {
    struct Case {
        PictureMode mode;
        Runs clashes; // units given more colours than they may hold, from pixel (x, y) on
        int from, step, expected;
        const char *what;
    };
    constexpr auto Hires = PictureMode::Hires, AFLI = PictureMode::AFLI, MC = PictureMode::Multicolour;
    // hires: clashes in cells 5, 300 and 999
    const Runs hires = {{40, 0}, {160, 56}, {312, 192}};
    // AFLI: slices are read row by row: (80, 43) is unit 43 * 40 + 10, (24, 44) unit 44 * 40 + 3
    const Runs afli = {{24, 44}, {80, 43}};
    const Case cases[] = {
        {Hires, hires, -1, 1, 5, "from nowhere to the first"},
        {Hires, hires, 5, 1, 300, "the next"},
        {Hires, hires, 6, 1, 300, "from a unit without a clash"},
        {Hires, hires, 999, 1, 5, "wrapping round forwards"},
        {Hires, hires, -1, -1, 999, "from nowhere backwards to the last"},
        {Hires, hires, 300, -1, 5, "the previous"},
        {Hires, hires, 5, -1, 999, "wrapping round backwards"},
        {AFLI, afli, -1, 1, 1730, "AFLI: the upper slice first"},
        {AFLI, afli, 1730, 1, 1763, "AFLI: then the slice below, further left"},
        {AFLI, afli, 1730, -1, 1763, "AFLI: wrapping round"},
        {MC, {{80, 40}}, 210, 1, 210, "a single clash is found again from itself"},
        {Hires, {}, -1, 1, -1, "none"},
        {MC, {}, 3, -1, -1, "none in multicolour"},
    };
    for (const Case &c : cases) {
        SetPictureMode(c.mode);
        InitBmp();
        for (const auto &[x, y] : c.clashes) {
            PaintWhole(x, y, 1);
            PaintWhole(x + 2, y, 2);
            PaintWhole(x + 4, y, 3);
            PaintWhole(x + 6, y, 4); // four colours besides B: a clash in multicolour too
        }
        EXPECT_EQ(NextClashUnit(c.from, c.step), c.expected) << c.what;
    }
}

TEST_F(Budget, JumpCentresTheZoomedViewAndKeepsThePointerOnTheClash) {
    BmpPixel(80, 40) = 1; // clashes in cells 210 and 300
    BmpPixel(81, 40) = 2;
    BmpPixel(160, 56) = 1;
    BmpPixel(161, 56) = 2;
    MagnifyFactor = 32; // the view shows 40 x 25 pixels
    PointerOver(2, 2);

    struct Step {
        int (*command)();
        int originX, originY, unit;
    };
    const Step steps[] = {
        {NextClash, 84 - 20, 44 - 12, 210},     // the middle of cell 210 is (84, 44)
        {NextClash, 164 - 20, 60 - 12, 300},    // cell 300: (164, 60)
        {PreviousClash, 84 - 20, 44 - 12, 210}, // and back
    };
    for (const Step &s : steps) {
        s.command();
        EXPECT_EQ(GridInPosX, s.originX);
        EXPECT_EQ(GridInPosY, s.originY);
        EXPECT_EQ(LastClashUnit, s.unit);
        EXPECT_EQ(UnitOf(GetDataX(), GetDataY()), s.unit) << "the pointer stands on the clash";
    }

    // at the whole-picture magnification the view stays and only the pointer moves
    MagnifyFactor = Mag_min;
    GridInPosX = GridInPosY = 0;
    PointerOver(100, 41); // cell 212
    NextClash();
    EXPECT_EQ(GridInPosX, 0);
    EXPECT_EQ(LastClashUnit, 300);
    EXPECT_EQ(MouseX, GridPosX + 164 * Mag_min + Mag_min / 2 + 1);

    // off the view the jumps go on from the last clash visited
    PointerTo(600, 900);
    NextClash();
    EXPECT_EQ(LastClashUnit, 210);

    // from inside a unit the walk starts at that unit: the clash in the very next one is found
    PointerOver(76, 44); // the middle of cell 209
    NextClash();
    EXPECT_EQ(LastClashUnit, 210);
}

// The inspector reads the unit under the pointer and changes nothing: not the picture, nor the clash counts
// the marks and the wash go by.
TEST_F(Budget, DrawingTheInspectorChangesNothing) {
    for (const PictureMode mode : {PictureMode::Hires, PictureMode::AFLI, PictureMode::Multicolour}) {
        SCOPED_TRACE(RulesOf(mode).notice);
        SetPictureMode(mode);
        InitBmp();
        for (int x = 80; x < 88; x += PixelWidth()) // four colours in every row: a clash in every mode
            for (int y = 40; y < 48; y++)
                PaintWhole(x, y, static_cast<unsigned char>(5 + (x - 80) / PixelWidth() % 4));
        std::fill(std::begin(ClashCnt), std::end(ClashCnt), 0x55);
        const std::vector<unsigned char> pixels(std::begin(BmpData), std::end(BmpData));
        const std::vector<unsigned char> counts(std::begin(ClashCnt), std::end(ClashCnt));
        PointerOver(82, 41);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), std::begin(BmpData)));
        EXPECT_TRUE(std::equal(counts.begin(), counts.end(), std::begin(ClashCnt)));
        EXPECT_TRUE(InspectUnit(82, 41).clash);
    }
}

// The notice says what a jump found: "No clash" is not left standing once a clash is there (after an undo,
// say).
TEST_F(Budget, NoClashIsSaidAndAFoundClashReplacesIt) {
    NextClash();
    EXPECT_TRUE(TextShown(TBPosX, PalButtPosY + PalButtSizeY + 6, TextCol, StatusBGCol, "No clash"));
    EXPECT_EQ(LastClashUnit, -1);
    BmpPixel(80, 40) = 1; // a clash in cell 210
    BmpPixel(81, 40) = 2;
    NextClash();
    EXPECT_EQ(LastClashUnit, 210);
    EXPECT_TRUE(TextShown(TBPosX, PalButtPosY + PalButtSizeY + 6, TextCol, StatusBGCol, "Clash at 84, 44"));
}

TEST_F(Budget, WashLiesOverThePixelsUnderTheGridAndFollowsEveryChange) {
    // washes are distinct, and red where the rule is broken
    const int grey = C64Palette[12];
    const int washed[] = {Washed(grey, BrokenRule), Washed(grey, 1), Washed(grey, 2), Washed(grey, 3)};
    EXPECT_EQ(Washed(grey, 0), grey);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < i; j++) EXPECT_NE(washed[i], washed[j]) << i << " " << j;
    EXPECT_GT((washed[0] >> 16 & 0xFF) - (washed[0] >> 8 & 0xFF), 60) << "red";

    SetPictureMode(PictureMode::Multicolour);
    InitBmp();
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) BmpPixel(x, y) = 12;
    BackgroundCol = 12;
    FillRuns(8, 0, 8, {{12, 16}, {5, 16}}); // cell 1: room for two more
    BudgetWash = true;
    GridDrawer(GridCol);
    const auto inside = [](int x, int y) { return PixelAt(DrawGrid, 4 * x + 2, 4 * y + 2); };
    EXPECT_EQ(inside(0, 0), Washed(grey, 3)) << "only B: room for three";
    EXPECT_EQ(inside(8, 0), Washed(grey, 2));
    EXPECT_EQ(PixelAt(DrawGrid, 32, 100), ChrRangeCol) << "the grid lies over the wash";

    BmpPixel(0, 0) = 1; // a split wide pixel: the next redraw shows it at once
    GridDrawer(GridCol);
    EXPECT_EQ(inside(1, 1), Washed(grey, BrokenRule));

    MagnifyFactor = 32; // zoomed in, the cells in view are washed alike
    GridInPosX = 8;
    GridDrawer(GridCol);
    EXPECT_EQ(PixelAt(DrawGrid, 16, 16), Washed(grey, 2));
    EXPECT_EQ(PixelAt(DrawGrid, 32 * 8 + 16, 16), Washed(grey, 3));
    MagnifyFactor = Mag_min;
    GridInPosX = 0;

    PrevDrawer();
    EXPECT_EQ(PixelAt(Preview, 5, 5), grey) << "the preview is never washed";
    BudgetWash = false;
    GridDrawer(GridCol);
    EXPECT_EQ(inside(1, 1), grey);
}
