/*
 * Tests the conversion of an RGB bitmap back into palette indexes. It checks GetMatchCol's
 * nearest-colour choice and ConvBackBMP in two groups of clash modes: Off and Test keep every
 * pixel's nearest index, while the strict modes leave at most two colours per unit. The fixture
 * saves and restores the palette, picture mode, clash mode and DrawCol2 that the tests change, and
 * frees any source bitmap left over. DrawSource builds one-cell test rasters, and Distance is the
 * measure the nearest-colour rule is checked against.
 */
#include "CellColours.h"
#include "Headless.h"
#include "RoseImage.h"
#include "ToolsAndModes.h"

#include "picture/Picture.h"
#include "picture/RasterConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
class RasterConv : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(320, 200);
        std::memcpy(savedPalette, C64Palette, sizeof C64Palette);
        savedPictureMode = Mode;
        savedMode = ClashTestMode;
        savedCol2 = DrawCol2;
        SetPictureMode(PictureMode::Hires);
    }
    void TearDown() override {
        std::memcpy(C64Palette, savedPalette, sizeof C64Palette);
        SetPictureMode(savedPictureMode);
        ClashTestMode = savedMode;
        DrawCol2 = savedCol2;
        // A test may free source itself and reset it to null, so only a live bitmap is destroyed
        // here.
        if (source) destroy_bitmap(source);
    }
    // A 320 x 200 raster of palette colour 0 with the cell at (x0, y0) drawn from 8 rows of hex digits.
    void DrawSource(int x0, int y0, const char *const rows[8]) {
        source = create_bitmap(320, 200);
        clear_to_color(source, C64Palette[0]);
        for (int r = 0; r < 8; r++)
            for (int b = 0; b < 8; b++) {
                const std::string digit(1, rows[r][b]);
                // Each character is one hex digit read by std::stoi in base 16 as a palette index.
                // The row "11122233" draws three pixels of colour 1, three of 2 and two of 3.
                putpixel(source, x0 + b, y0 + r, C64Palette[std::stoi(digit, nullptr, 16)]);
            }
    }
    int savedPalette[16] = {};
    PictureMode savedPictureMode = PictureMode::Hires;
    unsigned char savedCol2 = 0;
    ClashMode savedMode = ClashMode::Off;
    BITMAP *source = nullptr;
};

// Sum of the absolute channel differences of two 0xRRGGBB colours.
int Distance(int a, int b) {
    // Each channel is one byte taken out by shift and mask. For example, 0xFF0000 against 0x000000
    // gives 255.
    return std::abs((a >> 16 & 0xFF) - (b >> 16 & 0xFF)) + std::abs((a >> 8 & 0xFF) - (b >> 8 & 0xFF)) +
           std::abs((a & 0xFF) - (b & 0xFF));
}

TEST_F(RasterConv, GetMatchColFindsTheFirstNearestEntry) {
    struct Case {
        int colour;
        unsigned char index;
    };
    // Ties go to the lower index, as the 0xE100FF case and the duplicated entries below show.
    const Case cases[] = {
        {0xFF0000, 9},  // distance 245; red (2) is at 249
        {0xE100FF, 1},  // 285 from white (1) and light blue (14)
        {-1, 1},        // what getpixel gives outside a bitmap reads as white
        {0x000000, 0},  //
        {0x959596, 15}, //
    };
    for (const Case &c : cases) EXPECT_EQ(GetMatchCol(c.colour), c.index) << std::hex << c.colour;
    // With the default palette, each entry converts back to its own index.
    for (int i = 0; i < 16; i++) EXPECT_EQ(GetMatchCol(C64Palette[i]), i);
    C64Palette[14] = C64Palette[3];
    EXPECT_EQ(GetMatchCol(C64Palette[14]), 3);
    C64Palette[2] = 0x123456;
    C64Palette[13] = 0x123456;
    EXPECT_EQ(GetMatchCol(0x123456), 2);
}

TEST_F(RasterConv, OffAndTestWriteEveryPixelAndNothingElse) {
    source = create_bitmap(320, 200);
    for (int x = 0; x < 320; x++)
        for (int y = 0; y < 200; y++) putpixel(source, x, y, C64Palette[(x / 3 + y / 5) % 16]);
    C64Palette[14] = C64Palette[3]; // of two identical entries the lower one comes back
    for (int afli = 0; afli < 2; afli++)
        for (ClashMode mode : {ClashMode::Off, ClashMode::Test}) {
            SCOPED_TRACE("AFLI " + std::to_string(afli) + ", mode " + std::to_string(ClashNumber(mode)));
            SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
            ClashTestMode = mode;
            InitBmp();
            // The margin pixel and the 99s in ClashCnt are sentinels: neither may change in these
            // modes.
            BmpPixel(320, 0) = 7;
            std::memset(ClashCnt, 99, sizeof ClashCnt);
            ConvBackBMP(source);
            for (int x = 0; x < 320; x++)
                for (int y = 0; y < 200; y++) {
                    const int index = (x / 3 + y / 5) % 16;
                    // Pixels of colour 14 come back as 3, because entry 14 now duplicates entry 3
                    // and the lower index wins.
                    ASSERT_EQ(BmpPixel(x, y), index == 14 ? 3 : index) << x << "," << y;
                }
            EXPECT_EQ(BmpPixel(320, 0), 7);
            for (unsigned char count : ClashCnt) ASSERT_EQ(count, 99);
            EXPECT_EQ(ClashTestMode, mode);
        }
}

TEST_F(RasterConv, StrictModesConvertAsSetFromAClearedPicture) {
    using Cell = const char *const[8];
    // clang-format off
    Cell Columns123   = {"11122233", "11122233", "11122233", "11122233", "11122233", "11122233", "11122233", "11122233"};
    Cell Columns133   = {"11133333", "11133333", "11133333", "11133333", "11133333", "11133333", "11133333", "11133333"};
    Cell Columns323   = {"33322233", "33322233", "33322233", "33322233", "33322233", "33322233", "33322233", "33322233"};
    Cell FiveNine     = {"55555555", "55555555", "55555555", "55555555", "55555555", "55555555", "55555555", "55555559"};
    // clang-format on
    struct Case {
        const char *name;
        unsigned char drawCol2;
        const char *const *source, *const *result;
    };
    // A hires cell keeps two of the three colours, and which colour gives way depends on DrawCol2.
    // Over 12, the 2s become 3; over 1, the 1s become 3. A cell that already has two colours comes
    // back unchanged.
    const Case cases[] = {
        {"columns of 1, 2, 3 over 12", 12, Columns123, Columns133},
        {"columns of 1, 2, 3 over 1", 1, Columns123, Columns323},
        {"5 with one 9: the 9 replaces the last 12", 12, FiveNine, FiveNine},
    };
    for (const Case &c : cases) {
        DrawSource(32, 8, c.source);
        for (ClashMode mode : {ClashMode::Deny, ClashMode::Reuse, ClashMode::Set}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(ClashNumber(mode)));
            ClashTestMode = mode;
            DrawCol2 = c.drawCol2;
            // Filling BmpData with 7 checks that the strict modes clear the picture, margin
            // included, before converting.
            std::memset(BmpData, 7, sizeof BmpData);
            ConvBackBMP(source);
            for (int x = 0; x < 320; x++)
                for (int y = 0; y < 200; y++) {
                    const bool inCell = x >= 32 && x < 40 && y >= 8 && y < 16;
                    // Outside the cell the source is palette colour 0, so every pixel there
                    // converts to 0. The result digits are decimal, so subtracting '0' gives the
                    // index.
                    const int expected = inCell ? c.result[y - 8][x - 32] - '0' : 0;
                    ASSERT_EQ(BmpPixel(x, y), expected) << x << "," << y;
                }
            EXPECT_EQ(BmpPixel(320, 0), 0) << "the margin is cleared first";
            EXPECT_EQ(ClashTestMode, mode);
        }
        destroy_bitmap(source);
        source = nullptr;
    }
}

TEST_F(RasterConv, ASmallSourceLeavesWhiteBeyondItsEdges) {
    source = create_bitmap(100, 50);
    clear_to_color(source, C64Palette[6]);
    for (ClashMode mode : {ClashMode::Off, ClashMode::Set}) {
        SCOPED_TRACE("mode " + std::to_string(ClashNumber(mode)));
        ClashTestMode = mode;
        DrawCol2 = 12;
        InitBmp();
        ConvBackBMP(source);
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++)
                ASSERT_EQ(BmpPixel(x, y), x < 100 && y < 50 ? 6 : 1) << x << "," << y;
    }
}

TEST_F(RasterConv, ARealPhotographObeysTheRules) {
    source = LoadRose();
    ASSERT_NE(source, nullptr) << "/usr/bin/convert could not make the rose picture (ImageMagick)";
    ASSERT_EQ(source->w, 320);
    ASSERT_EQ(source->h, 200);
    ASSERT_EQ(bitmap_color_depth(source), 24);
    for (int afli = 0; afli < 2; afli++) {
        SCOPED_TRACE("AFLI " + std::to_string(afli));
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        DrawCol2 = 12;
        // A hires unit is an 8 × 8 cell and an AFLI unit is 8 × 1, so the unit height is 8 or 1.
        const int sliceRows = afli ? 1 : 8;

        ClashTestMode = ClashMode::Off;
        ConvBackBMP(source);
        int clashes = 0;
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++) {
                const int colour = getpixel(source, x, y) & 0xFFFFFF;
                const int chosen = BmpPixel(x, y);
                ASSERT_LT(chosen, 16);
                for (int i = 0; i < 16; i++) {
                    const int d = Distance(colour, C64Palette[i]);
                    const int best = Distance(colour, C64Palette[chosen]);
                    // Each pixel must hold the first nearest entry: lower indexes strictly farther
                    // away, higher ones no nearer.
                    ASSERT_TRUE(i < chosen ? d > best : d >= best) << x << "," << y << " chose " << chosen;
                }
                // Each unit is counted once, at its top-left pixel.
                if (x % 8 == 0 && y % sliceRows == 0 && CountColours(x, y, 8, sliceRows) > 2) clashes++;
            }
        EXPECT_GT(clashes, 100) << "the plain conversion should hold many clashes";

        ClashTestMode = ClashMode::Set;
        ConvBackBMP(source);
        EXPECT_EQ(ClashTestMode, ClashMode::Set);
        // AFLI units are checked from column 24, past the 24 columns that the preview draws as the
        // FLI strip.
        for (int x = afli ? 24 : 0; x < 320; x += 8)
            for (int y = 0; y < 200; y += sliceRows)
                ASSERT_LE(CountColours(x, y, 8, sliceRows), 2) << "unit at " << x << "," << y;
    }
}
} // namespace
