// Multicolour mode: the rule of three free colours a cell besides the background B, each clash mode on
// hand-made cells, the clash marks, and the C64 encoding of cells.
#include "CellColours.h"
#include "FileFixtures.h"
#include "Headless.h"

#include "files/BitmapFile.h"
#include "files/ExeFile.h"
#include "files/Formats.h"
#include "files/MulticolourFile.h"
#include "files/PrgFile.h"
#include "files/PxbFile.h"
#include "files/viewers/MCexe.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/RasterConv.h"
#include "shell/ColourCommands.h"
#include "shell/FileCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
using Cell = const char *const[8];

// Cells of wide pixels (each digit twice), B is 0.
// clang-format off
Cell BOnly   = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell One     = {"11000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell Two     = {"11220000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell Three   = {"11223300", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell Three2  = {"11223300", "33000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell Four    = {"11223344", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell Five    = {"11223344", "55000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
Cell Unequal = {"11200000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
// clang-format on

class Multicolour : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(64, 64);
        saved = {static_cast<unsigned char>(Mode), 0, BackgroundCol,
                 static_cast<unsigned char>(ClashNumber(ClashTestMode))};
        SetPictureMode(PictureMode::Multicolour);
        BackgroundCol = 0;
        for (int i = 0; i < 16; i++) C64Palette[i] = i * 0x101010; // grey levels: colour k nearest to k
    }
    void TearDown() override {
        SetPictureMode(static_cast<PictureMode>(saved[0]));
        BackgroundCol = saved[2];
        ClashTestMode = ClashModeOf(saved[3]);
        std::copy(palette, palette + 16, C64Palette);
    }
    std::array<unsigned char, 4> saved;
    int palette[16] = {0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
                       0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595};
};

// Painting colour c at the wide pixel (x, y) of the cell at (16, 8), in each clash mode. The palette is
// grey levels, so the colour nearest to k is the nearest number.
TEST_F(Multicolour, TheRuleAndEachClashMode) {
    // clang-format off
    Cell BPlus     = {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00009900"};
    Cell OnePlus   = {"11000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00009900"};
    Cell TwoPlus   = {"11220000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00009900"};
    Cell ThirdOf3  = {"11223300", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00003300"};
    Cell PaintB    = {"11220000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    Cell FourAtB   = {"11223300", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00004400"};
    Cell OddThree  = {"11335500", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    Cell TieTo3    = {"11335500", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00003300"};
    Cell SetOn2    = {"11993300", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    Cell SetOnB    = {"11224400", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00004400"};
    Cell SetOnB2   = {"11443300", "33000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00004400"};
    Cell FarThree  = {"55667700", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    Cell FarToB    = {"55660000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    // clang-format on
    struct Case {
        const char *name;
        Cell &before;
        ClashMode mode;
        int x, y;
        unsigned char colour;
        Cell &after;
    };
    const Case cases[] = {
        {"B only: a first colour", BOnly, ClashMode::Deny, 20, 15, 9, BPlus},
        {"one free colour: a second", One, ClashMode::Deny, 20, 15, 9, OnePlus},
        {"two free colours: a third, at an odd x", Two, ClashMode::Deny, 21, 15, 9, TwoPlus},
        {"three free colours: one of them", Three, ClashMode::Deny, 20, 15, 3, ThirdOf3},
        {"painting B is always allowed", Three, ClashMode::Deny, 20, 8, 0, PaintB},
        {"OFF: a fourth colour is painted", Three, ClashMode::Off, 20, 15, 4, FourAtB},
        {"TEST: a fourth colour is painted", Three, ClashMode::Test, 20, 15, 4, FourAtB},
        {"DENY: a fourth colour leaves the pixel", Three, ClashMode::Deny, 20, 15, 4, Three},
        {"REUSE: the nearest of B and the free colours", Three, ClashMode::Reuse, 20, 15, 4, ThirdOf3},
        {"REUSE: of two as near the lower colour", OddThree, ClashMode::Reuse, 20, 15, 4, TieTo3},
        {"REUSE: B is the nearest", FarThree, ClashMode::Reuse, 20, 8, 1, FarToB},
        {"a pair whose left pixel has the colour: both pixels take it", Unequal, ClashMode::Deny, 18, 8, 2,
         Two},
        {"SET on a free colour: it gives way in the cell", Three, ClashMode::Set, 18, 8, 9, SetOn2},
        {"SET on B: the free colour of fewest wide pixels gives way", Three, ClashMode::Set, 21, 15, 4,
         SetOnB},
        {"SET on B: of equal counts the higher colour", Three2, ClashMode::Set, 20, 15, 4, SetOnB2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaintCell(16, 8, c.before);
        ClashTestMode = c.mode;
        CarefulPixel(c.x, c.y, c.colour);
        EXPECT_EQ(Rows(c.after), ReadCell(16, 8));
    }
}

// Replacing drawing colour 1 in the picture (Ctrl and a colour key) or colour 1 in a cell (a Ctrl click): a
// wide pixel has its left pixel's colour, and both its pixels change.
TEST_F(Multicolour, TheColourCommandsReplaceWidePixels) {
    // clang-format off
    Cell Pairs    = {"19910000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    Cell Replaced = {"55910000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};
    // clang-format on
    const struct {
        const char *name;
        void (*replace)();
    } cases[] = {
        {"the whole picture", [] { ChangeFullCol(); }},
        {"the cell", [] { SetBlkCol(16, 8, 1, 5); }},
    };
    const unsigned char keptCol1 = DrawCol1, keptSelCol = SelCol;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PaintCell(16, 8, Pairs);
        DrawCol1 = 1;
        SelCol = 5;
        c.replace();
        EXPECT_EQ(Rows(Replaced), ReadCell(16, 8));
    }
    DrawCol1 = keptCol1;
    SelCol = keptSelCol;
}

// The free colours in ascending order take 01, 10, 11 (a fourth and fifth 11 too), B is 00; unused slots
// hold colour 0; a wide pixel is read by its left pixel. A clash is more than three free colours or an
// unequal pair.
TEST_F(Multicolour, CellsEncodeAndMarkTheirClashes) {
    BackgroundCol = 0;
    struct Case {
        const char *name;
        Cell &cell;
        unsigned char row0, screen, colourRAM;
        bool clash;
    };
    const Case cases[] = {
        {"B only", BOnly, 0x00, 0x00, 0x00, false},
        {"one free colour", One, 0x40, 0x10, 0x00, false},
        {"two", Two, 0x60, 0x12, 0x00, false},
        {"three", Three, 0x6C, 0x12, 0x03, false},
        {"four: the fourth as 11", Four, 0x6F, 0x12, 0x03, true},
        {"five", Five, 0x6F, 0x12, 0x03, true},
        {"an unequal pair: its left pixel", Unequal, 0x60, 0x12, 0x00, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaintCell(16, 8, c.cell);
        const int cell = 2 + 1 * NoOfChrX;
        const CellBytes bytes = EncodeMCCell(EditorPixels(), EditorSources(), cell);
        EXPECT_EQ(c.row0, bytes.bitmap[0]);
        EXPECT_EQ(c.screen, bytes.colours[0]);
        EXPECT_EQ(c.colourRAM, bytes.colourRAM);
        EXPECT_EQ(c.clash ? 3 : 1, MulticolourUnitColours(16, 8).counted);
        ConvertCell(cell);
        EXPECT_EQ(c.clash ? 3 : 1, ClashCnt[cell * 8]);
    }
    PaintCell(16, 8, Three);
    BackgroundCol = 2; // choosing B changes which colours are free, not a pixel
    const CellBytes bytes = EncodeMCCell(EditorPixels(), EditorSources(), 2 + NoOfChrX);
    EXPECT_EQ(0x01, bytes.colours[0]) << "0 is free now: 0 as 01, 1 as 10";
    EXPECT_EQ(0x03, bytes.colourRAM);
    EXPECT_EQ(0x8D, bytes.bitmap[0]) << "1 2 3 0 as 10 00 11 01";
}
} // namespace

namespace {
// A multicolour picture: every cell of wide pixels in up to three colours of its own besides B (6), the
// colours changing from cell to cell, so that a shifted or transposed block shows.
void PaintMulticolourPicture() {
    BackgroundCol = 6;
    for (int x = 0; x < FieldSizeX; x += 2)
        for (int y = 0; y < FieldSizeY; y++) {
            const int cell = x / 8 + y / 8 * NoOfChrX, k = (x / 2 + y) % 4;
            const unsigned char colours[4] = {6, static_cast<unsigned char>(cell % 16),
                                              static_cast<unsigned char>((cell / 3 + 7) % 16),
                                              static_cast<unsigned char>((cell * 7 + 1) % 16)};
            BmpPixel(x, y) = BmpPixel(x + 1, y) = colours[k];
        }
}

class MulticolourFiles : public Multicolour {
  protected:
    TempDir dir;
    KeptPictureState kept;
};

TEST_F(MulticolourFiles, KoalaAndOcpRoundTripWithTheirBlocksWhereTheLayoutSays) {
    PaintMulticolourPicture();
    struct Case {
        const char *name;
        const MulticolourLayout &layout;
        const char *format;
        size_t size, bitmap, screen, colourRAM;
        std::vector<size_t> background;
    };
    const Case cases[] = {
        {"pic.koa", KoalaLayout, "koa", 10003, 2, 8002, 9002, {10002}},
        {"pic.ocp", OcpLayout, "ocp", 10018, 2, 8002, 9018, {9002, 9003}},
    };
    const int cell = 5 + 7 * NoOfChrX;
    const CellBytes encoded = EncodeMCCell(EditorPixels(), EditorSources(), cell);
    const Bytes bitmap(encoded.bitmap, encoded.bitmap + 8);
    const unsigned char screen = encoded.colours[0], colourRAM = encoded.colourRAM;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        ASSERT_EQ(FileOk, SaveEditorPicture(c.format, path.c_str()));
        const Bytes bytes = FileContents(path);
        ASSERT_EQ(c.size, bytes.size());
        EXPECT_EQ(c.layout.loadAddress, bytes[0] | bytes[1] << 8);
        EXPECT_EQ(bitmap,
                  Bytes(bytes.begin() + c.bitmap + 8 * cell, bytes.begin() + c.bitmap + 8 * cell + 8));
        EXPECT_EQ(screen, bytes[c.screen + cell]);
        EXPECT_EQ(colourRAM, bytes[c.colourRAM + cell]);
        for (size_t at : c.background) EXPECT_EQ(6, bytes[at]) << "the background at " << at;

        auto read = std::make_unique<FilePicture>();
        ASSERT_EQ(FileOk, ReadFormatFile(c.format, path.c_str(), *read));
        auto expected = std::make_unique<FilePicture>();
        TakePicture(*expected);
        expected->border = 0; // the files hold no border: the file picture keeps its own
        std::memset(expected->fliCol, 0, 3);
        EXPECT_EQ("", FirstDifference(*expected, *read));

        WriteContents(path, Bytes(bytes.begin(), bytes.end() - 1));
        EXPECT_EQ(FileTooShort, ReadFormatFile(c.format, path.c_str(), *read)) << "one byte short";
        Bytes longer = bytes;
        longer.push_back(0x99);
        WriteContents(path, longer);
        EXPECT_EQ(FileOk, ReadFormatFile(c.format, path.c_str(), *read)) << "a longer file reads the same";
    }
}

// B is the low nybble of its byte. Art Studio files whose two candidate bytes differ: an .ocp takes B from
// $4329 unless that holds no colour, an .mpic from $4328.
TEST_F(MulticolourFiles, TheBackgroundIsTheLowNybbleOfTheByteTheLayoutReads) {
    PaintMulticolourPicture();
    const auto koala = [](const std::vector<unsigned char> &bytes, FilePicture &picture) {
        return DecodeMulticolourFile(bytes, KoalaLayout, picture);
    };
    struct Case {
        const char *name;
        const MulticolourLayout &layout;
        FileStatus (*decode)(const std::vector<unsigned char> &, FilePicture &);
        std::vector<std::pair<size_t, unsigned char>> bytes; // file offset, value
    };
    const Case cases[] = {
        {"Koala, $F6 at $8710", KoalaLayout, koala, {{10002, 0xF6}}},
        {".ocp, 3 at $4328 and 6 at $4329", OcpLayout, DecodeOcp, {{9002, 3}, {9003, 6}}},
        {".ocp, 6 at $4328 and $20 at $4329", OcpLayout, DecodeOcp, {{9002, 6}, {9003, 0x20}}},
        {".mpic, 6 at $4328 and 0 at $4329", OcpLayout, DecodeMpic, {{9002, 6}, {9003, 0}}},
        {".mpic, 6 at both", OcpLayout, DecodeMpic, {{9002, 6}, {9003, 6}}},
        {"the format table's .mpic, 6 at $4328 and 3 at $4329",
         OcpLayout,
         FormatOfExtension("mpic")->decode,
         {{9002, 6}, {9003, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundCol = 0;
        std::vector<unsigned char> bytes = EditorBytes(&c.layout == &KoalaLayout ? "koa" : "ocp");
        for (const auto &[at, value] : c.bytes) bytes[at] = value;
        auto read = std::make_unique<FilePicture>();
        ASSERT_EQ(FileOk, c.decode(bytes, *read));
        EXPECT_EQ(6, read->background);
    }
}

// The multicolour program, "Export C64exe" in multicolour mode: the viewer from $0801, zeros up to the
// caption block at $09D8, then from $0A00 the bitmap, the screen ($2940), the colour RAM ($2D28) and B
// ($3110), the blocks of a Koala file, and the border colour ($3111).
TEST_F(MulticolourFiles, TheProgramHoldsTheViewerCaptionKoalaBlocksAndBorder) {
    // Cell 41: B (6) and the free colours 1, 2 and 3 in row 0; cell 999: 9 and 14 in every row; every other
    // cell colour 0, free too.
    // clang-format off
    Cell cell41  = {"66112233", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"};
    Cell cell999 = {"ee99ee99", "ee99ee99", "ee99ee99", "ee99ee99", "ee99ee99", "ee99ee99", "ee99ee99", "ee99ee99"};
    // clang-format on
    DrawCol2 = 0;
    InitBmp();
    PaintCell(8, 8, cell41);
    PaintCell(312, 192, cell999);
    BackgroundCol = 6;
    BorderCol = 11;
    std::strcpy(ExeCaption, "wide");

    const Bytes exe = EditorBytes("exe");
    ASSERT_EQ(10515u, exe.size());
    EXPECT_EQ(10515, MCExeSize);
    EXPECT_EQ(Bytes(MCexe, MCexe + MCexeSize), Bytes(exe.begin(), exe.begin() + MCexeSize)) << "the viewer";
    EXPECT_EQ(Bytes(473 - MCexeSize, 0), Bytes(exe.begin() + MCexeSize, exe.begin() + 473));
    const std::string shown = std::string(10, ' ') + "WIDE"; // centred in 24 columns, in capitals
    Bytes caption(shown.begin(), shown.end());
    caption.resize(40, 0);
    EXPECT_EQ(caption, Bytes(exe.begin() + 473, exe.begin() + 513)) << "the caption block at $09D8";

    const unsigned char *data = exe.data() + 513; // $0A00
    struct Case {
        const char *name;
        int cell;
        Bytes bitmap;
        unsigned char screen, colourRAM;
    };
    const Case cases[] = {
        {"cell 0: colour 0 as 01", 0, Bytes(8, 0x55), 0x00, 0x00},
        {"cell 41: B, 1, 2 and 3 as 00, 01, 10 and 11", 41, {0x1B, 0, 0, 0, 0, 0, 0, 0}, 0x12, 0x03},
        {"cell 999: 14 and 9 as 10 and 01", 999, Bytes(8, 0x99), 0x9E, 0x00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bitmap, Bytes(data + 8 * c.cell, data + 8 * c.cell + 8));
        EXPECT_EQ(c.screen, data[8000 + c.cell]);
        EXPECT_EQ(c.colourRAM, data[9000 + c.cell]);
    }
    EXPECT_EQ(6, data[10000]) << "B";
    EXPECT_EQ(11, data[10001]) << "the border";
    const Bytes koala = EditorBytes("koa");
    EXPECT_TRUE(std::equal(koala.begin() + 2, koala.end(), data)) << "the Koala file's blocks";

    // Read back as a .prg, by its viewer whatever its size: the picture, multicolour, B and the border.
    auto read = std::make_unique<FilePicture>(), expected = std::make_unique<FilePicture>();
    TakePicture(*expected);
    std::memset(expected->fliCol, 0, 3);
    ASSERT_EQ(FileOk, DecodePrg(exe, *read));
    EXPECT_EQ("", FirstDifference(*expected, *read));
    EXPECT_EQ(PictureMode::Multicolour, read->mode);
    EXPECT_EQ(6, read->background);
    EXPECT_EQ(FileTooShort, DecodePrg(Bytes(exe.begin(), exe.end() - 1), *read)) << "without its border";
    Bytes otherViewer = exe;
    otherViewer[MCexeSize - 1] ^= 1;
    EXPECT_EQ(FileTooShort, DecodePrg(otherViewer, *read))
        << "another viewer: by the size rule, a short AFLI file";
}

// An .ocp of the hires Art Studio size is the hires file it is.
TEST_F(MulticolourFiles, AnOcpOfTheHiresSizeIsReadAsTheHiresArt) {
    SetPictureMode(PictureMode::Hires);
    PaintMulticolourPicture();
    const std::string path = dir / "hires.ocp";
    WriteContents(path, EditorBytes("art"));
    auto asOcp = std::make_unique<FilePicture>(), asArt = std::make_unique<FilePicture>();
    ASSERT_EQ(FileOk, ReadFormatFile("ocp", path.c_str(), *asOcp));
    ASSERT_EQ(FileOk, DecodeBitmapFile(EditorBytes("art"), ArtLayout, *asArt));
    EXPECT_EQ("", FirstDifference(*asArt, *asOcp));
    EXPECT_EQ(PictureMode::Hires, asOcp->mode);
}

// The native file of a multicolour picture carries the mode and B after the stream; a hires one is as it
// always was, and the trailer is all that tells them apart.
TEST_F(MulticolourFiles, TheNativeFileKeepsTheModeAndBAndAHiresOneIsUnchanged) {
    PaintMulticolourPicture();
    SetPictureMode(PictureMode::Hires);
    const Bytes hires = EditorBytes("pxb");
    EXPECT_EQ(static_cast<size_t>(PxbSize), hires.size());
    SetPictureMode(PictureMode::Multicolour);
    const Bytes multicolour = EditorBytes("pxb");
    ASSERT_EQ(static_cast<size_t>(PxbSize + 6), multicolour.size());
    EXPECT_TRUE(std::equal(hires.begin(), hires.end(), multicolour.begin()));
    EXPECT_EQ(Bytes({'P', 'X', 'M', 'C', 1, 6}), Bytes(multicolour.begin() + PxbSize, multicolour.end()));

    const std::string path = dir / "wide.pxb";
    ASSERT_EQ(FileOk, SaveEditorPicture("pxb", path.c_str()));
    SetPictureMode(PictureMode::Hires);
    BackgroundCol = 0;
    auto read = std::make_unique<FilePicture>();
    TakePicture(*read);
    ASSERT_EQ(FileOk, ReadFormatFile("pxb", path.c_str(), *read));
    EXPECT_EQ(PictureMode::Multicolour, read->mode);
    EXPECT_EQ(6, read->background);
    StorePicture(*read);
    EXPECT_EQ(1, (Mode == PictureMode::Multicolour)) << "loading it switches to multicolour";
    EXPECT_EQ(6, BackgroundCol);
}

// Load Picture in multicolour mode: a file that is no multicolour picture leaves the mode (AFLI mode stays
// off); a multicolour file sets it.
TEST_F(MulticolourFiles, AFileThatIsNoMulticolourPictureLeavesTheMode) {
    PaintMulticolourPicture();
    struct Case {
        const char *name;
        const char *format;
        unsigned char modeAfter;
    };
    const Case cases[] = {
        {"hires.pxb", "pxb", 0}, {"hires.prg", "prg", 0}, {"hires.art", "art", 0}, {"hires.dd", "dd", 0},
        {"hires.hed", "hed", 0}, {"afli.afl", "afl", 0},  {"wide.koa", "koa", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        SetPictureMode(PictureMode::Hires);
        ASSERT_EQ(FileOk, SaveEditorPicture(c.format, path.c_str()));
        SetPictureMode(PictureMode::Multicolour);
        ASSERT_EQ(FileOk, LoadPictureFile(path.c_str()));
        EXPECT_EQ(c.modeAfter ? PictureMode::Multicolour : PictureMode::Hires, Mode);
    }
}

// An image in multicolour mode: each wide pixel takes the colour nearest to the mean of its two pixels;
// in clash mode " OFF " exactly, in " SET " every cell keeps at most three free colours besides B.
TEST_F(Multicolour, AnImageIsImportedByWidePixels) {
    std::copy(palette, palette + 16, C64Palette);
    BITMAP *image = create_bitmap_ex(24, 16, 8);
    for (int x = 0; x < 16; x += 2)
        for (int y = 0; y < 8; y++) {
            // wide pixel k: the left pixel in colour k, the right one a shade off it
            const int colour = C64Palette[(x / 2 + y) % 16];
            putpixel(image, x, y, colour);
            putpixel(image, x + 1, y, colour ^ 0x030303);
        }
    for (const ClashMode mode : {ClashMode::Off, ClashMode::Set}) {
        SCOPED_TRACE("clash mode " + std::to_string(ClashNumber(mode)));
        ClashTestMode = mode;
        DrawCol2 = 0;
        InitBmp();
        ConvBackBMP(image);
        unsigned char free[16];
        for (int x = 0; x < 16; x += 2)
            for (int y = 0; y < 8; y++) {
                EXPECT_EQ(BmpPixel(x, y), BmpPixel(x + 1, y)) << "a pair of " << x << ", " << y;
                if (mode == ClashMode::Off) EXPECT_EQ((x / 2 + y) % 16, BmpPixel(x, y)) << x << ", " << y;
            }
        if (mode == ClashMode::Set) {
            EXPECT_LE(FreeColours(0, 0, free), 3);
            EXPECT_LE(FreeColours(8, 0, free), 3);
        }
    }
    destroy_bitmap(image);
}
} // namespace
