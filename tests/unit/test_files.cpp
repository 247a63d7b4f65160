/*
 * Checks the picture file layer against the editor's global picture state (BmpData, BorderCol, the
 * FLIbug colours, Mode, ExeCaption). FileTest paints one fixed picture before each test; writers
 * then turn it into bytes or files, and readers decode those into a FilePicture, which is compared
 * with a FirstDifference-ready expectation. The native .pxb stream is read back pixel for pixel,
 * while .prg data files and executables read back only the colours each C64 unit keeps, which
 * KeptColour works out. Readers are checked to leave both the editor picture and their target
 * untouched on refusal, and writers to replace a target whole or not at all. The cases cover
 * permissions, missing folders, long names and a size limit hit partway.
 */
#include "CellColours.h"
#include "FileFixtures.h"
#include "Headless.h"

#include "files/ExeFile.h"
#include "files/FileBytes.h"
#include "files/FilePicture.h"
#include "files/FileStatus.h"
#include "files/PrgFile.h"
#include "files/PxbFile.h"
#include "files/viewers/MCexe.h"
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Writer = const char *; // a format's name
using Reader = const char *;

// The string's characters without a closing zero, for comparing with file contents such as the
// packed magic number.
Bytes Text(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

// Colour of pixel (x, y) in the test picture. Cells of many colours (clashes in both modes, and colour 15
// in the FLI strip) stand beside cells of one colour and cells of two; the many-coloured cells change from
// column to column and row to row, so a transposed or shifted layout shows.
unsigned char TestColour(int x, int y) {
    // Cells are 8 x 8 pixels, 40 to a row, so pixel (13, 10) lies in cell 1 + 40 = 41; cell % 3
    // then picks one of the three kinds of cell.
    const int cell = x / 8 + y / 8 * 40;
    switch (cell % 3) {
    case 0:
        // A colour that changes from pixel to pixel, e.g. (1, 0) gives 5 and (2, 0) gives 10, so
        // the cell clashes in hires and in AFLI slices.
        return static_cast<unsigned char>((x * 5 + y * 3 + x * y / 7) & 15);
    case 1:
        return static_cast<unsigned char>(cell / 3 & 15); // cell 1 shares colour 0 with pixel (0, 0)
    default:
        // A checkerboard of 9 and the cell's low three bits, e.g. cell 2 holds colours 9 and 2;
        // cell 9 would be a single colour.
        return static_cast<unsigned char>((x + y) % 2 ? 9 : cell & 7);
    }
}

// Paints only the field; pixels past FieldSizeX or FieldSizeY keep whatever they held. The border
// and strip colours get distinct values so each byte that holds them can be found at its offset.
void PaintTestPicture() {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = TestColour(x, y);
    BorderCol = 5;
    FLIbugCol1 = 2;
    FLIbugCol2 = 9;
    FLIbugCol3 = 14;
}

// A snapshot of the editor's picture through TakePicture, used both as the original to compare
// with and as a reader's starting point.
std::unique_ptr<FilePicture> Taken() {
    auto picture = std::make_unique<FilePicture>();
    TakePicture(*picture);
    return picture;
}

// A file picture unlike any picture a test writes, for readers to start from.
std::unique_ptr<FilePicture> Blank() {
    // make_unique value-initialises, so every pixel and the border start at 0.
    auto picture = std::make_unique<FilePicture>(); // all zeros, hires
    // Hires reads leave the strip colours alone, so an expectation built from Blank keeps these 7s
    // in hires mode.
    std::memset(picture->fliCol, 7, sizeof picture->fliCol);
    return picture;
}

// The colour the C64 shows at (x, y) once the pixel's unit (a cell; in AFLI mode an 8 x 1 slice) keeps
// only its two lowest colours: the lowest stays, every other colour shows as the second lowest. The FLI
// strip shows colour 15 and its strip colours.
unsigned char KeptColour(int x, int y) {
    // Strip columns in AFLI mode are not reduced; they show whatever ShownColour gives for the
    // painted colour.
    if ((Mode == PictureMode::AFLI) && x < FLIstripWidth) return ShownColour(x, BmpPixel(x, y));
    // The unit's origin: in hires (13, 10) gives x0 = 8, y0 = 8 and 8 rows; in AFLI it gives x0 =
    // 8, y0 = 10 and 1 row.
    const int x0 = x - x % 8, y0 = (Mode == PictureMode::AFLI) ? y : y - y % 8,
              rows = (Mode == PictureMode::AFLI) ? 1 : 8;
    // One bit per colour 0..15 that occurs in the unit; it is never zero because the unit holds at
    // least one pixel.
    unsigned present = 0;
    for (int i = x0; i < x0 + 8; i++)
        for (int j = y0; j < y0 + rows; j++) present |= 1u << BmpPixel(i, j);
    const unsigned char lowest = static_cast<unsigned char>(__builtin_ctz(present));
    // Clearing the lowest set bit leaves the other colours, e.g. colours {3, 9}: present 0x208,
    // lowest 3, others 0x200, second 9; a one-colour unit has no others, so second equals lowest.
    const unsigned others = present & (present - 1);
    const unsigned char second = others ? static_cast<unsigned char>(__builtin_ctz(others)) : lowest;
    // With colours {1, 4, 6}, a pixel of 6 reads back as 4, a pixel of 1 as 1.
    return BmpPixel(x, y) == lowest ? lowest : second;
}

// What a C64 file of the picture in the current mode reads back as, starting from Blank: the kept colours,
// the border, and in AFLI mode the FLI strip colours.
std::unique_ptr<FilePicture> ReadBackExpected() {
    // Starts from Blank, so in hires mode the strip colours stay 7, matching what a hires read
    // leaves.
    auto picture = Blank();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) picture->pixels[x][y] = KeptColour(x, y);
    picture->border = BorderCol;
    picture->mode = Mode;
    // In AFLI mode the strip colours come from the editor through Taken, giving FLIbugCol1..3.
    if ((Mode == PictureMode::AFLI)) std::copy_n(Taken()->fliCol, 3, picture->fliCol);
    return picture;
}

// Keeps the editor's picture state and the caption as they were before each test.
class FileTest : public ::testing::Test {
  protected:
    // StartHeadless runs before anything that packs or unpacks; the picture is painted after the
    // mode is set so every test starts from the same hires picture with an empty caption.
    void SetUp() override {
        StartHeadless(); // packed files need Allegro
        SetPictureMode(PictureMode::Hires);
        ExeCaption[0] = 0;
        PaintTestPicture();
    }
    // An empty picture of colour 0 (the FLI strip 15 in AFLI mode) for cells painted by hand.
    void StartEmpty(int afli) {
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        DrawCol2 = 0;
        InitBmp();
    }
    // kept and dir are members, so they live exactly as long as one test; dir.Entries() shows any
    // file a writer left beside its target.
    KeptPictureState kept;
    TempDir dir;
};

// These empty subclasses share FileTest's setup and only give each group of cases its own suite
// name.
class FilePictureCopy : public FileTest {};
class FilePxb : public FileTest {};
class FilePrg : public FileTest {};
class FileExe : public FileTest {};
class FileRead : public FileTest {};
class FileWrite : public FileTest {};

// Files of the test picture as the C64 writers make them, in each mode.
struct C64Files {
    // Four files of the same test picture: data file and executable, each in hires and AFLI.
    Bytes hiresData, hiresExe, afliData, afliExe;
};
C64Files MakeC64Files() {
    C64Files files;
    // 0 then 1 stand for hires and AFLI; each mode's files come from the same painted pixels.
    for (const int afli : {0, 1}) {
        SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
        (afli ? files.afliData : files.hiresData) = EditorBytes("prg");
        (afli ? files.afliExe : files.hiresExe) = EditorBytes("exe");
    }
    // Callers read hires expectations right after this, so the mode is set back.
    SetPictureMode(PictureMode::Hires);
    return files;
}

// Overwrites the first two bytes, the little-endian load address: 0x6000 gives 0x00, 0x60. The
// vector must already hold at least two bytes.
Bytes WithLoadAddress(Bytes bytes, int address) {
    bytes[0] = static_cast<unsigned char>(address);
    bytes[1] = static_cast<unsigned char>(address >> 8);
    return bytes;
}

// Cuts the bytes or pads them with 0xFF, e.g. Resized(hiresData, 9999) adds 996 bytes of 0xFF and
// Resized(file, 2) keeps the load address alone.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0xFF);
    return bytes;
}
} // namespace

// Takes the painted picture, stores it into an empty hires editor with all colours 0, and takes it
// again; the two snapshots must match.
TEST_F(FilePictureCopy, TakeAndStoreCopyTheVisiblePictureAndItsColours) {
    const auto picture = Taken();
    EXPECT_EQ(TestColour(319, 0), picture->pixels[319][0]);
    EXPECT_EQ(TestColour(0, 199), picture->pixels[0][199]);
    EXPECT_EQ(5, picture->border);
    EXPECT_EQ(14, picture->fliCol[2]);

    StartEmpty(0);
    BorderCol = FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
    // BmpPixel reaches past the field, so these two pixels lie just outside it where StorePicture
    // writes nothing.
    BmpPixel(FieldSizeX, 7) = 3; // the margin stays as it is
    BmpPixel(7, FieldSizeY) = 4;
    StorePicture(*picture);
    EXPECT_EQ("", FirstDifference(*picture, *Taken()));
    EXPECT_EQ(3, BmpPixel(FieldSizeX, 7));
    EXPECT_EQ(4, BmpPixel(7, FieldSizeY));
}

TEST(FileStatusTexts, EachStatusSaysWhatWentWrong) {
    struct Case {
        FileStatus status;
        const char *words;
    };
    const Case cases[] = {
        {FileCannotOpen, "cannot be opened"},
        {FileNotPacked, "not a packed"},
        {FileTooShort, "too short"},
        {FileCannotWrite, "could not be written"},
        {FilePathTooLong, "path is too long"},
        {FileNotDecoded, "cannot be decoded"},
        {FileNotRegular, "not a regular file"},
        {FileTooBig, "larger than any file"},
        {FileCannotCreate, "cannot be written"},
        {FileNameTaken, "exists"},
        {FileBadLink, "link that leads to no file"},
    };
    // Each status text must contain the listed words; a failure prints the whole text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_NE(nullptr, std::strstr(FileStatusText(c.status), c.words)) << FileStatusText(c.status);
    }
}

// The plain stream is one border byte, then the pixels column by column with 200 per column, then
// the three strip colours: 1 + 64000 + 3 = 64004 bytes, and pixel (2, 5) sits at 1 + 400 + 5 =
// 406.
TEST_F(FilePxb, StreamHoldsBorderColumnsAndStripColours) {
    const Bytes bytes = EditorBytes("pxb");
    ASSERT_EQ(64004u, bytes.size());
    EXPECT_EQ(5, bytes[0]);
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            ASSERT_EQ(TestColour(x, y), bytes[1 + 200 * x + y]) << x << ", " << y;
    EXPECT_EQ(2, bytes[64001]);
    EXPECT_EQ(9, bytes[64002]);
    EXPECT_EQ(14, bytes[64003]);
}

// Saved packed, then read into a snapshot of an empty picture so every difference from the
// original shows.
TEST_F(FilePxb, ClashingPictureComesBackPixelForPixel) {
    const auto original = Taken();
    const std::string path = dir / "clash.pxb";
    ASSERT_EQ(FileOk, SaveEditorPicture("pxb", path.c_str()));
    // Resized to 4 keeps the first four bytes; a shorter file would gain 0xFF and fail the
    // comparison.
    EXPECT_EQ(Text("slh!"), Resized(FileContents(path), 4)) << "Allegro's packed-file magic number";

    StartEmpty(0);
    BorderCol = FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
    // A snapshot of the editor's buffer, compared again after the read.
    const Bytes before(std::begin(BmpData), std::end(BmpData));
    auto read = Taken();
    ASSERT_EQ(FileOk, ReadFormatFile("pxb", path.c_str(), *read));
    EXPECT_EQ("", FirstDifference(*original, *read));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), BmpData)) << "a reader changed the editor's picture";
}

TEST_F(FilePxb, ColourBytesAreTakenAsTheirLowNybble) {
    const auto original = Taken();
    Bytes bytes = EditorBytes("pxb");
    // Sets high-nybble bits in every byte while keeping its low nybble: byte 1 gains 0x30 and byte
    // 2 gains 0x70, so only the low nybbles can give back the original picture.
    for (std::size_t i = 0; i < bytes.size(); i++)
        bytes[i] |= static_cast<unsigned char>(0x10 | (i * 0x35 & 0xF0));
    auto read = Blank();
    ASSERT_EQ(FileOk, DecodePxb(bytes, *read));
    EXPECT_EQ("", FirstDifference(*original, *read));
}

// Each export is written in its own mode, then read back with the editor in the other mode.
TEST_F(FilePrg, ExportsReadBackAsTheColoursTheConversionKept) {
    struct Case {
        const char *name;
        int afli;
        Writer save;
        std::size_t size;
        int loadAddress;
    };
    const Case cases[] = {
        {"hires data file", 0, "prg", 9003, 0x2000},
        {"AFLI data file", 1, "prg", 16366, 0x4000},
        {"hires executable", 0, "exe", 9514, 0x0801},
        {"AFLI executable", 1, "exe", 17133, 0x0801},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetPictureMode((c.afli) ? PictureMode::AFLI : PictureMode::Hires);
        // A caption makes the executables carry a caption block, which the reader must skip.
        std::strcpy(ExeCaption, "a caption");
        // Built before the mode changes at the read, since KeptColour and ReadBackExpected follow
        // the current Mode.
        const auto expected = ReadBackExpected();
        const std::string path = dir / "export.prg";
        ASSERT_EQ(FileOk, SaveEditorPicture(c.save, path.c_str()));
        const Bytes file = FileContents(path);
        EXPECT_EQ(c.size, file.size());
        // Resized to 2 compares the load address alone.
        EXPECT_EQ(WithLoadAddress({0, 0}, c.loadAddress), Resized(file, 2));

        SetPictureMode((!c.afli) ? PictureMode::AFLI
                                 : PictureMode::Hires); // the loader goes by the file alone
        auto read = Blank();
        ASSERT_EQ(FileOk, ReadFormatFile("prg", path.c_str(), *read));
        EXPECT_EQ("", FirstDifference(*expected, *read));
        // After the read, Mode is still the one set just before it: reading a .prg leaves the
        // editor's mode as it is.
        EXPECT_EQ(!c.afli, (Mode == PictureMode::AFLI));
    }
}

// Pixel (8, 8) is cell 1 + 40 = 41 and (312, 192) is cell 39 + 24 * 40 = 999; bitmap bytes sit at
// 2 + cell * 8 + row, colour bytes at 2 + 8000 + cell, and the border at 9002, giving 9003 bytes.
TEST_F(FilePrg, HiresDataFileHoldsBitmapColourBytesAndBorder) {
    StartEmpty(0);
    // Cell 41: 40 pixels of colour 3 and 24 of colour 9; cell 999: colours 1 and 4 in a checkerboard.
    const char *const cell41[8] = {"99933333", "99333339", "93333399", "33333999",
                                   "33339993", "33399933", "33999333", "39993333"};
    const char *const cell999[8] = {"14141414", "41414141", "14141414", "41414141",
                                    "14141414", "41414141", "14141414", "41414141"};
    // In these cells the lower colour takes the 1-bits and the high nybble of the colour byte: row
    // 0 of cell 41, "99933333", gives 0x1F, and the cell's colour byte is 0x39.
    const unsigned char masks41[8] = {0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F};
    PaintCell(8, 8, cell41);
    PaintCell(312, 192, cell999);
    BorderCol = 11;
    std::memset(ClashCnt, 0xAA, sizeof ClashCnt);

    const Bytes bytes = EditorBytes("prg");
    ASSERT_EQ(9003u, bytes.size());
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0x20, bytes[1]);
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(masks41[r], bytes[2 + 41 * 8 + r]) << "row " << r;
        EXPECT_EQ(r % 2 ? 0x55 : 0xAA, bytes[2 + 999 * 8 + r]) << "row " << r;
        EXPECT_EQ(0x00, bytes[2 + r]) << "cell 0 has the colour of pixel (0, 0): all 0-bits";
    }
    EXPECT_EQ(0x39, bytes[2 + 8000 + 41]);
    EXPECT_EQ(0x14, bytes[2 + 8000 + 999]);
    EXPECT_EQ(0x00, bytes[2 + 8000]);
    EXPECT_EQ(11, bytes[9002]);
    EXPECT_EQ(0xAA, ClashCnt[41 * 8]) << "writing a file changes nothing in the editor";
}

// After the load address the block holds a bitmap of 8000 bytes, two sprites at 8000 and 8064, a
// zero gap to 8192, then eight screens of 1024 bytes, one per pixel row in a cell.
TEST_F(FilePrg, AfliDataFileHoldsTheVideoMemoryOfBankOne) {
    StartEmpty(1);
    FLIbugCol1 = 6;
    FLIbugCol2 = 7;
    FLIbugCol3 = 8;
    BorderCol = 11;
    // Cell 43 (right of the FLI strip): row r in colours r and r + 8. Cell 40 (strip columns 0..7): two
    // pixels of 15, then 0.
    const char *const cell43[8] = {"08080808", "19191919", "2a2a2a2a", "3b3b3b3b",
                                   "4c4c4c4c", "5d5d5d5d", "6e6e6e6e", "7f7f7f7f"};
    const char *const cell40[8] = {"ff000000", "ff000000", "ff000000", "ff000000",
                                   "ff000000", "ff000000", "ff000000", "ff000000"};
    // Pixel (24, 8) is cell 3 + 40 = 43; row r goes into screen r, so screen k holds k << 4 | (k +
    // 8) there.
    PaintCell(24, 8, cell43);
    PaintCell(0, 8, cell40);

    const Bytes bytes = EditorBytes("prg");
    ASSERT_EQ(16366u, bytes.size());
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0x40, bytes[1]);
    const unsigned char *block = bytes.data() + 2;
    // Row "08080808" gives 0xAA: the colour in the high nybble takes the 1-bits; "ff000000" gives
    // 0xC0.
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(0xAA, block[43 * 8 + r]) << "row " << r;
        EXPECT_EQ(0xC0, block[40 * 8 + r]) << "row " << r;
    }
    for (int i = 0; i < 21; i++) {
        SCOPED_TRACE("strip sprite row " + std::to_string(i));
        EXPECT_EQ(Bytes({0x55, 0xAA, 0xFF}), Bytes(block + 8000 + 3 * i, block + 8003 + 3 * i)) << "sprite A";
        // Sprite A fills all 21 rows; sprite B only the first 16, and each sprite's 64th byte is
        // zero.
        const Bytes rowB = i < 16 ? Bytes{0x55, 0xAA, 0xFF} : Bytes{0, 0, 0};
        EXPECT_EQ(rowB, Bytes(block + 8064 + 3 * i, block + 8067 + 3 * i)) << "sprite B";
    }
    EXPECT_EQ(0, block[8063]);
    EXPECT_EQ(0, block[8127]);
    EXPECT_EQ(Bytes(64, 0), Bytes(block + 8128, block + 8192));
    for (int k = 0; k < 8; k++) {
        SCOPED_TRACE("screen " + std::to_string(k));
        const unsigned char *screen = block + 8192 + 1024 * k;
        EXPECT_EQ(k << 4 | (k + 8), screen[43]);
        EXPECT_EQ(0xF6, screen[40]) << "FLIbugCol1 for the 0-bits of strip columns 0..7";
        EXPECT_EQ(0xF7, screen[41]) << "FLIbugCol2 for the 0-bits of strip columns 8..15";
        EXPECT_EQ(0xF8, screen[42]) << "FLIbugCol3 for the 0-bits of strip columns 16..23";
        // The file is 2 + 8192 + 7 * 1024 + 1000 + 4 = 16366 bytes, so screen 7 ends after its
        // 1000 bytes.
        if (k == 7) break; // screen 7 has no sprite pointers in the file
        EXPECT_EQ(Bytes(16, 0), Bytes(screen + 1000, screen + 1016));
        // 0x7D and 0x7E times 64 are 8000 and 8064, the offsets of sprites A and B in the block.
        EXPECT_EQ(Bytes({0x7D, 0x7D, 0x7D, 0x7D, 0x7D, 0x7D, 0x7E, 0x7E}),
                  Bytes(screen + 1016, screen + 1024));
    }
    // The last four bytes: border, then the three strip colours.
    EXPECT_EQ(Bytes({11, 6, 7, 8}), Bytes(bytes.end() - 4, bytes.end()));
}

// The size picks the layout (below 10000 bytes hires, from 10000 AFLI) and a load address of $0801
// marks an executable with the viewer in front; any other address is read as a data file.
TEST_F(FilePrg, LayoutFollowsTheFileSizeAndLoadAddress) {
    const C64Files files = MakeC64Files();
    const auto hires = ReadBackExpected();
    SetPictureMode(PictureMode::AFLI);
    const auto afli = ReadBackExpected();
    SetPictureMode(PictureMode::Hires);
    // A refused decode must leave its target as Blank made it.
    const auto refused = Blank();
    struct Case {
        const char *name;
        Bytes bytes;
        FileStatus status;
        const FilePicture *expected;
    };
    const Case cases[] = {
        {"hires data file at $6000 reads like $2000", WithLoadAddress(files.hiresData, 0x6000), FileOk,
         hires.get()},
        {"hires data file at $4000 is hires by its size", WithLoadAddress(files.hiresData, 0x4000), FileOk,
         hires.get()},
        {"9999 bytes are still hires", Resized(files.hiresData, 9999), FileOk, hires.get()},
        {"10000 bytes take the AFLI layout, which is longer", Resized(files.hiresData, 10000), FileTooShort,
         refused.get()},
        {"hires executable", files.hiresExe, FileOk, hires.get()},
        {"AFLI data file", files.afliData, FileOk, afli.get()},
        {"AFLI data file at $1234 reads like $4000", WithLoadAddress(files.afliData, 0x1234), FileOk,
         afli.get()},
        {"AFLI data file at $0801 lacks the viewer", WithLoadAddress(files.afliData, 0x0801), FileTooShort,
         refused.get()},
        {"AFLI executable", files.afliExe, FileOk, afli.get()},
        {"empty", {}, FileTooShort, refused.get()},
        {"1 byte has no load address", {0x00}, FileTooShort, refused.get()},
        {"a load address alone", {0x00, 0x20}, FileTooShort, refused.get()},
        {"3 bytes", {0x00, 0x20, 0x00}, FileTooShort, refused.get()},
        {"hires data file one byte short", Resized(files.hiresData, 9002), FileTooShort, refused.get()},
        {"hires executable one byte short", Resized(files.hiresExe, 9513), FileTooShort, refused.get()},
        {"AFLI data file one byte short", Resized(files.afliData, 16365), FileTooShort, refused.get()},
        {"AFLI executable one byte short", Resized(files.afliExe, 17132), FileTooShort, refused.get()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Blank();
        // DecodePrg works on the bytes directly, so no file is involved.
        EXPECT_EQ(c.status, DecodePrg(c.bytes, *read));
        EXPECT_EQ("", FirstDifference(*c.expected, *read));
    }
}

TEST_F(FilePrg, BorderAndStripBytesAreTakenAsTheirLowNybble) {
    const C64Files files = MakeC64Files();
    struct Case {
        const char *name;
        Bytes bytes;
        std::vector<unsigned char> colours; // border, then the FLI strip colours an AFLI file gives
    };
    Bytes hires = files.hiresData, afli = files.afliData;
    // The last byte of a hires data file is the border; 0xF7 must read as 7.
    hires.back() = 0xF7;
    // The last four bytes of an AFLI data file: 0x3B, 0x52, 0xE9, 0x1F must read as 11, 2, 9, 15.
    std::copy_n(Bytes{0x3B, 0x52, 0xE9, 0x1F}.begin(), 4, afli.end() - 4);
    const Case cases[] = {
        {"hires border 0xF7", hires, {7}},
        {"AFLI border and strip bytes 0x3B 0x52 0xE9 0x1F", afli, {11, 2, 9, 15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Blank();
        ASSERT_EQ(FileOk, DecodePrg(c.bytes, *read));
        EXPECT_EQ(c.colours[0], read->border);
        // Entries after the border line up with fliCol[0..2].
        for (std::size_t i = 1; i < c.colours.size(); i++) EXPECT_EQ(c.colours[i], read->fliCol[i - 1]);
    }
}

TEST(FileViewer, TablesHoldTheListedBytes) {
    const Bytes basic = {0x01, 0x08, 0x0B, 0x08, 0xDC, 0x07, 0x9E, '2', '0', '6', '4', 0, 0, 0, 0, 0, 0};
    struct Case {
        const char *name;
        const unsigned char *viewer;
        int offset;
        Bytes bytes;
    };
    const Case cases[] = {
        {"hires: load address $0801 and 2012 SYS2064", bmpExe, 0, basic},
        {"hires: reads the border from $2D28", bmpExe, 0x1E, {0xAD, 0x28, 0x2D}},
        {"hires: colour bytes from $2940", bmpExe, 0xC0, {0xB9, 0x40, 0x29}},
        {"hires: caption from $09D8", bmpExe, 0x141, {0xBD, 0xD8, 0x09}},
        {"hires: sprite X positions at $0990",
         bmpExe,
         0x191,
         {0x50, 0x68, 0x80, 0x98, 0xB0, 0xC8, 0xE0, 0xF8}},
        {"hires: glyph offsets, saved border", bmpExe, 0x199, {0,    1,    2,    0x40, 0x41, 0x42, 0x80,
                                                               0x81, 0x82, 0xC0, 0xC1, 0xC2, 0,    1,
                                                               2,    0x40, 0x41, 0x42, 0x80, 0x81, 0x82,
                                                               0xC0, 0xC1, 0xC2, 0}},
        {"AFLI: load address $0801 and 2012 SYS2064", AFLIexe, 0, basic},
        {"AFLI: reads the border from $4AE8", AFLIexe, 0x14F, {0xAD, 0xE8, 0x4A}},
        {"AFLI: first video register values at $0A37", AFLIexe, 0x238, {0x18, 0x84, 0x18, 0x30, 0x50, 0x01}},
        {"AFLI: caption sprite positions at $0A66",
         AFLIexe,
         0x267,
         {0x50, 1, 0x68, 1, 0x80, 1, 0x98, 1, 0xB0, 1, 0xC8, 1, 0xE0, 1, 0xF8, 1}},
        {"AFLI: label and the unread byte at $0A9F",
         AFLIexe,
         0x291,
         {0x4E, 0x7B, 0x1A, 0x9B, 0x63, 0x19, 0x9F, 0x7B, 0x19, 0x9B, 0x63, 0x19, 0x5B, 0x63, 0xDA, 0x00}},
        {"multicolour: load address $0801 and 2012 SYS2064", MCexe, 0, basic},
        {"multicolour: the border from $3111, B from $3110",
         MCexe,
         0x20,
         {0xAD, 0x11, 0x31, 0x8D, 0xB6, 0x09, 0x8D, 0x20, 0xD0, 0xAD, 0x10, 0x31, 0x8D, 0xB7, 0x09, 0x8D,
          0x21, 0xD0}},
        {"multicolour: the screen from $2940, the colour RAM from $2D28",
         MCexe,
         0xAB,
         {0xBD, 0x40, 0x29, 0x9D, 0x00, 0x04, 0xBD, 0x28, 0x2D, 0x9D, 0x00, 0xD8}},
        {"multicolour: the bitmap's last page from $2900 to $3F00",
         MCexe,
         0xE5,
         {0xA9, 0x29, 0x85, 0xFC, 0xA9, 0x3F, 0x85, 0xFE}},
        {"multicolour: caption from $09D8", MCexe, 0x113, {0xBD, 0xD8, 0x09}},
        {"multicolour: sprite X positions at $097E",
         MCexe,
         0x17F,
         {0x50, 0x68, 0x80, 0x98, 0xB0, 0xC8, 0xE0, 0xF8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares only the listed slice, starting at the case's offset into the viewer.
        EXPECT_EQ(c.bytes, Bytes(c.viewer + c.offset, c.viewer + c.offset + c.bytes.size()));
    }
}

TEST(FileViewer, TablesMatchTheListingsChecksums) {
    // 32-bit FNV-1a of the listings, byte for byte: any mistyped byte changes it.
    const auto fnv = [](const unsigned char *bytes, std::size_t size) {
        std::uint32_t hash = 0x811C9DC5;
        for (std::size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 0x01000193;
        return hash;
    };
    // sizeof covers whole tables only because bmpExe and AFLIexe are arrays here, not pointers.
    EXPECT_EQ(0x0878B2FEu, fnv(bmpExe, sizeof bmpExe));
    EXPECT_EQ(0x2D417777u, fnv(AFLIexe, sizeof AFLIexe));
}

// The multicolour viewer as acme assembles files/viewers/multicolour.a, byte for byte: a change to the source
// or to the assembler changes every program exported from then on, so it must show here and be made here.
TEST(FileViewer, MulticolourViewerIsTheAssembledSourceAsListed) {
    // Each line ends with the address of its first byte, counting the two load-address bytes as
    // $07FF and $0800.
    const std::string listing = // 32 bytes a line, from the load address on
        "01080B08DC079E3230363400000000000078A9358501A9038D00DDA9038D11D0" // $07FF
        "AD11318DB6098D20D0AD10318DB7098D21D020A80820DE08200009204D09A918" // $081F
        "8D18D0A9188D16D0A93B8D11D0ADD809F0FEA9F8209D08A9338D11D0A9FF8D15" // $083F
        "D0A9FA209D08ADB6098D21D0A9FF209D08A9008D21D0A917209D08ADB6098D21" // $085F
        "D0A9008D15D0A93B8D11D0A900209D08A932209D08ADB7098D21D04C5108CD12" // $087F
        "D0D0FBA209CAD0FD60A200BD40299D0004BD282D9D00D8BD402A9D0005BD282E" // $089F
        "9D00D9BD402B9D0006BD282F9D00DABD402C9D0007BD28309D00DBE8D0CD60A0" // $08BF
        "0084FB84FDA92985FCA93F85FEA220B1FB91FDC8D0F9C6FCC6FECAD0F28EFF3F" // $08DF
        "60A900AA9D000C9D000DE8D0F7A9338501A200BDD809F031A00084FC0A26FC0A" // $08FF
        "26FC0A26FC85FBA5FC09D885FCBD860985FDBD9E0985FEB1FB91FDE6FDE6FDC8" // $091F
        "C008D0F3E8E018D0CAA935850160A2078A0AA8BD7E099900D0A9019901D0A90F" // $093F
        "9D27D08A1869309DF807CA10E3A9008D10D08D17D08D1BD08D1CD08D1DD06050" // $095F
        "688098B0C8E0F8121314525354929394D2D3D4121314525354929394D2D3D40C" // $097F
        "0C0C0C0C0C0C0C0C0C0C0C0D0D0D0D0D0D0D0D0D0D0D0D0000";              // $099F
    std::string assembled;
    // Two uppercase hex digits per byte; a buffer of 3 holds them and the closing zero, so listing
    // and bytes must match in length as well as content.
    for (std::size_t i = 0; i < MCexeSize; i++) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", MCexe[i]);
        assembled += digits;
    }
    EXPECT_EQ(listing, assembled);
}

TEST_F(FileExe, CaptionBlockCentresTheCaptionInCapitals) {
    struct Case {
        const char *caption;
        int blanks;
        const char *shown;
    };
    // The caption is capitalised and centred in 24 columns with (24 − length) / 2 leading blanks,
    // e.g. "ABC" gets 10 and "pic.prg" gets 8; captions of 23 or 24 characters get none, and
    // anything past 40 characters is cut.
    const Case cases[] = {
        {"", 0, ""},
        {"ABC", 10, "ABC"},
        {"abc", 10, "ABC"},
        {"pic.prg", 8, "PIC.PRG"},
        {"Hello, World 1!", 4, "HELLO, WORLD 1!"},
        {"abcdefghijklmnopqrstuvwx", 0, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"abcdefghijklmnopqrstuvw", 0, "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"abcdefghijklmnopqrstuv", 1, "ABCDEFGHIJKLMNOPQRSTUV"},
        {"0123456789012345678901234567890123456789xyz", 0, "0123456789012345678901234567890123456789"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        std::strcpy(ExeCaption, c.caption);
        Bytes expected = {0xEE};
        expected.insert(expected.end(), c.blanks, ' ');
        expected.insert(expected.end(), c.shown, c.shown + std::strlen(c.shown));
        // The block is 40 bytes after the 0xEE marker, padded with zeros; AppendCaption adds to
        // what the block already holds.
        expected.resize(41, 0);
        Bytes block = {0xEE};
        AppendCaption(block, ExeCaption);
        EXPECT_EQ(expected, block);
    }
}

TEST_F(FileExe, ExecutableIsViewerFillerCaptionAndDataBlock) {
    struct Case {
        const char *name;
        int afli;
        const unsigned char *viewer;
        std::size_t viewerSize, captionAt, size;
    };
    // hires: 473 + 40 + 9001 = 9514 bytes; AFLI: 729 + 40 + 16364 = 17133, the data file without
    // its load address at the end.
    const Case cases[] = {
        {"hires", 0, bmpExe, sizeof bmpExe, 473, 9514},
        {"AFLI", 1, AFLIexe, sizeof AFLIexe, 729, 17133},
    };
    std::strcpy(ExeCaption, "abc");
    Bytes caption;
    // The caption bytes are built once; ExeCaption stays "abc" for both modes.
    AppendCaption(caption, ExeCaption);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetPictureMode((c.afli) ? PictureMode::AFLI : PictureMode::Hires);
        const Bytes exe = EditorBytes("exe");
        const Bytes data = EditorBytes("prg");
        ASSERT_EQ(c.size, exe.size());
        EXPECT_TRUE(std::equal(c.viewer, c.viewer + c.viewerSize, exe.begin()));
        EXPECT_EQ(Bytes(c.captionAt - c.viewerSize, 0),
                  Bytes(exe.begin() + c.viewerSize, exe.begin() + c.captionAt));
        EXPECT_EQ(caption, Bytes(exe.begin() + c.captionAt, exe.begin() + c.captionAt + 40));
        EXPECT_EQ(Bytes(data.begin() + 2, data.end()), Bytes(exe.begin() + c.captionAt + 40, exe.end()));
    }
}

TEST_F(FileRead, BadFilesAreRefusedAndChangeNothing) {
    const C64Files files = MakeC64Files();
    enum Kind { Plain, Packed, Missing, Folder };
    struct Case {
        const char *name;
        Kind kind;
        Bytes contents;
        Reader read;
        FileStatus status;
    };
    // A .pxb must be packed, so even an empty plain file is FileNotPacked, while a packed one that
    // unpacks short is FileTooShort.
    const Case cases[] = {
        {"empty .pxb", Plain, {}, "pxb", FileNotPacked},
        {"unpacked .pxb", Plain, EditorBytes("pxb"), "pxb", FileNotPacked},
        {"packed .pxb one byte short", Packed, Resized(EditorBytes("pxb"), 64003), "pxb", FileTooShort},
        {"packed .pxb of nothing", Packed, {}, "pxb", FileTooShort},
        {"missing .pxb", Missing, {}, "pxb", FileCannotOpen},
        {"folder named .pxb", Folder, {}, "pxb", FileNotRegular},
        {"empty .prg", Plain, {}, "prg", FileTooShort},
        {".prg of 3 bytes", Plain, {0x00, 0x20, 0xFF}, "prg", FileTooShort},
        {"hires .prg one byte short", Plain, Resized(files.hiresData, 9002), "prg", FileTooShort},
        {"AFLI .prg one byte short", Plain, Resized(files.afliData, 16365), "prg", FileTooShort},
        {"hires executable one byte short", Plain, Resized(files.hiresExe, 9513), "prg", FileTooShort},
        {"AFLI executable one byte short", Plain, Resized(files.afliExe, 17132), "prg", FileTooShort},
        {"missing .prg", Missing, {}, "prg", FileCannotOpen},
        {"folder named .prg", Folder, {}, "prg", FileNotRegular},
    };
    const Bytes before(std::begin(BmpData), std::end(BmpData));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a path of its own, so a folder or file made for one case cannot meet the
        // next.
        const std::string path = dir / ("bad" + std::to_string(n++));
        if (c.kind == Plain) WriteContents(path, c.contents);
        // Writes the contents packed, the way a .pxb is stored.
        if (c.kind == Packed) ASSERT_EQ(FileOk, WriteFileSafely(path.c_str(), true, c.contents));
        if (c.kind == Folder) fs::create_directory(path);
        // Both start from Blank, so any field a refused reader set would show as a difference.
        const auto start = Blank();
        auto read = Blank();
        EXPECT_EQ(c.status, ReadFormatFile(c.read, path.c_str(), *read));
        EXPECT_EQ("", FirstDifference(*start, *read)) << "a refused file changed the file picture";
        EXPECT_TRUE(std::equal(before.begin(), before.end(), BmpData))
            << "a reader changed the editor's picture";
    }
}

TEST_F(FileRead, WholeFilesComeBackInFull) {
    struct Case {
        bool packed;
        std::size_t size;
    };
    // Sizes around 65536 and far beyond it, plus empty and single-byte files, packed and plain.
    const Case cases[] = {{false, 0}, {false, 65536}, {false, 65537}, {false, 200000},
                          {true, 1},  {true, 65536},  {true, 200000}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.packed ? "packed, " : "plain, ") + std::to_string(c.size) + " bytes");
        Bytes bytes(c.size);
        // A pattern that shifts every 251 bytes, so a lost, doubled or reordered block shows.
        for (std::size_t i = 0; i < c.size; i++) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
        const std::string path = dir / "whole";
        ASSERT_EQ(FileOk, WriteFileSafely(path.c_str(), c.packed, bytes));
        // Starts with stale bytes, so the reader must replace the contents, not append.
        Bytes read = {1, 2, 3};
        EXPECT_EQ(FileOk, ReadFileBytes(path.c_str(), c.packed, read));
        // Compared with == so a failure prints only the size read, not the bytes.
        EXPECT_TRUE(read == bytes) << "read " << read.size() << " bytes";
    }
}

TEST_F(FileWrite, ReplacesTheTargetAndKeepsOrSetsItsPermissions) {
    struct Case {
        const char *name;
        Writer save;
        bool packed;
    };
    const Case cases[] = {
        {"native picture, packed", "pxb", true},
        {"data file", "prg", false},
        {"executable", "exe", false},
    };
    // With umask 022 a new file gets 0666 & ~022 = 0644; the old mask is put back at the end.
    const mode_t mask = umask(022);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fresh = dir / "fresh", kept = dir / "kept";
        WriteContents(kept, Text("old contents"));
        chmod(kept.c_str(), 0640);
        ASSERT_EQ(FileOk, SaveEditorPicture(c.save, fresh.c_str()));
        ASSERT_EQ(FileOk, SaveEditorPicture(c.save, kept.c_str()));
        // Only the two targets remain, so the temporary file was renamed or removed.
        EXPECT_EQ((std::vector<std::string>{"fresh", "kept"}), dir.Entries()) << "a temporary file was left";
        Bytes written;
        // Read back unpacked or packed as the format stores it, then compared with the bytes the
        // writer makes.
        EXPECT_EQ(FileOk, ReadFileBytes(kept.c_str(), c.packed, written));
        EXPECT_EQ(EditorBytes(c.save), written);
        struct stat info {};
        stat(fresh.c_str(), &info);
        EXPECT_EQ(0644u, info.st_mode & 0777) << "a new file gets what the umask allows";
        stat(kept.c_str(), &info);
        EXPECT_EQ(0640u, info.st_mode & 0777) << "a replaced file keeps its permissions";
        fs::remove(fresh);
        fs::remove(kept);
    }
    umask(mask);
}

TEST_F(FileWrite, PathsThatCannotBeWrittenLeaveNothingBehind) {
    WriteContents(dir / "plain", Text("a plain file"));
    fs::create_directory(dir / "folder");
    struct Case {
        const char *name;
        std::string path;
        FileStatus status;
    };
    // Each path fails before anything is written, with the status each failure gets.
    const Case cases[] = {
        {"folder that does not exist", dir / "missing/pic", FileCannotCreate},
        {"folder that is a plain file", dir / "plain/pic", FileCannotCreate},
        {"target that is a folder", dir / "folder", FileNotRegular},
        {"name too long for a temporary file beside it", dir / std::string(250, 'n'), FilePathTooLong},
    };
    for (const Writer save : {"pxb", "prg", "exe"})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.status, SaveEditorPicture(save, c.path.c_str()));
            // Neither a file nor a folder was left, for every writer and every path.
            EXPECT_EQ((std::vector<std::string>{"folder", "plain"}), dir.Entries());
            EXPECT_TRUE(fs::is_empty(dir / "folder"));
        }
    EXPECT_EQ(Text("a plain file"), FileContents(dir / "plain"));
}

TEST_F(FileWrite, WriteFailingHalfwayKeepsTheOldFile) {
    // The packed size of the test picture, so that only Allegro's last write at closing fails.
    ASSERT_EQ(FileOk, SaveEditorPicture("pxb", (dir / "probe").c_str()));
    // The limit packedSize − 1 lets every write but the last one through.
    const auto packedSize = static_cast<rlim_t>(fs::file_size(dir / "probe"));
    fs::remove(dir / "probe");
    struct Case {
        const char *name;
        Writer save;
        int afli;
        rlim_t limit; // largest file the writer may make
    };
    const Case cases[] = {
        {"native picture, early", "pxb", 0, 1000},
        {"native picture, at the last write", "pxb", 0, packedSize - 1},
        {"hires data file", "prg", 0, 4000},
        {"AFLI data file", "prg", 1, 16000},
        {"AFLI executable", "exe", 1, 9000},
    };
    const std::string target = dir / "target";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteContents(target, Text("old contents"));
        SetPictureMode((c.afli) ? PictureMode::AFLI : PictureMode::Hires);
        // The child alone gets the size limit, so the parent's writes between cases are not
        // limited.
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            // Ignoring SIGXFSZ is what lets the write fail with EFBIG instead of killing the
            // child.
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
            const rlimit limit = {c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            // The status becomes the exit code, which holds only 0..255; _exit skips atexit
            // handlers and stdio flushing in the child.
            _exit(SaveEditorPicture(c.save, target.c_str()));
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(FileCannotWrite, WEXITSTATUS(status));
        // The failed write left no temporary file and the old contents whole.
        EXPECT_EQ(std::vector<std::string>{"target"}, dir.Entries()) << "a temporary file was left";
        EXPECT_EQ(Text("old contents"), FileContents(target));
    }
}
