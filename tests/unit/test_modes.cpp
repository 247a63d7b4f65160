// The table of picture modes: each row's geometry agrees with itself and with the picture.
#include "picture/Budget.h"
#include "picture/Modes.h"
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Each test may change the global picture mode. The member below is set when the fixture is built,
// before the test body runs, and TearDown puts that mode back.
class ModeTableTest : public ::testing::Test {
  protected:
    void TearDown() override { SetPictureMode(saved); }
    const PictureMode saved = Mode;
};

TEST_F(ModeTableTest, EveryRowsUnitsTileThePictureAndFindTheirOwnPixels) {
    struct Case {
        PictureMode mode;
        int units, pixelWidth, unitRows, stripWidth;
        BackgroundKind background;
        const char *unitName;
    };
    const Case cases[] = {
        {PictureMode::Hires, 1000, 1, 8, 0, BackgroundKind::None, "cell"},
        {PictureMode::AFLI, 8000, 1, 1, 24, BackgroundKind::None, "slice"},
        {PictureMode::Multicolour, 1000, 2, 8, 0, BackgroundKind::Picture, "cell"},
    };
    // There is one case per mode, so a mode added to the table without a case fails here instead
    // of going untested.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(NoOfModes)) << "a case for every row";
    for (const Case &c : cases) {
        const ModeRules &rules = RulesOf(c.mode);
        SCOPED_TRACE(rules.notice);
        SetPictureMode(c.mode);
        EXPECT_EQ(rules.mode, c.mode) << "the row stands at its mode's place";
        EXPECT_EQ(UnitCount(), c.units);
        EXPECT_EQ(PixelWidth(), c.pixelWidth);
        EXPECT_EQ(UnitRows(), c.unitRows);
        EXPECT_EQ(rules.stripWidth, c.stripWidth);
        EXPECT_EQ(rules.background, c.background);
        EXPECT_EQ(std::string(rules.unitName), c.unitName);
        EXPECT_EQ(ModeStoredAs(rules.afliFlag, rules.wideFlag), c.mode) << "stored and read back";
        // every pixel lies in exactly the unit whose centre finds it, and each unit has its pixels
        std::vector<int> pixels(UnitCount(), 0);
        // UnitOf gives each pixel exactly one unit, so the counts below add up to the whole
        // picture. Requiring unitColumns times unitRows in every unit then rules out units that
        // overlap, leave gaps or differ in size.
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) {
                const int u = UnitOf(x, y);
                ASSERT_TRUE(u >= 0 && u < UnitCount()) << x << "," << y;
                int cx, cy;
                UnitCentre(u, cx, cy);
                ASSERT_EQ(UnitOf(cx, cy), u) << "the centre of unit " << u;
                // A unit's centre lies within half a unit of each of its pixels in each direction,
                // so UnitCentre cannot point at a far corner of the unit.
                ASSERT_LE(std::abs(cx - x), rules.unitColumns / 2) << x << "," << y;
                ASSERT_LE(std::abs(cy - y), rules.unitRows / 2) << x << "," << y;
                pixels[u]++;
            }
        for (int u = 0; u < UnitCount(); u++) ASSERT_EQ(pixels[u], rules.unitColumns * rules.unitRows) << u;
    }
}

// With both stored flags set, the result is AFLI; with neither, it is Hires.
TEST_F(ModeTableTest, FlagsNoModeStoresReadAsTheModesExcludeEachOther) {
    EXPECT_EQ(ModeStoredAs(true, true), PictureMode::AFLI);
    EXPECT_EQ(ModeStoredAs(false, false), PictureMode::Hires);
}
} // namespace
