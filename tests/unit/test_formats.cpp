// The four C64 bitmap formats: pictures written and read back, their blocks at the documented offsets, files
// too short or longer than their layout, and Load Picture choosing them by extension.
#include "CellColours.h"
#include "FileFixtures.h"
#include "Headless.h"

#include "files/BitmapFile.h"
#include "files/ExeFile.h"
#include "files/FilePicture.h"
#include "files/FileStatus.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/FileCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
constexpr Decoder DecodeArt = DecodeLayout<ArtLayout>, DecodeAfl = DecodeLayout<AflLayout>,
                  DecodeDd = DecodeLayout<DdLayout>, DecodeHed = DecodeLayout<HedLayout>;

constexpr unsigned char TestBorder = 6;                  ///< the border of every picture a test writes
constexpr unsigned char StripCols[3] = {2, 9, 14};       ///< the FLI strip colours of every such picture
constexpr unsigned char BlankBorder = 0, BlankStrip = 7; ///< what a reader starts from

Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0xFF);
    return bytes;
}

// Colour of pixel (x, y) in the test picture: two colours per cell (in AFLI per slice), both changing from
// cell to cell (in AFLI from row to row too), so that a shifted, swapped or transposed block shows.
unsigned char PatternColour(int x, int y, int afli) {
    const int cell = x / 8 + y / 8 * 40, row = afli ? y % 8 : 0;
    const int ink = (cell + row) % 16, paper = (ink + 1 + cell / 16 % 15) % 16;
    return static_cast<unsigned char>((x * 3 + y * 5 + cell) % 7 < 3 ? ink : paper);
}

// A cell of three colours in every row, and what a C64 file keeps of it: colour 1 as it is, 5 and 7 in
// the second lowest colour, 5.
constexpr int ClashX = 160, ClashY = 96;
const char *const ClashRows[8] = {"51751751", "77115577", "51751751", "77115577",
                                  "51751751", "77115577", "51751751", "77115577"};
const char *const KeptRows[8] = {"51551551", "55115555", "51551551", "55115555",
                                 "51551551", "55115555", "51551551", "55115555"};

void PaintTestPicture(int afli) {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = PatternColour(x, y, afli);
    PaintCell(ClashX, ClashY, ClashRows);
    BorderCol = TestBorder;
    FLIbugCol1 = StripCols[0];
    FLIbugCol2 = StripCols[1];
    FLIbugCol3 = StripCols[2];
}

// A file picture unlike any picture a test writes, for readers to start from.
std::unique_ptr<FilePicture> Blank() {
    auto picture = std::make_unique<FilePicture>(); // all zeros, hires
    std::memset(picture->fliCol, BlankStrip, sizeof picture->fliCol);
    return picture;
}

// What a file of the test picture reads back as, starting from Blank: each cell's (in AFLI each slice's)
// two colours as the conversion kept them, the FLI strip (AFLI) in colour 15 and its strip colours, the
// border when the file gives one, the strip colours as Blank has them.
std::unique_ptr<FilePicture> Expected(int afli, unsigned char border) {
    auto picture = Blank();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) {
            const unsigned char colour = PatternColour(x, y, afli);
            const bool strip = afli && x < FLIstripWidth && colour != 15;
            picture->pixels[x][y] = strip ? StripCols[x / 8] : colour;
        }
    for (int r = 0; r < 8; r++)
        for (int b = 0; b < 8; b++)
            picture->pixels[ClashX + b][ClashY + r] = static_cast<unsigned char>(KeptRows[r][b] - '0');
    picture->border = border;
    picture->mode = afli ? PictureMode::AFLI : PictureMode::Hires; // the mode the format holds
    return picture;
}

// The first difference between a file picture and the editor's picture, border and strip colours, or "".
std::string FirstEditorDifference(const FilePicture &expected) {
    auto shown = std::make_unique<FilePicture>();
    TakePicture(*shown);
    return FirstDifference(expected, *shown);
}

// Keeps the editor's picture state, the caption and the undo ring's pointers as they were before each test.
class FormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(320, 200);
        UndoPointer = UndoBase = RedoMax = 0;
        SetPictureMode(PictureMode::Hires);
    }
    KeptPictureState kept;
    TempDir dir;
};

class FormatFile : public FormatTest {};
class FormatLoad : public FormatTest {};

TEST_F(FormatFile, WrittenPictureReadsBackAsTheC64ShowsIt) {
    struct Case {
        const char *name;
        int afli;
        const char *format;
        std::size_t size;
        bool givesBorder;
    };
    const Case cases[] = {
        {"pic.art", 0, "art", 9009, true},
        {"pic.afl", 1, "afl", 16194, false},
        {"pic.dd", 0, "dd", 9218, false},
        {"pic.hed", 0, "hed", 9218, false},
    };
    for (const Case &c : cases)
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (mode ? ", written in AFLI mode" : ", written in hires mode"));
            SetPictureMode((mode) ? PictureMode::AFLI
                                  : PictureMode::Hires); // the format alone chooses the conversion
            PaintTestPicture(c.afli);
            const std::string path = dir / c.name;
            ASSERT_EQ(FileOk, SaveEditorPicture(c.format, path.c_str()));
            const Bytes file = FileContents(path);
            EXPECT_EQ(c.size, file.size());
            EXPECT_TRUE(file == EditorBytes(c.format))
                << "the file holds other bytes than the format's stream";

            const Bytes before(std::begin(BmpData), std::end(BmpData));
            auto read = Blank();
            ASSERT_EQ(FileOk, ReadFormatFile(c.format, path.c_str(), *read));
            EXPECT_EQ("",
                      FirstDifference(*Expected(c.afli, c.givesBorder ? TestBorder : BlankBorder), *read));
            EXPECT_TRUE(std::equal(before.begin(), before.end(), BmpData))
                << "a reader changed the editor's picture";
        }
}

// Cells painted by hand and the bytes the C64 files hold for them: the bitmap bytes of rows 0..7 and the
// colour bytes of rows 0..7 (hires: one colour byte, for all rows).
struct CellFixture {
    int cell;
    const char *rows[8];
    unsigned char bits[8];
    unsigned char colours[8];
};
// Hires: cell 0 in colours 5 and 10, cell 43 in a checkerboard of 3 and 9, cell 999 in 1 and 12.
const CellFixture HiresCells[] = {
    {0,
     {"5555aaaa", "5555aaaa", "5555aaaa", "5555aaaa", "5555aaaa", "5555aaaa", "5555aaaa", "5555aaaa"},
     {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0},
     {0x5A}},
    {43,
     {"39393939", "93939393", "39393939", "93939393", "39393939", "93939393", "39393939", "93939393"},
     {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
     {0x39}},
    {999,
     {"1111cccc", "1111cccc", "1111cccc", "1111cccc", "1111cccc", "1111cccc", "1111cccc", "1111cccc"},
     {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0},
     {0x1C}},
};
// AFLI: cell 0 (FLI strip columns 0..7) two pixels of 15 a row, the rest its strip colour 2; cell 43 row r
// in colours r and r + 8; cell 999 row r in colours r and 15 - r.
const CellFixture AfliCells[] = {
    {0,
     {"ff000000", "ff000000", "ff000000", "ff000000", "ff000000", "ff000000", "ff000000", "ff000000"},
     {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0},
     {0xF2, 0xF2, 0xF2, 0xF2, 0xF2, 0xF2, 0xF2, 0xF2}},
    {43,
     {"08080808", "19191919", "2a2a2a2a", "3b3b3b3b", "4c4c4c4c", "5d5d5d5d", "6e6e6e6e", "7f7f7f7f"},
     {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},
     {0x08, 0x19, 0x2A, 0x3B, 0x4C, 0x5D, 0x6E, 0x7F}},
    {999,
     {"0000ffff", "1111eeee", "2222dddd", "3333cccc", "4444bbbb", "5555aaaa", "66669999", "77778888"},
     {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0},
     {0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78}},
};

TEST_F(FormatFile, BlocksSitAtTheDocumentedOffsets) {
    struct Case {
        const char *name;
        int afli;
        const char *format;
        std::size_t size;
        unsigned char load[2];
        std::size_t bitmapAt, screenAt, screenStride, borderAt; // borderAt 0: no border
    };
    // A file offset is 2 + the C64 address - the load address. .art: bitmap $2000, colour bytes $3F40, border
    // $4328; .afl: colour bytes $4000 + $400 k, bitmap $6000; .dd: colour bytes $5C00, bitmap $6000; .hed:
    // bitmap $2000, colour bytes $4000.
    const Case cases[] = {
        {".art", 0, "art", 9009, {0x00, 0x20}, 2, 8002, 0, 9002},
        {".afl", 1, "afl", 16194, {0x00, 0x40}, 8194, 2, 1024, 0},
        {".dd", 0, "dd", 9218, {0x00, 0x5C}, 1026, 2, 0, 0},
        {".hed", 0, "hed", 9218, {0x00, 0x20}, 2, 8194, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrawCol2 = 0;
        InitBmp(); // all colour 0 in hires mode, the FLI strip too
        BorderCol = 11;
        FLIbugCol1 = StripCols[0];
        const int screens = c.afli ? 8 : 1;
        const auto &cells = c.afli ? AfliCells : HiresCells;
        for (const CellFixture &cell : cells)
            PaintCell(SelChrPosX(cell.cell), SelChrPosY(cell.cell), cell.rows);

        const Bytes bytes = EditorBytes(c.format);
        ASSERT_EQ(c.size, bytes.size());
        std::vector<bool> documented(bytes.size());
        const auto mark = [&](std::size_t at, std::size_t count) {
            std::fill_n(documented.begin() + at, count, true);
        };
        EXPECT_EQ(Bytes(c.load, c.load + 2), Bytes(bytes.begin(), bytes.begin() + 2)) << "load address";
        mark(0, 2);
        mark(c.bitmapAt, 8000);
        for (int k = 0; k < screens; k++) mark(c.screenAt + c.screenStride * k, 1000);
        for (const CellFixture &cell : cells) {
            SCOPED_TRACE("cell " + std::to_string(cell.cell));
            for (int r = 0; r < 8; r++)
                EXPECT_EQ(cell.bits[r], bytes[c.bitmapAt + 8 * cell.cell + r]) << "row " << r;
            for (int k = 0; k < screens; k++)
                EXPECT_EQ(cell.colours[k], bytes[c.screenAt + c.screenStride * k + cell.cell])
                    << "screen " << k;
        }
        if (c.borderAt) {
            EXPECT_EQ(11, bytes[c.borderAt]) << "border";
            mark(c.borderAt, 1);
        }
        for (std::size_t i = 0; i < bytes.size(); i++)
            if (!documented[i]) ASSERT_EQ(0, bytes[i]) << "padding at offset " << i;
    }
}

TEST_F(FormatFile, ShortFilesAreRefusedAndLongerOnesReadTheSame) {
    PaintTestPicture(0);
    const Bytes art = EditorBytes("art"), dd = EditorBytes("dd"), hed = EditorBytes("hed");
    PaintTestPicture(1);
    const Bytes afl = EditorBytes("afl");
    Bytes artBorderF7 = art;
    artBorderF7[9002] = 0xF7;
    const auto hires = Expected(0, TestBorder), hiresBorder7 = Expected(0, 7),
               hiresOwnBorder = Expected(0, BlankBorder), afli = Expected(1, BlankBorder), refused = Blank();
    struct Case {
        const char *name;
        Decoder decode;
        Bytes bytes;
        FileStatus status;
        const FilePicture *expected;
    };
    const Case cases[] = {
        {".art of 9009 bytes", DecodeArt, art, FileOk, hires.get()},
        {".art ending with the border, 9003 bytes", DecodeArt, Resized(art, 9003), FileOk, hires.get()},
        {".art ending before the border, 9002 bytes, keeps the border", DecodeArt, Resized(art, 9002), FileOk,
         hiresOwnBorder.get()},
        {".art one byte short of the colour bytes", DecodeArt, Resized(art, 9001), FileTooShort,
         refused.get()},
        {".art longer, 12000 bytes", DecodeArt, Resized(art, 12000), FileOk, hires.get()},
        {".art border byte 0xF7 is colour 7", DecodeArt, artBorderF7, FileOk, hiresBorder7.get()},
        {".afl of 16194 bytes", DecodeAfl, afl, FileOk, afli.get()},
        {".afl padded to $7FFF, 16385 bytes", DecodeAfl, Resized(afl, 16385), FileOk, afli.get()},
        {".afl longer still, 20000 bytes", DecodeAfl, Resized(afl, 20000), FileOk, afli.get()},
        {".afl one byte short", DecodeAfl, Resized(afl, 16193), FileTooShort, refused.get()},
        {".dd of 9218 bytes", DecodeDd, dd, FileOk, hiresOwnBorder.get()},
        {".dd ending with the bitmap, 9026 bytes", DecodeDd, Resized(dd, 9026), FileOk, hiresOwnBorder.get()},
        {".dd one byte short of the bitmap", DecodeDd, Resized(dd, 9025), FileTooShort, refused.get()},
        {".dd longer, 10000 bytes", DecodeDd, Resized(dd, 10000), FileOk, hiresOwnBorder.get()},
        {".hed of 9218 bytes", DecodeHed, hed, FileOk, hiresOwnBorder.get()},
        {".hed ending with the colour bytes, 9194 bytes", DecodeHed, Resized(hed, 9194), FileOk,
         hiresOwnBorder.get()},
        {".hed one byte short of the colour bytes", DecodeHed, Resized(hed, 9193), FileTooShort,
         refused.get()},
        {".hed longer, 10000 bytes", DecodeHed, Resized(hed, 10000), FileOk, hiresOwnBorder.get()},
        {"empty .art", DecodeArt, {}, FileTooShort, refused.get()},
        {"empty .afl", DecodeAfl, {}, FileTooShort, refused.get()},
        {"empty .dd", DecodeDd, {}, FileTooShort, refused.get()},
        {".hed of a load address alone", DecodeHed, {0x00, 0x20}, FileTooShort, refused.get()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Blank();
        EXPECT_EQ(c.status, c.decode(c.bytes, *read));
        EXPECT_EQ("", FirstDifference(*c.expected, *read));
    }
}

// The editor's state a writer might touch: the picture, its colour counts, the colours, the mode and the
// caption.
Bytes EditorState() {
    Bytes state(std::begin(BmpData), std::end(BmpData));
    const auto add = [&state](const void *from, std::size_t size) {
        const auto *bytes = static_cast<const unsigned char *>(from);
        state.insert(state.end(), bytes, bytes + size);
    };
    add(ClashCnt, sizeof ClashCnt);
    add(ExeCaption, sizeof ExeCaption);
    state.insert(state.end(), {BorderCol, FLIbugCol1, FLIbugCol2, FLIbugCol3, BackgroundCol,
                               static_cast<unsigned char>(Mode), UndoPointer});
    return state;
}

// Writing a file encodes the picture as a value: no colour count or setting of the editor changes, whatever
// the format and the mode.
TEST_F(FormatFile, WritingAFileChangesNothingInTheEditor) {
    for (const PictureMode mode : {PictureMode::Hires, PictureMode::AFLI, PictureMode::Multicolour})
        for (const Format &format : AllFormats()) {
            if (!format.encode) continue;
            SCOPED_TRACE(std::string(format.name) + " in mode " + std::to_string(static_cast<int>(mode)));
            SetPictureMode(mode);
            PaintTestPicture(mode == PictureMode::AFLI);
            std::strcpy(ExeCaption, "caption");
            std::memset(ClashCnt, 0xAA, sizeof ClashCnt); // counts no conversion would give
            const Bytes before = EditorState();
            ASSERT_EQ(FileOk, WriteEditorPicture(format, (dir / "written").c_str()));
            EXPECT_TRUE(before == EditorState());
        }
}

TEST_F(FormatFile, FilesThatCannotBeReadOrWrittenChangeNothing) {
    fs::create_directory(dir / "folder");
    for (const char *format : {"art", "afl", "dd", "hed"}) {
        SCOPED_TRACE(format);
        const auto blank = Blank();
        auto read = Blank();
        EXPECT_EQ(FileCannotOpen, ReadFormatFile(format, (dir / "missing").c_str(), *read));
        EXPECT_EQ(FileNotRegular, ReadFormatFile(format, (dir / "folder").c_str(), *read));
        EXPECT_EQ("", FirstDifference(*blank, *read));
        EXPECT_EQ(FileCannotCreate, SaveEditorPicture(format, (dir / "missing/pic").c_str()));
        EXPECT_FALSE(fs::exists(dir / "missing"));
    }
}

// Extensions count as written, lower case; one format may go by several, and the program is no
// extension's format (a .prg is the data file).
TEST(FormatTable, EachLowerCaseExtensionHasItsFormat) {
    struct Case {
        const char *extension, *format;
    };
    const Case cases[] = {
        {"art", "art"}, {"aas", "art"},  {"hpi", "art"}, {"afl", "afl"}, {"dd", "dd"},   {"hed", "hed"},
        {"prg", "prg"}, {"pxb", "pxb"},  {"koa", "koa"}, {"kla", "koa"}, {"ocp", "ocp"}, {"mpic", "mpic"},
        {"bmp", "bmp"}, {"png", "png"},  {"ART", ""},    {"Afl", ""},    {"d", ""},      {"dda", ""},
        {"", ""},       {"art;aas", ""}, {"exe", ""},    {"vpl", ""},
    };
    for (const Case &c : cases) {
        const Format *format = FormatOfExtension(c.extension);
        EXPECT_EQ(c.format, std::string(format ? format->name : "")) << '"' << c.extension << '"';
    }
    const std::vector<std::string> read = {"pxb", "prg", "art", "aas", "hpi",  "afl", "dd",
                                           "hed", "koa", "kla", "ocp", "mpic", "png", "bmp"};
    EXPECT_EQ(read, ReadExtensions()) << "each once, as the Load Picture selector's filter lists them";
}

TEST_F(FormatLoad, LoadPictureReadsEachExtensionIntoTheEditor) {
    struct Case {
        const char *name;
        int afli;
        const char *format;
        unsigned char border; // after loading: the file's, or the editor's 11 kept
    };
    const Case cases[] = {
        {"pic.art", 0, "art", TestBorder}, {"pic.aas", 0, "art", TestBorder},
        {"pic.hpi", 0, "art", TestBorder}, {"pic.afl", 1, "afl", 11},
        {"pic.dd", 0, "dd", 11},           {"pic.hed", 0, "hed", 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetPictureMode((c.afli) ? PictureMode::AFLI : PictureMode::Hires);
        PaintTestPicture(c.afli);
        const std::string path = dir / c.name;
        WriteContents(path, EditorBytes(c.format));
        DrawCol2 = 12;
        InitBmp();
        BorderCol = 11;
        std::strcpy(ExeCaption, "OLD");
        BmpPixel(100, 100) = 3; // painted before the load: its undo step must hold it
        const unsigned char undo = UndoPointer;

        ASSERT_EQ(FileOk, LoadPictureFile(path.c_str()));
        const auto expected = Expected(c.afli, c.border);
        std::copy_n(StripCols, 3, expected->fliCol); // the editor's strip colours stay
        EXPECT_EQ("", FirstEditorDifference(*expected));
        EXPECT_EQ(static_cast<unsigned char>(undo + 1), UndoPointer) << "one undo step";
        EXPECT_STREQ("", ExeCaption);
        const unsigned char *step = UndoStore + undo * 64000; // what one undo brings back
        EXPECT_EQ(3, step[100 * 200 + 100]) << "the undo step was taken before the picture changed";
        EXPECT_EQ(12, step[101 * 200 + 100]) << "the rest in drawing colour 2, as the new picture was";
    }
}

TEST_F(FormatLoad, AFileThatCannotBeReadOrIsNotClaimedKeepsThePicture) {
    PaintTestPicture(0);
    struct Case {
        const char *name;
        Bytes bytes;
        FileStatus status;
    };
    const Case cases[] = {
        {"short.art", Resized(EditorBytes("art"), 9001), FileTooShort},
        {"short.afl", Resized(EditorBytes("afl"), 16193), FileTooShort},
        {"short.dd", Resized(EditorBytes("dd"), 9025), FileTooShort},
        {"short.hed", Resized(EditorBytes("hed"), 9193), FileTooShort},
        {"upper.ART", EditorBytes("art"),
         FileOk}, // extensions are compared case-sensitively: no reader claims it
    };
    DrawCol2 = 12;
    InitBmp();
    BorderCol = 11;
    const Bytes before(std::begin(BmpData), std::end(BmpData));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        WriteContents(path, c.bytes);
        EXPECT_EQ(c.status, LoadPictureFile(path.c_str()));
        EXPECT_TRUE(std::equal(before.begin(), before.end(), BmpData)) << "the picture changed";
        EXPECT_EQ(11, BorderCol);
    }
}
} // namespace
