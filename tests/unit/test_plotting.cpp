#include "CellColours.h"
#include "ToolsAndModes.h"

#include "display/Pointer.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "shell/Dispatcher.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {
using Cell = const char *const[8];

// clang-format off
Cell Zeros        = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell ZerosOne7    = {"00000000", "00000000", "00000000", "00070000", "00000000", "00000000", "00000000", "00000000"};
Cell Halves01     = {"00000000", "00000000", "00000000", "00000000", "11111111", "11111111", "11111111", "11111111"};
Cell Halves01Two  = {"00000000", "00000000", "00000000", "00000000", "11111111", "11111111", "11211111", "11111111"};
Cell Halves01Zero = {"00000000", "00000000", "00000000", "00000000", "11111111", "11111111", "11011111", "11111111"};
Cell Halves02     = {"00000000", "00000000", "00000000", "00000000", "22222222", "22222222", "22222222", "22222222"};
Cell Lone1        = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000001"};
Cell Lone2        = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000002"};
Cell Four1        = {"00000000", "01000000", "00000010", "00000000", "00000000", "00010000", "00000000", "00000001"};
Cell Four2        = {"00000000", "02000000", "00000020", "00000000", "00000000", "00020000", "00000000", "00000002"};
Cell Sixty2       = {"22222222", "21222222", "22222212", "22222222", "22222222", "22212222", "22222222", "22222221"};
Cell FiveSeven    = {"55557777", "55557777", "55557777", "55557777", "55557777", "55557777", "55557777", "55557777"};
Cell FiveSevenL   = {"75557777", "55557777", "55557777", "55557777", "55557777", "55557777", "55557777", "55557777"};
Cell FiveSevenR   = {"55557775", "55557777", "55557777", "55557777", "55557777", "55557777", "55557777", "55557777"};
Cell Tri012       = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "11111111", "22222222"};
Cell Tri012One    = {"10000000", "00000000", "00000000", "00000000", "00000000", "00000000", "11111111", "22222222"};
Cell Tri112       = {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "22222222"};
Cell Tri312       = {"33333333", "33333333", "33333333", "33333333", "33333333", "33333333", "11111111", "22222222"};
Cell Pairs        = {"22221111", "22223333", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444"};
Cell PairsThree   = {"22221111", "32223333", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444"};
Cell PairsFive    = {"22221111", "52223333", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444"};
Cell PairsSet     = {"22221111", "55553333", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444"};
Cell PairsRight   = {"22221111", "22223332", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444"};
Cell Strip        = {"f1230000", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff"};
Cell StripFour    = {"f1230004", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff"};
// clang-format on

class Plotting : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = {static_cast<unsigned char>(Mode), ClashNumber(ClashTestMode), DrawCol1, DrawCol2, mouse_b};
        DrawCol1 = 3;
        DrawCol2 = 5;
    }
    void TearDown() override {
        SetPictureMode(static_cast<PictureMode>(saved[0]));
        ClashTestMode = ClashModeOf(saved[1]);
        DrawCol1 = static_cast<unsigned char>(saved[2]);
        DrawCol2 = static_cast<unsigned char>(saved[3]);
        mouse_b = saved[4];
    }
    std::array<int, 5> saved{};
};

constexpr ClashMode OffAndTest[] = {ClashMode::Off, ClashMode::Test};
constexpr ClashMode OnlyDeny[] = {ClashMode::Deny};
constexpr ClashMode OnlyReuse[] = {ClashMode::Reuse};
constexpr ClashMode OnlySet[] = {ClashMode::Set};

TEST_F(Plotting, CarefulPixelFollowsTheClashMode) {
    struct Case {
        const char *name;
        std::span<const ClashMode> modes; // clash modes the case holds in
        int afli;
        int x0, y0; // top-left pixel of the cell
        const char *const *before;
        int dx, dy; // painted pixel, relative to the cell
        unsigned char colour;
        bool right; // right mouse button held
        const char *const *after;
    };
    const Case cases[] = {
        {"a one-colour cell takes any colour", AllClashModes, 0, 32, 8, Zeros, 3, 3, 7, false, ZerosOne7},
        {"a third colour is painted anyway", OffAndTest, 0, 32, 8, Halves01, 2, 6, 2, false, Halves01Two},
        {"DENY keeps the pixel", OnlyDeny, 0, 32, 8, Halves01, 2, 6, 2, false, Halves01},
        {"REUSE, left button: the lower colour", OnlyReuse, 0, 32, 8, Halves01, 2, 6, 2, false, Halves01Zero},
        {"REUSE, right button: the higher colour", OnlyReuse, 0, 32, 8, Halves01, 2, 6, 2, true, Halves01},
        {"SET recolours all pixels of the old colour", OnlySet, 0, 32, 8, Halves01, 2, 6, 2, false, Halves02},
        {"63 + 1: the target's own colour counts", OnlyDeny, 0, 32, 8, Lone1, 7, 7, 2, false, Lone1},
        {"63 + 1 under SET", OnlySet, 0, 32, 8, Lone1, 7, 7, 2, false, Lone2},
        {"63 + 1 under REUSE, left", OnlyReuse, 0, 32, 8, Lone1, 7, 7, 2, false, Zeros},
        {"63 + 1 under REUSE, right keeps its colour", OnlyReuse, 0, 32, 8, Lone1, 7, 7, 2, true, Lone1},
        {"SET on one of 4 pixels turns all four", OnlySet, 0, 32, 8, Four1, 1, 1, 2, false, Four2},
        {"SET on one of 60 pixels turns all sixty", OnlySet, 0, 32, 8, Four1, 0, 0, 2, false, Sixty2},
        {"REUSE swaps when drawing colour 2 is the lower, left", OnlyReuse, 0, 32, 8, FiveSeven, 0, 0, 3,
         false, FiveSevenL},
        {"REUSE swaps when drawing colour 2 is the lower, right", OnlyReuse, 0, 32, 8, FiveSeven, 7, 0, 3,
         true, FiveSevenR},
        {"three colours refuse even a present one", OnlyDeny, 0, 32, 8, Tri012, 0, 0, 1, false, Tri012},
        {"three colours, painted anyway", OffAndTest, 0, 32, 8, Tri012, 0, 0, 1, false, Tri012One},
        {"three colours under REUSE, right", OnlyReuse, 0, 32, 8, Tri012, 0, 0, 1, true, Tri012One},
        {"three colours under REUSE, left", OnlyReuse, 0, 32, 8, Tri012, 0, 0, 1, false, Tri012},
        {"three colours under SET", OnlySet, 0, 32, 8, Tri012, 0, 0, 1, false, Tri112},
        {"SET need not end the clash", OnlySet, 0, 32, 8, Tri012, 0, 0, 3, false, Tri312},
        {"a pixel of the colour runs no test", AllClashModes, 0, 32, 8, Tri012, 0, 0, 0, false, Tri012},
        {"x = 320", AllClashModes, 0, 312, 0, Halves01, 8, 4, 2, false, Halves01},
        {"x = -1", AllClashModes, 0, 0, 0, Halves01, -1, 4, 2, false, Halves01},
        {"y = 200", AllClashModes, 0, 0, 192, Halves01, 0, 8, 2, false, Halves01},
        {"y = -1", AllClashModes, 0, 0, 0, Halves01, 0, -1, 2, false, Halves01},
        {"the whole cell counts in normal mode", OnlyDeny, 0, 32, 8, Pairs, 0, 1, 3, false, Pairs},
        {"AFLI: each slice has its own pair", AllClashModes, 1, 32, 8, Pairs, 0, 1, 3, false, PairsThree},
        {"AFLI: a third colour in a slice, painted anyway", OffAndTest, 1, 32, 8, Pairs, 0, 1, 5, false,
         PairsFive},
        {"AFLI: DENY", OnlyDeny, 1, 32, 8, Pairs, 0, 1, 5, false, Pairs},
        {"AFLI: REUSE by the slice's pair, left", OnlyReuse, 1, 32, 8, Pairs, 0, 1, 5, false, PairsThree},
        {"AFLI: REUSE by the slice's pair, right", OnlyReuse, 1, 32, 8, Pairs, 7, 1, 5, true, PairsRight},
        {"AFLI: SET only in the painted row", OnlySet, 1, 32, 8, Pairs, 0, 1, 5, false, PairsSet},
        {"AFLI: the FLI strip takes any colour", AllClashModes, 1, 8, 0, Strip, 7, 0, 4, false, StripFour},
        {"AFLI: x = -1", AllClashModes, 1, 0, 0, Strip, -1, 0, 4, false, Strip},
    };
    static unsigned char expected[sizeof BmpData];
    for (const Case &c : cases) {
        for (ClashMode mode : c.modes) {
            SCOPED_TRACE(testing::Message() << c.name << ", mode " << mode);
            SetPictureMode((c.afli) ? PictureMode::AFLI : PictureMode::Hires);
            ClashTestMode = mode;
            mouse_b = c.right ? 2 : 0;
            ReadMouse(); // what a tick copies
            InitBmp();
            PaintCell(c.x0, c.y0, c.after);
            std::memcpy(expected, BmpData, sizeof BmpData);
            InitBmp();
            PaintCell(c.x0, c.y0, c.before);
            std::memset(ClashCnt, 99, sizeof ClashCnt);
            CarefulPixel(c.x0 + c.dx, c.y0 + c.dy, c.colour);

            EXPECT_EQ(ReadCell(c.x0, c.y0), Rows(c.after));
            EXPECT_EQ(std::memcmp(BmpData, expected, sizeof BmpData), 0) << "pixels outside the cell changed";
            // Painting leaves the clash counts to the clash detection.
            for (unsigned char n : ClashCnt) ASSERT_EQ(n, 99);
        }
    }
}

// A batch paints what single pixels paint and leaves the clash counts as they leave them, in every clash
// mode and picture mode: the same run of pixels over a picture of few colours a cell, once
// alone and once in a batch.
TEST_F(Plotting, ABatchPaintsAndCountsAsSinglePixelsDo) {
    const auto run = [](bool batch) {
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 200; y++)
                BmpPixel(x, y) = static_cast<unsigned char>((x / 8 + y / 8 + (x + y) % 3) % 4);
        std::memset(ClashCnt, 99, sizeof ClashCnt);
        std::unique_ptr<CellCountBatch> counting(batch ? new CellCountBatch : nullptr);
        unsigned seed = 7;
        for (int i = 0; i < 20000; i++) {
            seed = seed * 1103515245 + 12345;
            CarefulPixel(static_cast<int>(seed >> 8) % 64, static_cast<int>(seed >> 16) % 40,
                         static_cast<unsigned char>(seed >> 28) % 6);
        }
        std::vector<unsigned char> state(std::begin(BmpData), std::end(BmpData));
        state.insert(state.end(), std::begin(ClashCnt), std::end(ClashCnt));
        return state;
    };
    for (PictureMode mode : {PictureMode::Hires, PictureMode::AFLI})
        for (ClashMode clash : AllClashModes) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << clash << (mode == PictureMode::AFLI ? " in AFLI" : ""));
            SetPictureMode(mode);
            ClashTestMode = clash;
            EXPECT_TRUE(run(false) == run(true));
        }
}

TEST_F(Plotting, ColoursAreKeptToANybble) {
    SetPictureMode(PictureMode::Hires);
    ClashTestMode = ClashMode::Set;
    InitBmp();
    PaintCell(32, 8, Halves01);
    CarefulPixel(32, 8, 0x11); // colour 1, which the cell has
    EXPECT_EQ(BmpPixel(32, 8), 1);
    CarefulPixel(33, 8, 0xF2); // a third colour 2 replaces the 0s
    EXPECT_EQ(BmpPixel(33, 8), 2);
    EXPECT_EQ(BmpPixel(34, 9), 2);
    SetBlkCol(32, 8, 2, 0x37);
    EXPECT_EQ(BmpPixel(34, 9), 7);
    SetSlcCol(32, 8, 7, 0x4A);
    EXPECT_EQ(BmpPixel(33, 8), 10);
    EXPECT_EQ(BmpPixel(33, 9), 7);
}

TEST_F(Plotting, ReplacementsStayInTheirCellOrRow) {
    struct Case {
        bool slice;
        int x, y;
        std::vector<std::array<int, 2>> changed; // the pixels of colour 1 that become 6
    };
    const Case cases[] = {
        {false, 37, 13, {{33, 9}, {38, 10}, {35, 13}, {39, 15}}},
        {true, 37, 10, {{38, 10}}},
    };
    static unsigned char expected[sizeof BmpData];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slice ? "slice" : "cell");
        SetPictureMode(PictureMode::Hires);
        InitBmp();
        PaintCell(32, 8, Four1);
        for (int y = 8; y < 16; y++) BmpPixel(40, y) = BmpPixel(31, y) = 1; // colour 1 beside the cell
        for (int x = 32; x < 40; x++) BmpPixel(x, 7) = BmpPixel(x, 16) = 1; // and above and below it
        std::memcpy(expected, BmpData, sizeof BmpData);
        for (const auto &p : c.changed) expected[p[0] * BmpColumnSize + p[1]] = 6;
        const unsigned char from = 1, to = 6;
        if (c.slice)
            SETchrSlice(c.x, c.y, from, to);
        else
            SETchrBlk(c.x, c.y, from, to);
        EXPECT_EQ(std::memcmp(BmpData, expected, sizeof BmpData), 0);
    }
}
} // namespace
