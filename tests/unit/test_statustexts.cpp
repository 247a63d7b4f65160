// The status texts, the tool bar and the drawing-mode commands, drawn on a headless screen.
#include "Headless.h"
#include "ToolsAndModes.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/DrawModeCommands.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"
#include "tools/Pen.h"
#include "tools/Shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int Clear = 0x123456; // the screen before each drawing
// The foreground and background colours of the status texts; ExpectScreen draws the expected texts
// with them.
constexpr int TextCol = 0x80ffff, StatusBG = 0x252a49;

// The arguments of one textprintf_ex call: position, colours and text.
struct Text {
    int x, y, fg, bg;
    std::string text;
};

// Expects the screen to hold exactly the given texts on the cleared background, pixel for pixel.
void ExpectScreen(const std::vector<Text> &texts) {
    // The expected image is drawn with the same font and call, so the comparison follows the
    // font's rendering instead of stored pixels.
    BITMAP *expected = create_bitmap(screen->w, screen->h);
    clear_to_color(expected, Clear);
    for (const Text &t : texts) textprintf_ex(expected, font, t.x, t.y, t.fg, t.bg, "%s", t.text.c_str());
    int mismatches = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < screen->h; y++)
        for (int x = 0; x < screen->w; x++)
            if (PixelAt(screen, x, y) != PixelAt(expected, x, y) && mismatches++ == 0) firstX = x, firstY = y;
    destroy_bitmap(expected);
    EXPECT_EQ(mismatches, 0) << "first at " << firstX << "," << firstY << ", expected \""
                             << (texts.empty() ? "" : texts[0].text) << "\"";
}

class StatusTest : public ::testing::Test {
  protected:
    // Layout of magnification m with its panel objects placed, the view at its origin, the screen cleared.
    void Layout(int m) {
        StartHeadlessLayout(m);
        PlacePanelFor(m);
        // The view starts at picture position 0,0, so pointer positions map directly to picture
        // pixels.
        GridInPosX = GridInPosY = 0;
        SetPictureMode(PictureMode::Hires);
        DispSelCol(); // no B shown from an earlier test is left to wipe, no palette button is marked
        clear_to_color(screen, Clear);
    }
    // Saves every global the status tests change; TearDown restores them in the same order.
    void SetUp() override {
        // The brace list must follow the field order of Saved below.
        saved = {DrawCol1, DrawCol2,  BorderCol,     Mode,          PreviewZoom,
                 CRTmode,  GridMode,  ClashTestMode, EnableBriGrid, GridBrightness,
                 ActChar,  ActChrBuf, mouse_x,       mouse_y,       BackgroundCol};
    }
    void TearDown() override {
        DrawCol1 = saved.col1;
        DrawCol2 = saved.col2;
        BorderCol = saved.border;
        SetPictureMode(saved.mode);
        PreviewZoom = saved.zoom;
        CRTmode = saved.crt;
        GridMode = saved.grid;
        ClashTestMode = saved.clash;
        EnableBriGrid = saved.briGrid;
        GridBrightness = saved.ratio;
        ActChar = saved.act;
        ActChrBuf = saved.actBuf;
        mouse_x = saved.x;
        mouse_y = saved.y;
        BackgroundCol = saved.background;
    }
    struct Saved {
        unsigned char col1, col2, border;
        PictureMode mode;
        unsigned char zoom;
        int crt, grid;
        ClashMode clash;
        int briGrid;
        float ratio;
        int act, actBuf, x, y;
        unsigned char background;
    } saved{};
};

TEST_F(StatusTest, ColourLinesWithSwatches) {
    struct Case {
        int m, x, y, pitch, swatchX;
        const char *lines[3];
    };
    // At magnification 4 the lines are 10 apart, starting at y 904, with the swatches at x 885. At
    // 2 they are 9 apart, with shorter labels and swatches at x 650.
    const Case cases[] = {
        {4, 720, 904, 10, 885, {" Drawing Colour 1: 1", " Drawing Colour 2: B", " C64 Border Color: E"}},
        {3, 556, 690, 10, 721, {" Drawing Colour 1: 1", " Drawing Colour 2: B", " C64 Border Color: E"}},
        {2, 522, 449, 9, 650, {" DrawColour 1: 1", " DrawColour 2: B", "Border Colour: E"}},
    };
    for (const Case &c : cases) {
        Layout(c.m);
        // Colours 11 and 14 appear as the hex digits B and E in the lines.
        DrawCol1 = 1;
        DrawCol2 = 11;
        BorderCol = 14;
        DispSelCol();
        const int colours[3] = {1, 11, 14};
        std::vector<Text> texts;
        for (int i = 0; i < 3; i++) texts.push_back({c.x, c.y + c.pitch * i, TextCol, StatusBG, c.lines[i]});
        // Each swatch is one space printed with the palette colour as background, which fills an
        // 8x8 block.
        for (int i = 0; i < 3; i++)
            texts.push_back({c.swatchX, c.y + c.pitch * i, 0, C64Palette[colours[i]], " "});
        SCOPED_TRACE(c.m);
        ExpectScreen(texts);
    }
}

// Multicolour mode shows "Backgr.: n" and B's swatch right of the swatches and marks B's palette button;
// leaving it gives the place back to the window's colour and takes the mark away.
TEST_F(StatusTest, TheBackgroundLabelAndMarkComeAndGoWithMulticolourMode) {
    Layout(4);
    const int bX = 901, bY = 904; // right of the swatches
    // Palette button 6 is the button of background colour 6 set below.
    const DIALOG &button = Pixolithdialog[PalButtEntry + 6];
    // Draws the buttons without marks first, so the later check can see the mark removed again.
    PalButtColours();
    // The label is 80 pixels for the 10 characters of "Backgr.: 6", plus one 8-pixel swatch at x
    // 80.
    BITMAP *label = create_bitmap(88, 8);
    textprintf_ex(label, font, 0, 0, TextCol, StatusBG, "Backgr.: 6");
    textprintf_ex(label, font, 80, 0, 0, C64Palette[6], " ");
    SetPictureMode(PictureMode::Multicolour);
    BackgroundCol = 6;
    DispSelCol();
    for (int x = 0; x < 88; x++)
        for (int y = 0; y < 8; y++)
            ASSERT_EQ(PixelAt(screen, bX + x, bY + y), PixelAt(label, x, y)) << x << "," << y;
    destroy_bitmap(label);
    // The mark is a white dot at offset 5 inside a black frame at offset 3.
    EXPECT_EQ(PixelAt(screen, button.x + 5, button.y + 5), 0xFFFFFF) << "the dot on B's button";
    EXPECT_EQ(PixelAt(screen, button.x + 3, button.y + 3), 0x000000) << "its frame";

    // Leaving multicolour mode must paint the 88x8 area in GUIbgColor and redraw button 6 without
    // its dot.
    SetPictureMode(PictureMode::Hires);
    DispSelCol();
    for (int x = 0; x < 88; x++)
        for (int y = 0; y < 8; y++) ASSERT_EQ(PixelAt(screen, bX + x, bY + y), GUIbgColor) << x << "," << y;
    EXPECT_EQ(PixelAt(screen, button.x + 5, button.y + 5), C64Palette[6]) << "the button without its dot";
}

// While the budget wash is on, its line names what each tint means, blue only in multicolour mode; off, the
// line goes.
TEST_F(StatusTest, TheWashLegendNamesTheTintsWhileTheWashIsOn) {
    struct Case {
        bool wash;
        PictureMode mode;
        const char *legend;
    };
    // Blue appears only in multicolour mode; with the wash off the line is blank.
    const Case cases[] = {
        {true, PictureMode::Hires, "red clash, yellow +1, green +2"},
        {true, PictureMode::Multicolour, "red clash, yellow +1, green +2, blue +3"},
        {true, PictureMode::AFLI, "red clash, yellow +1, green +2"},
        {false, PictureMode::AFLI, ""},
    };
    const bool wash = BudgetWash;
    for (int m : {4, 3, 2}) {
        Layout(m);
        BudgetWash = false;
        FollowWashLegend(); // from a known state
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "magnification " << m << " " << c.legend);
            clear_to_color(screen, Clear);
            BudgetWash = c.wash;
            SetPictureMode(c.mode);
            FollowWashLegend();
            const Rect &at = Places[AtWashLegend];
            std::string line = c.legend;
            // The legend is padded to the place's width in characters (at.w / 8), so a shorter
            // legend covers a longer one. Off, the line is spaces on the window colour.
            line.resize(at.w / 8, ' ');
            ExpectScreen({{at.x, at.y, TextCol, c.wash ? StatusBG : GUIbgColor, line}});
        }
    }
    BudgetWash = wash;
}

TEST_F(StatusTest, CellLineOfTheFirstAndTheLastCell) {
    struct Case {
        int m, pictureX, pictureY, cell;
        Text line;
    };
    // The cell is row*40 + column, in 8x8 cells. Pixel 100,9 is column 12 in row 1, so 52 ($034).
    // Pixel 319,199 is column 39 in row 24, so 999 ($3E7).
    const Case cases[] = {
        {4, 0, 0, 0, {720, 946, TextCol, StatusBG, "Char  X00 Y00 Memo:$000"}},
        {4, 319, 199, 999, {720, 946, TextCol, StatusBG, "Char  X39 Y24 Memo:$3E7"}},
        {4, 100, 9, 52, {720, 946, TextCol, StatusBG, "Char  X12 Y01 Memo:$034"}},
        {2, 0, 0, 0, {522, 494, TextCol, StatusBG, "ChX00-Y00 Mem$000"}},
        {2, 319, 199, 999, {522, 494, TextCol, StatusBG, "ChX39-Y24 Mem$3E7"}},
    };
    for (const Case &c : cases) {
        Layout(c.m);
        PreviewZoom = 1;
        // -1 matches no cell, so the first CalcActChar always prints the line.
        ActChrBuf = -1;
        mouse_x = GridPosX + 1 + c.m * c.pictureX; // the first screen pixel of the picture pixel
        mouse_y = GridPosY + 1 + c.m * c.pictureY;
        ReadMouse(); // what a tick copies
        CalcActChar();
        SCOPED_TRACE(c.line.text);
        EXPECT_EQ(ActChar, c.cell);
        EXPECT_EQ(ActChrBuf, c.cell);
        ExpectScreen({c.line});
    }
}

TEST_F(StatusTest, CellLineIsKeptWhenTheCellStaysOrThePointerLeavesTheView) {
    Layout(4);
    PreviewZoom = 1;
    ActChrBuf = -1;
    mouse_x = GridPosX + 1 + 4 * 17;
    mouse_y = GridPosY + 1 + 4 * 33;
    ReadMouse(); // what a tick copies
    CalcActChar();
    // Pixel 17,33 lies in column 2 of row 4, so cell 162.
    EXPECT_EQ(ActChar, 2 + 4 * 40);

    clear_to_color(screen, Clear);
    mouse_x = mouse_x + 3; // the same cell
    ReadMouse();           // what a tick copies
    CalcActChar();
    // The cell is unchanged, so nothing is drawn on the cleared screen.
    ExpectScreen({});

    mouse_x = 5; // the margin left of the view
    ReadMouse(); // what a tick copies
    CalcActChar();
    ExpectScreen({});
    // Outside the view the last cell and its buffer stay at 162.
    EXPECT_EQ(ActChar, 162);
    EXPECT_EQ(ActChrBuf, 162);
}

// Column 5, row 123 under the pointer: a tick prints X before Y, three digits each.
TEST_F(StatusTest, PositionTextOfATick) {
    struct Case {
        int m;
        Text line;
    };
    const Case cases[] = {
        {4, {720, 936, TextCol, StatusBG, "Pixel   X005    Y123"}},
        {2, {522, 485, TextCol, StatusBG, "Pixel X005 Y123"}},
    };
    for (const Case &c : cases) {
        Layout(c.m);
        // The grid bitmaps are set up, since GetControls runs a full tick.
        InitBmp();
        MagnifyFactor = c.m;
        // No button is pressed and the wheel equals its buffer, so the tick sees neither a click
        // nor a scroll.
        mouse_b = MButtBuf = 0;
        mouse_z = WheelBuf;
        mouse_x = GridPosX + 1 + c.m * 5;
        mouse_y = GridPosY + 1 + c.m * 123 + c.m - 1; // the last screen row of the picture row
        GetControls();
        // Only the position text is checked, not the whole screen, because the tick may draw more.
        EXPECT_TRUE(TextShown(c.line.x, c.line.y, c.line.fg, c.line.bg, c.line.text)) << c.line.text;
    }
}

TEST_F(StatusTest, MagnifiedPreviewFollowsTheCell) {
    // The pointer is on picture pixel 160,100 in both cases; only the preview zoom differs.
    for (int zoom : {1, 2}) {
        Layout(4);
        InitBmp();
        PreviewZoom = static_cast<unsigned char>(zoom);
        ActChrBuf = -1;
        mouse_x = GridPosX + 1 + 4 * 160;
        mouse_y = GridPosY + 1 + 4 * 100;
        ReadMouse(); // what a tick copies
        CalcActChar();
        int redrawn = 0;
        for (int y = 0; y < FieldSizeY; y++)
            for (int x = 0; x < FieldSizeX; x++)
                redrawn += PixelAt(screen, PreviewPosX + x, PreviewPosY + y) != Clear;
        // With zoom 1 no preview pixel changes; with zoom 2 every one of the FieldSizeX*FieldSizeY
        // pixels is redrawn.
        if (zoom == 1)
            EXPECT_EQ(redrawn, 0) << "an unmagnified preview does not follow the pointer";
        else
            EXPECT_EQ(redrawn, FieldSizeX * FieldSizeY) << "the magnified preview is redrawn";
    }
}

TEST_F(StatusTest, StateTextsBesideTheToggles) {
    struct Case {
        int m, crt, grid, afli;
        ClashMode clash;
        int briGrid, import;
        std::vector<Text> texts;
    };
    // The first text follows the import method (EDIT 0, BEST 1, ORDER 2, DIFF. 3), the fourth the
    // clash mode and the last the brightness grid. Labels are padded to a fixed width. At
    // magnification 4 they stand in a row, and at 2 they stand in a column 17 apart.
    const Case cases[] = {
        {4,
         2,
         2,
         1,
         ClashMode::Reuse,
         0,
         2,
         {{585, 989, TextCol, 0, "ORDER"},
          {685, 989, TextCol, 0, "BOTH "},
          {785, 989, TextCol, 0, "SLICE"},
          {885, 989, TextCol, 0, "REUSE"},
          {995, 989, TextCol, 0, "OFF"}}},
        {4,
         0,
         1,
         0,
         ClashMode::Set,
         1,
         0,
         {{585, 989, TextCol, 0, "EDIT "},
          {685, 989, TextCol, 0, " OFF "},
          {785, 989, TextCol, 0, " ALL "},
          {885, 989, TextCol, 0, " SET "},
          {995, 989, TextCol, 0, "ON "}}},
        {2,
         2,
         2,
         1,
         ClashMode::Reuse,
         0,
         3,
         {{338, 545, TextCol, 0, "DIFF."}, // left of each button, one below the other
          {338, 562, TextCol, 0, "BOTH "},
          {338, 579, TextCol, 0, "SLICE"},
          {338, 596, TextCol, 0, "REUSE"},
          {338, 613, TextCol, 0, "OFF"}}},
        {2,
         3,
         0,
         1,
         ClashMode::Test,
         1,
         1,
         {{338, 545, TextCol, 0, "BEST "},
          {338, 562, TextCol, 0, "GRID "},
          {338, 579, TextCol, 0, "OFF-A"},
          {338, 596, TextCol, 0, "TEST "},
          {338, 613, TextCol, 0, "ON "}}},
    };
    for (const Case &c : cases) {
        Layout(c.m);
        CRTmode = c.crt;
        GridMode = c.grid;
        SetPictureMode((c.afli) ? PictureMode::AFLI : PictureMode::Hires);
        ClashTestMode = c.clash;
        EnableBriGrid = c.briGrid;
        ImportMethod = c.import;
        // Draws all five texts at once; ExpectScreen checks that nothing else was drawn.
        SettingDispl();
        SCOPED_TRACE(c.m);
        ExpectScreen(c.texts);
    }
    ImportMethod = 0; // the editor's own import, as the image tests expect
}

TEST_F(StatusTest, PreviewZoomGridRatioAndProgress) {
    struct Case {
        int m;
        Text zoom, ratio, progress, done;
    };
    // The ratio is printed with two decimals, and the progress value is padded to three digits, so
    // " 42" and "100" take the same width.
    const Case cases[] = {
        {4,
         {800, 956, TextCol, StatusBG, " Preview: 3X "},
         {720, 966, TextCol, StatusBG, "Grid-bright.ratio: 1.25"},
         {1080, 785, 0xffffff, 0, " Progress:  42 percents "},
         {1080, 785, 0xffffff, 0, " Progress: 100 percents "}},
        {2,
         {586, 503, TextCol, StatusBG, " Prev:3X "},
         {522, 512, TextCol, StatusBG, "BrightRatio: 1.25"},
         {440, 385, 0xffffff, 0, " Progress:  42 percents "},
         {440, 385, 0xffffff, 0, " Progress: 100 percents "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m);
        Layout(c.m);
        PreviewZoom = 3;
        PrevText();
        ExpectScreen({c.zoom});

        clear_to_color(screen, Clear);
        GridBrightness = 1.25f;
        dispGridBri();
        ExpectScreen({c.ratio});

        clear_to_color(screen, Clear);
        ShowProgress(42);
        ExpectScreen({c.progress});
        // The screen is not cleared, so the exact match proves that the 100 line fully covers the
        // 42 line.
        ShowProgress(100);
        ExpectScreen({c.done});
    }
}

// ---------------------------------------------------------------- tool bar

constexpr int Frame = 0xf0f0f0, Bg = 0xa0a0a0, Fg = 0x202020, Sel = 0xffe080, SelIcon = 0x505050;

// Every global the tool bar shows; SetTools writes all of them.
struct ToolState {
    Tool tool;
    int pen, dither, dither2, rectFill, circFill;
};

void SetTools(const ToolState &s) {
    DrawMode = s.tool;
    PenDiameter = s.pen;
    DitherMode = s.dither;
    Dither2Col = s.dither2;
    RectFill = s.rectFill;
    CircFill = s.circFill;
}

class ToolBarTest : public ::testing::Test {
  protected:
    // Saves the tools before the layout is started, and TearDown writes them back through
    // SetTools.
    void SetUp() override {
        saved = {DrawMode, PenDiameter, DitherMode, Dither2Col, RectFill, CircFill};
        StartHeadlessLayout(4);
        clear_to_color(screen, Clear);
    }
    void TearDown() override { SetTools(saved); }
    ToolState saved{};
};

TEST_F(ToolBarTest, IconsFollowTheToolsAndSettings) {
    struct Pixel {
        int x, y, colour;
    };
    struct Case {
        const char *state;
        ToolState tools;
        std::vector<Pixel> pixels;
    };
    // Pixels of the frame and of the constant icons, checked in every case in addition to the
    // case's own pixels.
    const std::vector<Pixel> frames = {{0, 0, Frame}, {22, 10, Frame}, {176, 21, Frame}, {10, 21, Frame},
                                       {159, 11, Fg}, {171, 11, Fg},   {165, 11, Bg}};
    // Coordinates are in the ToolBar bitmap. The pen icon is centred on 55,11: pen 4 covers
    // 54..56, and pen 32 reaches 47..63 and row 3. Filled shapes and the dither phases show in the
    // icons at 99, 121 and 30..39.
    const Case cases[] = {
        {"pen 4 chosen",
         {Tool::Pen, 4, 0, 0, 0, 0},
         {{55, 11, Sel},
          {54, 11, Sel},
          {56, 11, Sel},
          {55, 10, Sel},
          {55, 12, Sel},
          {57, 11, Bg},
          {55, 13, Bg},
          {4, 4, SelIcon},
          {11, 4, SelIcon},
          {4, 11, SelIcon},
          {18, 18, SelIcon},
          {8, 4, Bg},
          {4, 8, Bg},
          {14, 18, Bg}}},
        {"pen 32 chosen",
         {Tool::Pen, 32, 0, 0, 0, 0},
         {{63, 11, Sel}, {64, 11, Bg}, {47, 11, Sel}, {55, 3, Sel}, {55, 2, Bg}}},
        {"selection chosen",
         {Tool::Selection, 32, 0, 0, 0, 0},
         {{4, 4, Sel}, {11, 4, Sel}, {18, 18, Sel}, {8, 4, Bg}, {4, 14, Bg}, {55, 11, Fg}, {63, 11, Fg}}},
        {"no dither",
         {Tool::Line, 4, 0, 0, 0, 0},
         {{30, 8, Fg}, {36, 14, Fg}, {37, 15, Bg}, {71, 5, Sel}, {83, 17, Sel}}},
        {"dither phase 1 with colour 2",
         {Tool::Rectangle, 4, 1, 1, 1, 0},
         {{30, 8, Fg}, {34, 12, Fg}, {37, 15, Fg}, {34, 8, Sel}, {38, 16, Sel}, {39, 16, Bg}, {99, 11, Sel}}},
        {"dither phase 2",
         {Tool::Circle, 4, 2, 0, 0, 1},
         {{34, 8, Fg}, {30, 12, Fg}, {30, 8, Bg}, {34, 12, Bg}, {99, 11, Bg}, {93, 5, Fg}, {121, 11, Sel}}},
        {"outline circle and flood fill",
         {Tool::Fill, 4, 0, 0, 0, 0},
         {{121, 11, Bg}, {128, 11, Fg}, {143, 13, Sel}, {143, 4, Sel}, {143, 18, Bg}, {55, 11, Fg}}},
    };
    for (const Case &c : cases) {
        clear_to_color(screen, Clear);
        SetTools(c.tools);
        DispToolBar();
        std::vector<Pixel> pixels = c.pixels;
        pixels.insert(pixels.end(), frames.begin(), frames.end());
        for (const Pixel &p : pixels)
            EXPECT_EQ(PixelAt(ToolBar, p.x, p.y), p.colour) << c.state << " at " << p.x << "," << p.y;
        // The whole ToolBar bitmap must equal the screen at TBPosX, TBPosY.
        int differences = 0;
        for (int x = 0; x < TBSizeX; x++)
            for (int y = 0; y < TBSizeY; y++)
                differences += PixelAt(screen, TBPosX + x, TBPosY + y) != PixelAt(ToolBar, x, y);
        EXPECT_EQ(differences, 0) << c.state << ": the tool bar is copied to the screen";
    }
}

// ---------------------------------------------------------------- drawing-mode commands

class DrawModeCommandsTest : public ToolBarTest {
  protected:
    // The editing view is filled with this colour, so a blit of it shows on the screen.
    static constexpr int ViewCol = 0x000080;
    void SetUp() override {
        ToolBarTest::SetUp();
        clear_to_color(DrawGrid, ViewCol);
    }
    // True when the editing view was copied to the screen.
    static bool ViewBlitted() { return PixelAt(screen, GridPosX + 100, GridPosY + 100) == ViewCol; }
    // True when the tool bar was drawn on the screen.
    static bool ToolBarShown() { return PixelAt(screen, TBPosX, TBPosY) == Frame; }
};

TEST_F(DrawModeCommandsTest, EachCommandSetsItsToolAndRedraws) {
    struct Case {
        const char *name;
        int (*command)();
        ToolState before, after;
        bool blitsView;
    };
    // F1 to F4 choose the pen with diameters 4, 8, 16 and 32. A second F6 or F7 toggles the
    // shape's fill. F9 cycles the dither through 0, 1 and 2, and F10 toggles Dither2Col. ] and [
    // step the diameter by 4 within 4..32. The view is blitted for tool changes, and for [ only
    // when the diameter ends at 4.
    const Case cases[] = {
        {"F1", F1er, {Tool::Circle, 16, 1, 1, 1, 1}, {Tool::Pen, 4, 1, 1, 1, 1}, true},
        {"F2", F2er, {Tool::Selection, 4, 0, 0, 0, 0}, {Tool::Pen, 8, 0, 0, 0, 0}, true},
        {"F3", F3er, {Tool::Line, 4, 0, 0, 0, 0}, {Tool::Pen, 16, 0, 0, 0, 0}, true},
        {"F4", F4er, {Tool::Rectangle, 4, 0, 0, 0, 0}, {Tool::Pen, 32, 0, 0, 0, 0}, true},
        {"F5", F5er, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Line, 8, 0, 0, 0, 0}, true},
        {"F6 chooses", F6er, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Rectangle, 8, 0, 0, 0, 0}, true},
        {"F6 fills", F6er, {Tool::Rectangle, 8, 0, 0, 0, 0}, {Tool::Rectangle, 8, 0, 0, 1, 0}, true},
        {"F6 unfills", F6er, {Tool::Rectangle, 8, 0, 0, 1, 0}, {Tool::Rectangle, 8, 0, 0, 0, 0}, true},
        {"F7 chooses", F7er, {Tool::Rectangle, 8, 0, 0, 1, 0}, {Tool::Circle, 8, 0, 0, 1, 0}, true},
        {"F7 fills", F7er, {Tool::Circle, 8, 0, 0, 0, 0}, {Tool::Circle, 8, 0, 0, 0, 1}, true},
        {"F7 unfills", F7er, {Tool::Circle, 8, 0, 0, 0, 1}, {Tool::Circle, 8, 0, 0, 0, 0}, true},
        {"F8", F8er, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Fill, 8, 0, 0, 0, 0}, true},
        {"F9 from 0", F9er, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Pen, 8, 1, 0, 0, 0}, false},
        {"F9 from 1", F9er, {Tool::Pen, 8, 1, 0, 0, 0}, {Tool::Pen, 8, 2, 0, 0, 0}, false},
        {"F9 from 2", F9er, {Tool::Pen, 8, 2, 0, 0, 0}, {Tool::Pen, 8, 0, 0, 0, 0}, false},
        {"F10 on", F10er, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Pen, 8, 0, 1, 0, 0}, false},
        {"F10 off", F10er, {Tool::Pen, 8, 0, 1, 0, 0}, {Tool::Pen, 8, 0, 0, 0, 0}, false},
        {"F11", F11er, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Selection, 8, 0, 0, 0, 0}, true},
        {"] from 28", IncPenDiameter, {Tool::Line, 28, 0, 0, 0, 0}, {Tool::Line, 32, 0, 0, 0, 0}, false},
        {"] at 32", IncPenDiameter, {Tool::Pen, 32, 0, 0, 0, 0}, {Tool::Pen, 32, 0, 0, 0, 0}, false},
        {"[ from 12", DecPenDiameter, {Tool::Pen, 12, 0, 0, 0, 0}, {Tool::Pen, 8, 0, 0, 0, 0}, false},
        {"[ from 8", DecPenDiameter, {Tool::Pen, 8, 0, 0, 0, 0}, {Tool::Pen, 4, 0, 0, 0, 0}, true},
        {"[ at 4", DecPenDiameter, {Tool::Pen, 4, 0, 0, 0, 0}, {Tool::Pen, 4, 0, 0, 0, 0}, true},
    };
    for (const Case &c : cases) {
        clear_to_color(screen, Clear);
        SetTools(c.before);
        // Each command returns 0, and every case redraws the tool bar.
        EXPECT_EQ(c.command(), 0) << c.name;
        EXPECT_EQ(DrawMode, c.after.tool) << c.name;
        EXPECT_EQ(PenDiameter, c.after.pen) << c.name;
        EXPECT_EQ(DitherMode, c.after.dither) << c.name;
        EXPECT_EQ(Dither2Col, c.after.dither2) << c.name;
        EXPECT_EQ(RectFill, c.after.rectFill) << c.name;
        EXPECT_EQ(CircFill, c.after.circFill) << c.name;
        EXPECT_TRUE(ToolBarShown()) << c.name;
        EXPECT_EQ(ViewBlitted(), c.blitsView) << c.name;
    }
}

TEST_F(DrawModeCommandsTest, F6TwiceChoosesTheRectangleThenFillsIt) {
    // The first F6 only chooses the rectangle; the second fills it, and the icon pixel at 99,11
    // changes from Bg to Sel.
    SetTools({Tool::Pen, 8, 0, 0, 0, 0});
    F6er();
    EXPECT_EQ(DrawMode, Tool::Rectangle);
    EXPECT_EQ(RectFill, 0);
    EXPECT_EQ(PixelAt(ToolBar, 99, 11), Bg);
    F6er();
    EXPECT_EQ(DrawMode, Tool::Rectangle);
    EXPECT_EQ(RectFill, 1);
    EXPECT_EQ(PixelAt(ToolBar, 99, 11), Sel) << "the tool bar shows the filled rectangle";
}
} // namespace
