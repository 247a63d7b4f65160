#include "CellColours.h"
#include "Headless.h"
#include "RoseImage.h"

#include "picture/BestPair.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
using Cell = const char *const[8];

constexpr Dither Dithers[] = {Dither::None, Dither::Ordered, Dither::Diffusion};

int Digit(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

std::string DitherName(Dither dither) {
    return "dither " + std::to_string(static_cast<int>(dither));
}

class BestPair : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(320, 200);
        std::memcpy(savedPalette, C64Palette, sizeof C64Palette);
        savedPictureMode = Mode;
        savedMode = ClashTestMode;
        savedCol2 = DrawCol2;
        savedStrip[0] = FLIbugCol1, savedStrip[1] = FLIbugCol2, savedStrip[2] = FLIbugCol3;
        SetPictureMode(PictureMode::Hires);
        ClashTestMode = ClashMode::Set;
        DrawCol2 = 12;
        FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
    }
    void TearDown() override {
        std::memcpy(C64Palette, savedPalette, sizeof C64Palette);
        SetPictureMode(savedPictureMode);
        ClashTestMode = savedMode;
        DrawCol2 = savedCol2;
        FLIbugCol1 = savedStrip[0], FLIbugCol2 = savedStrip[1], FLIbugCol3 = savedStrip[2];
        if (source) destroy_bitmap(source);
    }
    // A fresh 320 x 200 source in one colour.
    void FillSource(int colour) {
        if (!source) source = create_bitmap(320, 200);
        clear_to_color(source, colour);
    }
    // Draws the source cell whose top-left pixel is (x0, y0) in palette colours from 8 rows of hex digits.
    void DrawCell(int x0, int y0, Cell rows) {
        for (int r = 0; r < 8; r++)
            for (int b = 0; b < 8; b++) putpixel(source, x0 + b, y0 + r, C64Palette[Digit(rows[r][b])]);
    }
    // The picture's cell at (x0, y0) as 8 rows of hex digits.
    static std::vector<std::string> PictureCell(int x0, int y0) {
        std::vector<std::string> rows(8);
        for (int r = 0; r < 8; r++)
            for (int b = 0; b < 8; b++) rows[r] += "0123456789abcdef"[BmpPixel(x0 + b, y0 + r)];
        return rows;
    }
    // Summed CIE76 difference of the picture's cell at (x0, y0) from the source.
    double CellDifference(int x0, int y0) const {
        double sum = 0;
        for (int x = x0; x < x0 + 8; x++)
            for (int y = y0; y < y0 + 8; y++)
                sum += DeltaE76(ToLab(getpixel(source, x, y)), ToLab(C64Palette[BmpPixel(x, y)]));
        return sum;
    }
    // Whether every pixel of the picture shows its source colour exactly.
    bool PictureShowsSource() const {
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++)
                if (C64Palette[ShownColour(x, BmpPixel(x, y))] != (getpixel(source, x, y) & 0xFFFFFF))
                    return false;
        return true;
    }
    int savedPalette[16] = {};
    PictureMode savedPictureMode = PictureMode::Hires;
    unsigned char savedCol2 = 0, savedStrip[3] = {};
    ClashMode savedMode = ClashMode::Off;
    BITMAP *source = nullptr;
};

TEST(Lab, KnownColours) {
    struct Case {
        int colour;
        float L, a, b;
    };
    const Case cases[] = {
        {0xFFFFFF, 100, 0, 0},                  //
        {0x000000, 0, 0, 0},                    //
        {0x808080, 53.585f, 0, 0},              // a mid grey
        {0xFF0000, 53.241f, 80.092f, 67.203f},  //
        {0x0000FF, 32.297f, 79.188f, -107.86f}, //
        {-1, 100, 0, 0},                        // bits above the 24 are ignored
    };
    for (const Case &c : cases) {
        const LabColour lab = ToLab(c.colour);
        EXPECT_NEAR(lab.L, c.L, 0.01) << std::hex << c.colour;
        EXPECT_NEAR(lab.a, c.a, 0.01) << std::hex << c.colour;
        EXPECT_NEAR(lab.b, c.b, 0.01) << std::hex << c.colour;
    }
}

TEST(Lab, DeltaE76IsTheDistance) {
    struct Case {
        int p, q;
        float difference;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000, 100},
        {0x808080, 0x808080, 0},
        {0xFF0000, 0x0000FF, 176.314f},
        {0x0000FF, 0xFF0000, 176.314f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(DeltaE76(ToLab(c.p), ToLab(c.q)), c.difference, 0.01) << std::hex << c.p << " " << c.q;
}

TEST(DitherFromName, KnowsTheThreeNamesOnly) {
    struct Case {
        const char *name;
        bool known;
        Dither dither;
    };
    const Case cases[] = {
        {"none", true, Dither::None},           {"ordered", true, Dither::Ordered},
        {"diffusion", true, Dither::Diffusion}, {"Ordered", false, Dither::Ordered},
        {"", false, Dither::Ordered},           {"diffusionx", false, Dither::Ordered},
    };
    for (const Case &c : cases) {
        Dither dither = Dither::Ordered;
        EXPECT_EQ(DitherFromName(c.name, dither), c.known) << c.name;
        EXPECT_EQ(dither, c.dither) << c.name;
    }
}

TEST_F(BestPair, CellsOfOneOrTwoColoursConvertExactly) {
    // clang-format off
    Cell TwoColours = {"27777777", "72777777", "77277777", "77727777", "77772777", "77777277", "22222222", "77777772"};
    Cell OneColour  = {"eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee", "eeeeeeee"};
    Cell Corners    = {"f555555f", "55555555", "55555555", "55555555", "55555555", "55555555", "55555555", "f555555f"};
    // clang-format on
    FillSource(C64Palette[5]);
    DrawCell(32, 8, TwoColours);
    DrawCell(40, 8, OneColour);
    DrawCell(0, 0, Corners);
    DrawCell(312, 192, Corners);
    FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 5; // the FLI strip can show the green and the light grey
    for (int afli = 0; afli < 2; afli++)
        for (const Dither dither : Dithers) {
            SCOPED_TRACE("AFLI " + std::to_string(afli) + ", " + DitherName(dither));
            SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
            ConvBestPair(source, dither);
            EXPECT_TRUE(PictureShowsSource());
        }
}

TEST_F(BestPair, AThreeColourCellKeepsThePairOfLeastDifference) {
    // clang-format off
    Cell BlackWhiteDarkGrey = {"110000bb", "110000bb", "110000bb", "110000bb", "110000bb", "110000bb", "110000bb", "110000bb"};
    Cell BlackWhiteOnly     = {"11000000", "11000000", "11000000", "11000000", "11000000", "11000000", "11000000", "11000000"};
    // 24 black, 22 dark grey, 18 white: the two most frequent colours are not the best pair.
    Cell Frequent           = {"00000000", "00000000", "00000000", "bbbbbbbb", "bbbbbbbb", "bbbbbb11", "11111111", "11111111"};
    Cell FrequentBest       = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000011", "11111111", "11111111"};
    // Red among its neighbours: brown (9) and orange (8) go to red (2), light red (10) stays.
    Cell Reds               = {"22222222", "22222222", "22229999", "22228888", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"};
    Cell RedsBest           = {"22222222", "22222222", "22222222", "22222222", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"};
    // clang-format on
    struct Case {
        const char *name;
        const char *const *source, *const *result;
    };
    const Case cases[] = {
        {"dark grey goes to black", BlackWhiteDarkGrey, BlackWhiteOnly},
        {"most frequent", Frequent, FrequentBest},
        {"reds", Reds, RedsBest},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FillSource(C64Palette[0]);
        DrawCell(32, 8, c.source);
        ConvBestPair(source, Dither::None);
        EXPECT_EQ(PictureCell(32, 8), std::vector<std::string>(c.result, c.result + 8));
    }
}

TEST_F(BestPair, TheImportKeepsAWorsePairOfTheSameCell) {
    // clang-format off
    Cell BlackWhiteDarkGrey = {"110000bb", "110000bb", "110000bb", "110000bb", "110000bb", "110000bb", "110000bb", "110000bb"};
    Cell ImportKept         = {"11bbbbbb", "11bbbbbb", "11bbbbbb", "11bbbbbb", "11bbbbbb", "11bbbbbb", "11bbbbbb", "11bbbbbb"};
    // clang-format on
    FillSource(C64Palette[0]);
    DrawCell(32, 8, BlackWhiteDarkGrey);
    ConvBackBMP(source);
    ASSERT_EQ(PictureCell(32, 8), std::vector<std::string>(ImportKept, ImportKept + 8))
        << "the third colour takes over the colour it lands on";
    const double imported = CellDifference(32, 8);
    ConvBestPair(source, Dither::None);
    EXPECT_LT(CellDifference(32, 8), 0.6 * imported);
}

TEST_F(BestPair, AFLISlicesEachKeepTheirOwnPair) {
    Cell Rows = {"01010101", "23232323", "45454545", "67676767",
                 "89898989", "abababab", "cdcdcdcd", "efefefef"};
    FillSource(C64Palette[0]);
    DrawCell(32, 8, Rows);
    SetPictureMode(PictureMode::AFLI);
    ConvBestPair(source, Dither::None);
    EXPECT_EQ(PictureCell(32, 8), std::vector<std::string>(Rows, Rows + 8));
    SetPictureMode(PictureMode::Hires);
    ConvBestPair(source, Dither::None);
    EXPECT_EQ(CountColours(32, 8, 8, 8), 2);
}

TEST_F(BestPair, TheFLIStripDrawsFromLightGreyAndTheStripColour) {
    struct Case {
        unsigned char afli;
        int x, colour;
        unsigned char index;
    };
    const Case cases[] = {
        {1, 3, 0xFFFFFF, 15},  // strip colour black: white is nearer to light grey
        {1, 3, 0x444444, 0},   // dark grey is nearer to black
        {1, 3, 0x959595, 15},  //
        {1, 10, 0x68372B, 2},  // strip colour red
        {1, 10, 0x70A4B2, 15}, // cyan is nearer to light grey
        {1, 20, 0x000000, 15}, // strip colour light grey
        {1, 24, 0xFFFFFF, 1},  // beyond the strip
        {0, 3, 0xFFFFFF, 1},   // no strip in hires
    };
    FLIbugCol1 = 0;
    FLIbugCol2 = 2;
    FLIbugCol3 = 15;
    for (const Case &c : cases) {
        SCOPED_TRACE("AFLI " + std::to_string(c.afli) + ", x " + std::to_string(c.x));
        SetPictureMode(ModeStoredAs(c.afli, false));
        FillSource(C64Palette[0]);
        putpixel(source, c.x, 5, c.colour);
        ConvBestPair(source, Dither::None);
        EXPECT_EQ(BmpPixel(c.x, 5), c.index) << std::hex << c.colour;
    }
}

TEST_F(BestPair, ASmallSourceReadsWhiteBeyondItsEdgesAndTheMarginStays) {
    source = create_bitmap(100, 50);
    clear_to_color(source, C64Palette[6]);
    for (const Dither dither : Dithers) {
        SCOPED_TRACE(DitherName(dither));
        InitBmp();
        BmpPixel(320, 0) = 7;
        BmpPixel(0, 200) = 7;
        ConvBestPair(source, dither);
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++)
                ASSERT_EQ(BmpPixel(x, y), x < 100 && y < 50 ? 6 : 1) << x << "," << y;
        EXPECT_EQ(BmpPixel(320, 0), 7);
        EXPECT_EQ(BmpPixel(0, 200), 7);
    }
}

// A palette of black, white and fourteen blues, far from every grey: a grey field's pair is black and white.
void BlackAndWhitePalette() {
    for (int &entry : C64Palette) entry = 0x0000FF;
    C64Palette[0] = 0x000000;
    C64Palette[1] = 0xFFFFFF;
}

TEST_F(BestPair, OrderedDitherDrawsTheBayerPattern) {
    const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    struct Case {
        int grey;
        int sixteenths; // of white in the light of the nearest mix
    };
    const Case cases[] = {{0x000000, 0}, {0x464646, 1},  {0x898989, 4},
                          {0xBCBCBC, 8}, {0xE1E1E1, 12}, {0xFFFFFF, 16}};
    BlackAndWhitePalette();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sixteenths) + " sixteenths");
        FillSource(c.grey);
        ConvBestPair(source, Dither::Ordered);
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++)
                ASSERT_EQ(BmpPixel(x, y), c.sixteenths > bayer[y % 4][x % 4] ? 1 : 0) << x << "," << y;
    }
}

TEST_F(BestPair, AUnitOfOneNearerColourTakesTheNextNearestAsItsPartner) {
    // A grey between grey (12) and light grey (15), nearer to grey: every pair holding 12 costs the same.
    FillSource(0x7F7F7F);
    for (const Dither dither : {Dither::Ordered, Dither::Diffusion}) {
        SCOPED_TRACE(DitherName(dither));
        ConvBestPair(source, dither);
        int light = 0;
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++) {
                ASSERT_TRUE(BmpPixel(x, y) == 12 || BmpPixel(x, y) == 15) << x << "," << y;
                light += BmpPixel(x, y) == 15;
            }
        EXPECT_GT(light, 64000 / 4);
    }
}

TEST_F(BestPair, DiffusionCarriesTheErrorAcrossUnitBorders) {
    // One sixteenth of white: no slice of 8 pixels gathers enough error alone to draw a white pixel.
    BlackAndWhitePalette();
    FillSource(0x464646);
    for (int afli = 0; afli < 2; afli++) {
        SCOPED_TRACE("AFLI " + std::to_string(afli));
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        ConvBestPair(source, Dither::Diffusion);
        int white = 0, pixels = 0;
        for (int x = FLIstripWidth; x < 320; x++)
            for (int y = 0; y < 200; y++, pixels++) {
                ASSERT_LE(BmpPixel(x, y), 1) << x << "," << y;
                white += BmpPixel(x, y);
            }
        EXPECT_NEAR(white, pixels / 16, pixels / 160);
    }
}

// A real photograph: every unit has two colours at most, the strip draws from light grey and its strip
// colour, each dither keeps every unit within the pair the plain conversion shows, and the clash mode plays
// no part.
TEST_F(BestPair, ARealPhotographObeysTheRules) {
    source = LoadRose();
    ASSERT_NE(source, nullptr) << "/usr/bin/convert could not make the rose picture (ImageMagick)";
    FLIbugCol1 = 9;
    FLIbugCol2 = 0;
    FLIbugCol3 = 2;
    for (int afli = 0; afli < 2; afli++) {
        SCOPED_TRACE("AFLI " + std::to_string(afli));
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        const int rows = afli ? 1 : 8;
        ClashTestMode = ClashMode::Set;
        ConvBestPair(source, Dither::None);
        const std::vector<unsigned char> plain(BmpData, BmpData + sizeof BmpData);
        ClashTestMode = ClashMode::Off;
        ConvBestPair(source, Dither::None);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), BmpData)) << "the clash mode changed the result";
        for (const Dither dither : Dithers) {
            SCOPED_TRACE(DitherName(dither));
            ConvBestPair(source, dither);
            int pairsShown = 0;
            for (int x0 = afli ? FLIstripWidth : 0; x0 < 320; x0 += 8)
                for (int y0 = 0; y0 < 200; y0 += rows) {
                    std::set<unsigned char> shown, drawn;
                    for (int x = x0; x < x0 + 8; x++)
                        for (int y = y0; y < y0 + rows; y++) {
                            shown.insert(plain[x * BmpColumnSize + y]);
                            drawn.insert(BmpPixel(x, y));
                        }
                    ASSERT_LE(drawn.size(), 2u) << "unit at " << x0 << "," << y0;
                    if (shown.size() < 2) continue;
                    pairsShown++;
                    ASSERT_TRUE(std::includes(shown.begin(), shown.end(), drawn.begin(), drawn.end()))
                        << "unit at " << x0 << "," << y0;
                }
            EXPECT_GT(pairsShown, afli ? 1500 : 300);
            for (int x = 0; afli && x < FLIstripWidth; x++)
                for (int y = 0; y < 200; y++)
                    ASSERT_TRUE(BmpPixel(x, y) == 15 || BmpPixel(x, y) == ShownColour(x, 0)) << x << "," << y;
        }
    }
}
} // namespace

namespace {
// The best multicolour conversion: B and three colours a cell, chosen over the wide pixels.
class BestMulticolour : public BestPair {
  protected:
    void SetUp() override {
        BestPair::SetUp();
        savedPictureMode = Mode;
        savedBackground = BackgroundCol;
        SetPictureMode(PictureMode::Multicolour);
    }
    void TearDown() override {
        SetPictureMode(savedPictureMode);
        BackgroundCol = savedBackground;
        BestPair::TearDown();
    }
    // The least summed difference of the cell at (x0, y0) from the source over every three colours beside B,
    // tried one by one: each wide pixel takes the nearest of the four, a wide pixel's difference being its
    // left pixel's plus its right pixel's; counted here afresh, in double precision.
    double BestCellDifference(int x0, int y0, int background) const {
        double difference[16][32]; // [colour][wide pixel]
        for (int c = 0; c < 16; c++)
            for (int p = 0; p < 32; p++) {
                const int x = x0 + p % 4 * 2, y = y0 + p / 4;
                const LabColour lab = ToLab(C64Palette[c]);
                difference[c][p] = double(DeltaE76(ToLab(getpixel(source, x, y)), lab)) +
                                   DeltaE76(ToLab(getpixel(source, x + 1, y)), lab);
            }
        double best = 1e30;
        for (int a = 0; a < 16; a++)
            for (int b = a + 1; b < 16; b++)
                for (int c = b + 1; c < 16; c++) {
                    double sum = 0;
                    for (int p = 0; p < 32; p++)
                        sum += std::min({difference[background][p], difference[a][p], difference[b][p],
                                         difference[c][p]});
                    best = std::min(best, sum);
                }
        return best;
    }
    // The picture's summed difference from the source over the first `cells` cells, row by row.
    double PictureDifference(int cells) const {
        double sum = 0;
        for (int cell = 0; cell < cells; cell++) sum += CellDifference(cell % 40 * 8, cell / 40 * 8);
        return sum;
    }
    // Whether every cell shows at most three colours besides B, each wide pixel as one colour.
    static bool KeepsTheRule() {
        for (int x0 = 0; x0 < 320; x0 += 8)
            for (int y0 = 0; y0 < 200; y0 += 8) {
                std::set<unsigned char> free;
                for (int x = x0; x < x0 + 8; x += 2)
                    for (int y = y0; y < y0 + 8; y++) {
                        if (BmpPixel(x, y) != BmpPixel(x + 1, y)) return false;
                        if (BmpPixel(x, y) != BackgroundCol) free.insert(BmpPixel(x, y));
                    }
                if (free.size() > 3) return false;
            }
        return true;
    }
    PictureMode savedPictureMode = PictureMode::Hires;
    unsigned char savedBackground = 0;
};

// Four colours in one cell on white: only a B among them lets the cell keep all four, though white is by far
// the most frequent colour.
TEST_F(BestMulticolour, AFourColourCellTakesOneOfItsColoursAsB) {
    Cell FourColours = {"22665577", "22665577", "66225577", "77552266",
                        "22222222", "66666666", "55555555", "77777777"};
    FillSource(C64Palette[1]);
    DrawCell(80, 40, FourColours);
    ConvBestMulticolour(source, Dither::None, -1);
    EXPECT_TRUE(PictureShowsSource());
    EXPECT_TRUE(BackgroundCol == 2 || BackgroundCol == 6 || BackgroundCol == 5 || BackgroundCol == 7)
        << int(BackgroundCol);
    ConvBestMulticolour(source, Dither::None, 1); // B given: white, which the cell lacks
    EXPECT_EQ(BackgroundCol, 1);
    EXPECT_TRUE(KeepsTheRule());
    EXPECT_GT(CellDifference(80, 40), 0);
    EXPECT_NEAR(CellDifference(80, 40), BestCellDifference(80, 40, 1), 0.01);
}

// Forty cells share blue beside three colours each, different from cell to cell, on a white picture: blue is
// the one B that keeps every cell exact, though white covers far more pixels.
TEST_F(BestMulticolour, TheBestBIsNotTheMostFrequentColour) {
    const char others[] = "023457899abcdef0234"; // neither white (1) nor blue (6)
    FillSource(C64Palette[1]);
    for (int cell = 0; cell < 40; cell++) {
        const char a = others[cell % 13], b = others[cell % 13 + 1], c = others[cell % 13 + 3];
        const std::string row =
            std::string(2, '6') + std::string(2, a) + std::string(2, b) + std::string(2, c);
        const std::string rows[8] = {row, row, row, row, row, row, row, row};
        const char *const cellRows[8] = {rows[0].c_str(), rows[1].c_str(), rows[2].c_str(), rows[3].c_str(),
                                         rows[4].c_str(), rows[5].c_str(), rows[6].c_str(), rows[7].c_str()};
        DrawCell(cell * 8, 96, cellRows);
    }
    BackgroundCol = 1;
    ConvBestMulticolour(source, Dither::None, -1);
    EXPECT_EQ(BackgroundCol, 6);
    EXPECT_TRUE(PictureShowsSource());
}

// On a photograph the search is exhaustive: the picture's difference equals the least of every B with every
// cell's every three colours, counted here one by one. The rose fills the top cell row, white the rest.
TEST_F(BestMulticolour, ThePhotographsDifferenceIsTheExhaustiveOptimum) {
    BITMAP *rose = LoadRose();
    ASSERT_NE(rose, nullptr) << "/usr/bin/convert could not make the rose picture (ImageMagick)";
    FillSource(C64Palette[1]);
    blit(rose, source, 0, 60, 0, 0, 320, 8);
    destroy_bitmap(rose);
    double optimum = 1e30;
    int bestBackground = -1;
    for (int background = 0; background < 16; background++) {
        double sum = 0;
        for (int cell = 0; cell < 40; cell++) sum += BestCellDifference(cell * 8, 0, background);
        if (sum < optimum) optimum = sum, bestBackground = background;
    }
    ConvBestMulticolour(source, Dither::None, -1);
    EXPECT_EQ(BackgroundCol, bestBackground);
    EXPECT_NEAR(PictureDifference(40), optimum, optimum * 1e-5);
    EXPECT_EQ(PictureDifference(1000), PictureDifference(40)) << "white cells are exact";
    EXPECT_TRUE(KeepsTheRule());
}

// A B given keeps every cell within it and three colours, at the least difference for that B.
TEST_F(BestMulticolour, TheSearchWithTheBackgroundGiven) {
    source = LoadRose();
    ASSERT_NE(source, nullptr) << "/usr/bin/convert could not make the rose picture (ImageMagick)";
    for (const int background : {0, 9}) {
        SCOPED_TRACE("B " + std::to_string(background));
        ConvBestMulticolour(source, Dither::None, background);
        EXPECT_EQ(BackgroundCol, background);
        EXPECT_TRUE(KeepsTheRule());
        for (const int cell : {0, 421, 999})
            EXPECT_NEAR(CellDifference(cell % 40 * 8, cell / 40 * 8),
                        BestCellDifference(cell % 40 * 8, cell / 40 * 8, background), 0.01)
                << "cell " << cell;
    }
}

// Each dither keeps every cell within B and three colours and leaves B as the plain conversion found it.
TEST_F(BestMulticolour, DithersKeepEachCellWithinItsColours) {
    source = LoadRose();
    ASSERT_NE(source, nullptr) << "/usr/bin/convert could not make the rose picture (ImageMagick)";
    ConvBestMulticolour(source, Dither::None, -1);
    const unsigned char background = BackgroundCol;
    const std::vector<unsigned char> plain(BmpData, BmpData + sizeof BmpData);
    for (const Dither dither : {Dither::Ordered, Dither::Diffusion}) {
        SCOPED_TRACE(DitherName(dither));
        ConvBestMulticolour(source, dither, -1);
        EXPECT_EQ(BackgroundCol, background);
        EXPECT_TRUE(KeepsTheRule());
        EXPECT_FALSE(std::equal(plain.begin(), plain.end(), BmpData)) << "the dither changed nothing";
    }
}

// A grey field of black, white and blues: the ordered dither draws the Bayer pattern on the wide pixels'
// grid, and diffusion draws one wide pixel in sixteen white.
TEST_F(BestMulticolour, TheDithersWorkOnWidePixels) {
    const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    BlackAndWhitePalette();
    FillSource(0x898989); // four sixteenths of white
    ConvBestMulticolour(source, Dither::Ordered, -1);
    for (int x = 0; x < 320; x++)
        for (int y = 0; y < 200; y++)
            ASSERT_EQ(BmpPixel(x, y), 4 > bayer[y % 4][x / 2 % 4] ? 1 : 0) << x << "," << y;
    FillSource(0x464646); // one sixteenth
    ConvBestMulticolour(source, Dither::Diffusion, -1);
    int white = 0;
    for (int x = 0; x < 320; x += 2)
        for (int y = 0; y < 200; y++) {
            ASSERT_LE(BmpPixel(x, y), 1) << x << "," << y;
            white += BmpPixel(x, y);
        }
    EXPECT_NEAR(white, 32000 / 16, 32000 / 160);
    EXPECT_TRUE(KeepsTheRule());
}
} // namespace
