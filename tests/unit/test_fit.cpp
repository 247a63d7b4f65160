// Conversion where the user points: the image converted into chosen units only, and fitting the units that
// break the rule to the best colours of their own pixels, in hires, AFLI and multicolour mode.
#include "CellColours.h"
#include "FileFixtures.h"
#include "Headless.h"
#include "KeptValue.h"
#include "RoseImage.h"
#include "ToolsAndModes.h"

#include "display/Layout.h"
#include "display/Underlay.h"
#include "picture/BestPair.h"
#include "picture/Budget.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "shell/FileCommands.h"
#include "shell/FitCommands.h"
#include "shell/StatusTexts.h"
#include "tools/Pen.h"
#include "tools/Selection.h"

#include <gtest/gtest.h>
#include <loadpng.h>

#include <limits>
#include <string>
#include <vector>

namespace {
constexpr PictureMode Modes[] = {PictureMode::Hires, PictureMode::AFLI, PictureMode::Multicolour};
constexpr int TextCol = 0x80ffff, StatusBGCol = 0x252a49;

std::string ModeName(PictureMode mode) {
    return mode == PictureMode::Hires ? "hires" : mode == PictureMode::AFLI ? "AFLI" : "multicolour";
}

// The pixels (x, y) of `after` that differ from `before`, by unit: whether each unit changed.
UnitSet ChangedUnits(const std::vector<unsigned char> &before, const std::vector<unsigned char> &after) {
    UnitSet changed(UnitCount(), false);
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (before[x * FieldSizeY + y] != after[x * FieldSizeY + y]) changed[UnitOf(x, y)] = true;
    return changed;
}

// Whether the pixels of unit u are the same in both pictures.
bool UnitSame(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, int u) {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (UnitOf(x, y) == u && a[x * FieldSizeY + y] != b[x * FieldSizeY + y]) return false;
    return true;
}

class Fit : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        rose = SharedRose(); // first: it may start Allegro afresh
        ASSERT_NE(rose, nullptr);
        StartHeadlessLayout(4);
        Keep(Mode, ClashTestMode, DrawCol1, DrawCol2, BackgroundCol, FLIbugCol1, FLIbugCol2, FLIbugCol3,
             ImportMethod, ImportBackground, DrawMode, ActChar, ActLine, SelectionStartX, SelectionStartY,
             SelectionEndX, SelectionEndY);
        ClashTestMode = ClashMode::Set;
        DrawCol2 = 12;
        BackgroundCol = 6;
        ImportBackground = 3; // an image's import keeps another B than a fit, which keeps the picture's
        FLIbugCol1 = 2, FLIbugCol2 = 5, FLIbugCol3 = 9;
        ShowNotice("");
    }
    void TearDown() override { RestoreKept(); }
    // A picture every unit of which differs from the rose's conversion: stripes of two colours.
    static void Stripes() {
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++)
                BmpPixel(x, y) = (Mode == PictureMode::AFLI) && x < FLIstripWidth ? 15 : 1;
        for (int x = 0; x < FieldSizeX; x += 2 * PixelWidth())
            for (int y = 0; y < FieldSizeY; y++)
                if (!((Mode == PictureMode::AFLI) && x < FLIstripWidth)) PaintWhole(x, y, 11);
        DetectClashes();
    }
    BITMAP *rose = nullptr;
};

// The methods with the clash modes their conversion depends on: the editor's own import in OFF and SET.
struct MethodCase {
    int method;
    ClashMode clashMode;
};
constexpr MethodCase Methods[] = {
    {0, ClashMode::Off}, {0, ClashMode::Set}, {1, ClashMode::Set}, {2, ClashMode::Set}, {3, ClashMode::Set}};

// Puts the mode, the import method and the clash mode in force; returns them as a trace.
std::string Use(PictureMode mode, MethodCase m) {
    SetPictureMode(mode);
    ImportMethod = m.method;
    ClashTestMode = m.clashMode;
    return ModeName(mode) + ", method " + std::to_string(m.method) + ", clash mode " +
           std::to_string(ClashNumber(m.clashMode));
}

TEST_F(Fit, ConvertingIntoUnitsChangesThemAloneAndDependsOnTheImageInsideThemAlone) {
    for (const PictureMode mode : Modes)
        for (const MethodCase m : Methods) {
            SCOPED_TRACE(Use(mode, m));
            const UnitSet part = UnitsTouching(37, 61, 130, 90); // cells across the middle, partly covered
            Stripes();
            const std::vector<unsigned char> before = VisiblePicture();
            ConvImage(rose, part, BackgroundCol);
            const std::vector<unsigned char> converted = VisiblePicture();
            const UnitSet changed = ChangedUnits(before, converted);
            for (int u = 0; u < UnitCount(); u++)
                if (!part[u]) ASSERT_FALSE(changed[u]) << "unit " << u << " lies outside";
            EXPECT_GT(UnitsChosen(changed), UnitsChosen(part) / 2) << "the chosen units take the image";

            // The image outside the chosen units plays no part, not even by diffusion.
            BITMAP *other = create_bitmap(FieldSizeX, FieldSizeY);
            clear_to_color(other, 0x00ff00);
            for (int x = 0; x < FieldSizeX; x++)
                for (int y = 0; y < FieldSizeY; y++)
                    if (part[UnitOf(x, y)]) putpixel(other, x, y, getpixel(rose, x, y));
            Stripes();
            ConvImage(other, part, BackgroundCol);
            destroy_bitmap(other);
            EXPECT_EQ(VisiblePicture(), converted);
            EXPECT_EQ(BackgroundCol, 6) << "B stays fixed";
        }
}

TEST_F(Fit, UnitsConvertedWithoutDiffusionEqualThoseOfTheWholeConversion) {
    for (const PictureMode mode : Modes)
        for (const MethodCase m : {Methods[0], Methods[1], Methods[2], Methods[3]}) {
            SCOPED_TRACE(Use(mode, m));
            Stripes();
            ConvImage(rose, AllUnits(), BackgroundCol);
            const std::vector<unsigned char> whole = VisiblePicture();
            const UnitSet part = UnitsTouching(300, 0, 319, 199); // the right edge, the last column of cells
            Stripes();
            ConvImage(rose, part, BackgroundCol);
            const std::vector<unsigned char> converted = VisiblePicture();
            for (int u = 0; u < UnitCount(); u++)
                if (part[u]) ASSERT_TRUE(UnitSame(whole, converted, u)) << "unit " << u;
        }
}

// A cell of three colours in hires, a slice of three in AFLI, four free colours in multicolour: each breaks
// the rule, with pixels spread unevenly over its colours.
void PaintClash(int x0, int y0) {
    const unsigned char colours[] = {2, 7, 14, 5, 0};
    const int kinds = (Mode == PictureMode::Multicolour) ? 5 : 3;
    for (int r = 0; r < UnitRows(); r++)
        for (int b = 0; b < ChrSizeX; b += PixelWidth()) {
            const int k = (r * r + b / PixelWidth()) % kinds;
            PaintWhole(x0 + b, y0 + r, colours[k]);
        }
}

// The least summed CIE76 difference of the unit's screen colours from its nearer colour of a set: the best
// pair (hires, AFLI) or the best three beside B (multicolour), found by trying every set.
float BestCost(int x0, int y0) {
    std::vector<LabColour> pixels;
    for (int r = 0; r < UnitRows(); r++)
        for (int b = 0; b < ChrSizeX; b++) pixels.push_back(ToLab(C64Palette[BmpPixel(x0 + b, y0 + r)]));
    auto cost = [&](std::vector<int> set) {
        float sum = 0;
        for (const LabColour &pixel : pixels) {
            float least = std::numeric_limits<float>::infinity();
            for (const int c : set) least = std::min(least, DeltaE76(pixel, ToLab(C64Palette[c])));
            sum += least;
        }
        return sum;
    };
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 16; i++)
        for (int j = i + 1; j < 16; j++)
            if (!(Mode == PictureMode::Multicolour))
                best = std::min(best, cost({i, j}));
            else
                for (int k = j + 1; k < 16; k++) best = std::min(best, cost({BackgroundCol, i, j, k}));
    return best;
}

// The summed difference of the unit's pixels now from the screen colours they had.
float FitCost(int x0, int y0, const std::vector<unsigned char> &before) {
    float sum = 0;
    for (int r = 0; r < UnitRows(); r++)
        for (int b = 0; b < ChrSizeX; b++)
            sum += DeltaE76(ToLab(C64Palette[before[(x0 + b) * FieldSizeY + y0 + r]]),
                            ToLab(C64Palette[BmpPixel(x0 + b, y0 + r)]));
    return sum;
}

TEST_F(Fit, AClashingUnitTakesTheBestColoursOfItsPixelsAndTheOthersStayByteForByte) {
    for (const PictureMode mode : Modes) {
        SCOPED_TRACE(ModeName(mode));
        SetPictureMode(mode);
        ImportMethod = 1;
        Stripes();
        const int x0 = 48, y0 = 80 + ((Mode == PictureMode::AFLI) ? 3 : 0);
        PaintClash(x0, y0);
        const std::vector<unsigned char> before = VisiblePicture();
        const float best = BestCost(x0, y0);
        const UnitSet clashing = ClashingUnits(AllUnits());
        ASSERT_EQ(UnitsChosen(clashing), 1);
        ASSERT_TRUE(clashing[UnitOf(x0, y0)]);
        FitUnits(clashing);
        EXPECT_EQ(ChangedUnits(before, VisiblePicture()), clashing) << "only the clashing unit changes";
        EXPECT_NEAR(FitCost(x0, y0, before), best, 0.01f) << "the best colours, each pixel its nearest";
        EXPECT_EQ(UnitsChosen(ClashingUnits(AllUnits())), 0);
        EXPECT_EQ(BackgroundCol, 6);
    }
}

TEST_F(Fit, AFitIsTheImportOfTheUnitsScreenColoursByTheImportMethodAndDitherOnlyThere) {
    for (const PictureMode mode : Modes)
        for (int method = 0; method <= 3; method++) {
            SCOPED_TRACE(ModeName(mode) + ", method " + std::to_string(method));
            SetPictureMode(mode);
            ImportMethod = method;
            Stripes();
            PaintClash(48, 80);
            PaintClash(56, 80); // its neighbour: diffusion runs from one into the other
            BITMAP *shown = create_bitmap(FieldSizeX, FieldSizeY);
            for (int x = 0; x < FieldSizeX; x++)
                for (int y = 0; y < FieldSizeY; y++) {
                    const int rgb = C64Palette[BmpPixel(x, y)];
                    putpixel(shown, x, y, makecol(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
                }
            const UnitSet units = UnitsTouching(48, 80, 63, 80);
            ImportMethod = method == 0 ? 1 : method; // the editor's own import fits as the plain best pair
            ConvImage(shown, units, BackgroundCol);
            destroy_bitmap(shown);
            const std::vector<unsigned char> imported = VisiblePicture();
            ImportMethod = method;
            Stripes();
            PaintClash(48, 80);
            PaintClash(56, 80);
            FitUnits(ClashingUnits(UnitsTouching(0, 0, 319, 199)));
            EXPECT_EQ(VisiblePicture(), imported);
            EXPECT_EQ(UnitsChosen(ClashingUnits(AllUnits())), 0) << "the units keep the rule";
        }
}

TEST_F(Fit, TheKeyFitsThePointedUnitsAsOneUndoStepAndSaysHowMany) {
    struct Case {
        PictureMode mode;
        Tool tool;
        const char *notice;
    };
    const Case cases[] = {{PictureMode::Hires, Tool::Pen, "Fitted 1 cell"},
                          {PictureMode::Hires, Tool::Selection, "Fitted 2 cells"},
                          {PictureMode::AFLI, Tool::Pen, "Fitted 1 slice"},
                          {PictureMode::AFLI, Tool::Selection, "Fitted 2 slices"},
                          {PictureMode::Multicolour, Tool::Selection, "Fitted 2 cells"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << ModeName(c.mode) << ", tool " << c.tool);
        SetPictureMode(c.mode);
        Stripes();
        PaintClash(48, 80);
        PaintClash(96, 80);
        PaintClash(200, 160); // outside the selection and away from the pointer
        DrawMode = c.tool;
        SelectionStartX = 100, SelectionStartY = 80;
        SelectionEndX = 50, SelectionEndY = 80; // drawn right to left
        ActChar = 48 / 8 + 80 / 8 * NoOfChrX, ActLine = 0;
        const std::vector<unsigned char> before = VisiblePicture();
        const int steps = UndoSteps();
        EqualsKey();
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_TRUE(TextShown(TBPosX, PalButtPosY + PalButtSizeY + 6, TextCol, StatusBGCol, c.notice));
        const std::vector<unsigned char> fitted = VisiblePicture();
        EXPECT_TRUE(ClashingUnits(AllUnits())[UnitOf(200, 160)]) << "a clash elsewhere stays";
        EXPECT_EQ(UnitsChosen(ChangedUnits(before, fitted)), c.tool == Tool::Selection ? 2 : 1);
        StepBack();
        EXPECT_EQ(VisiblePicture(), before);
    }
}

TEST_F(Fit, NothingToFitTakesNoUndoStep) {
    SetPictureMode(PictureMode::Hires);
    Stripes();
    DrawMode = Tool::Selection;
    SelectionStartX = SelectionStartY = 0;
    SelectionEndX = 319, SelectionEndY = 199;
    const int steps = UndoSteps();
    EqualsKey();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(TextShown(TBPosX, PalButtPosY + PalButtSizeY + 6, TextCol, StatusBGCol, "Fitted 0 cells"));
}
TEST_F(Fit, ConvertingTheUnderlayIntoTheWholeSelectionIsTheImportOfTheSameImage) {
    const KeptPictureState kept;
    const TempDir dir;
    const std::string path = dir / "rose.png";
    ASSERT_EQ(save_png(path.c_str(), rose, nullptr), 0);
    DrawMode = Tool::Selection;
    SelectionStartX = 319, SelectionStartY = 199;
    SelectionEndX = SelectionEndY = 0;
    for (const PictureMode mode : Modes)
        for (const MethodCase m : Methods) {
            SCOPED_TRACE(Use(mode, m));
            ImportBackground = BackgroundCol; // the import keeps the picture's B, as the conversion does
            Stripes();
            ASSERT_EQ(LoadPictureFile(path.c_str()), FileOk);
            const std::vector<unsigned char> imported = VisiblePicture();
            Stripes();
            BITMAP *image = load_png(path.c_str(), nullptr);
            SetUnderlay(image);
            destroy_bitmap(image);
            const int steps = UndoSteps();
            ASSERT_TRUE(ConvertUnderlay());
            EXPECT_EQ(UndoSteps(), steps + 1);
            EXPECT_EQ(VisiblePicture(), imported);
            EXPECT_TRUE(
                TextShown(TBPosX, PalButtPosY + PalButtSizeY + 6, TextCol, StatusBGCol,
                          (Mode == PictureMode::AFLI) ? "Converted 8000 slices" : "Converted 1000 cells"));
        }
    SetUnderlay(nullptr);
}

TEST_F(Fit, ConvertingTheUnderlayOutsideTheSelectionToolChangesTheActiveUnitAlone) {
    SetUnderlay(rose);
    for (const PictureMode mode : Modes) {
        SCOPED_TRACE(ModeName(mode));
        SetPictureMode(mode);
        ImportMethod = 3;
        DrawMode = Tool::Line;
        ActChar = 7 + 12 * NoOfChrX, ActLine = 5;
        Stripes();
        const std::vector<unsigned char> before = VisiblePicture();
        ASSERT_TRUE(ConvertUnderlay());
        const UnitSet changed = ChangedUnits(before, VisiblePicture());
        EXPECT_EQ(UnitsChosen(changed), 1);
        EXPECT_TRUE(changed[UnitOf(7 * 8, 12 * 8 + 5)]);
        StepBack();
        EXPECT_EQ(VisiblePicture(), before);
    }
    SetUnderlay(nullptr);
}
} // namespace
