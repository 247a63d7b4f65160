// Palette files read by their line rules; BMP and PNG images imported under the clash mode, the preview
// exported as PNG.
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Preview.h"
#include "files/ImageFile.h"
#include "files/PaletteFile.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// ---------------------------------------------------------------- palette texts

// Colour k of the test palettes: distinct channels, some with letters.
int Colour(int k) {
    return (0x10 * k + 1) << 16 | (0xF0 - 0x0F * k) << 8 | (0x1B * k & 0xFF);
}

// Formats one palette line as three upper-case two-digit hex channels separated by blanks;
// Entry(1) is "11 E1 1B".
std::string Entry(int k) {
    char line[32];
    std::snprintf(line, sizeof line, "%02X %02X %02X", Colour(k) >> 16, Colour(k) >> 8 & 0xFF,
                  Colour(k) & 0xFF);
    return line;
}

// The lines joined with the line end.
std::vector<unsigned char> Text(const std::vector<std::string> &lines, const char *end = "\n") {
    // Every line, the last included, gets the line end, so the text always ends with one; the byte
    // vector is the form DecodePalette takes.
    std::string text;
    for (const std::string &line : lines) text += line + end;
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A comment line, then entries from..to - 1.
std::vector<std::string> Entries(int from, int to, std::vector<std::string> lines = {"# palette"}) {
    // lines is taken by value, so the default header, or the caller's own first lines, start the
    // list; passing {} gives bare entries to join onto another list.
    for (int k = from; k < to; k++) lines.push_back(Entry(k));
    return lines;
}

// Appends b after a copy of a, so a case can be assembled from pieces in order.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each case names the colours expected at indexes 0, 8 and 15; the last two cases differ only in
// the line end, and with CR LF the line "AA AA AA" is read as entry 8, so every later entry moves
// up one and index 15 holds Colour(14).
TEST(PaletteText, EntriesAreFoundByTheirFirstByte) {
    struct Case {
        const char *what;
        std::vector<unsigned char> text;
        int colour0, colour8, colour15; // expected
    };
    // firstHalf is the header plus entries 0 to 7 and secondHalf entries 8 to 15 without a header,
    // so a line inserted between them shows whether it is counted as an entry.
    const std::vector<std::string> firstHalf = Entries(0, 8), secondHalf = Entries(8, 16, {});
    const Case cases[] = {
        {"plain, with a comment at the end", Text(Join(Entries(0, 16), {"# end"})), Colour(0), Colour(8),
         Colour(15)},
        {"a first line that looks like an entry", Text(Entries(0, 16, {"FF FF FF"})), Colour(0), Colour(8),
         Colour(15)},
        {"a line indented by a blank is a comment", Text(Join(Join(firstHalf, {" 11 11 11"}), secondHalf)),
         Colour(0), Colour(8), Colour(15)},
        {"lower-case digits and a fourth column", Text(Join({"#", "ff 80 0a 77"}, Entries(1, 16, {}))),
         0xFF800A, Colour(8), Colour(15)},
        {"an empty line before a comment hides nothing", Text(Join(Join(firstHalf, {"", "# c"}), secondHalf)),
         Colour(0), Colour(8), Colour(15)},
        {"an empty line hides the entry after it",
         Text(Join(Join(firstHalf, {"", "AA AA AA"}), Entries(8, 17, {}))), Colour(0), Colour(8), Colour(15)},
        {"with CR LF an empty line hides nothing",
         Text(Join(Join(firstHalf, {"", "AA AA AA"}), Entries(8, 17, {})), "\r\n"), Colour(0), 0xAAAAAA,
         Colour(14)},
    };
    for (const Case &c : cases) {
        // Zero-filled so that an index the decoder leaves unwritten reads as 0.
        int colours[16] = {}, line = 0;
        // An ASSERT ends the whole test at the first refused case, since the colour checks after
        // it would mean nothing.
        ASSERT_EQ(DecodePalette(c.text, colours, line), FileOk) << c.what;
        EXPECT_EQ(colours[0], c.colour0) << c.what;
        EXPECT_EQ(colours[8], c.colour8) << c.what;
        EXPECT_EQ(colours[15], c.colour15) << c.what;
    }
}

// A palette is taken whole or not at all.
TEST(PaletteText, TooFewEntriesOrABadDigitIsRefusedAndNothingChanges) {
    struct Case {
        const char *what;
        std::vector<unsigned char> text;
        FileStatus status;
        int line;
    };
    std::vector<std::string> badDigit = Entries(0, 16);
    badDigit[5] = "0G 00 00"; // line 6 of the file
    std::vector<std::string> shortLine = Entries(0, 16);
    shortLine[3] = "12 34 5";
    const Case cases[] = {
        {"twelve entries", Text(Entries(0, 12)), FileTooShort, 12},
        {"empty", {}, FileTooShort, 0},
        {"a G in a digit", Text(badDigit), FileBadDigit, 6},
        {"a blue value cut short", Text(shortLine), FileBadDigit, 4},
    };
    for (const Case &c : cases) {
        // Both are preset so the checks can see what the decoder wrote: after any refusal all
        // sixteen colours must still hold 0x123456, and line must hold the reported line, 0 for
        // empty input.
        int colours[16], line = -5;
        std::fill(colours, colours + 16, 0x123456);
        EXPECT_EQ(DecodePalette(c.text, colours, line), c.status) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(std::count(colours, colours + 16, 0x123456), 16) << c.what;
    }
}

// HexStrToInt maps one character in either case, and gives -1 for anything outside 0-9 and A-F,
// the terminating zero and a line end included.
TEST(PaletteText, HexDigits) {
    struct Case {
        char c;
        int value;
    };
    const Case cases[] = {{'0', 0},  {'9', 9},  {'A', 10},  {'f', 15},
                          {'g', -1}, {' ', -1}, {'\0', -1}, {'\n', -1}};
    for (const Case &c : cases) EXPECT_EQ(HexStrToInt(c.c), c.value) << int(c.c);
}

TEST(PaletteText, TheShippedPalettesReadWhole) {
    for (const char *name : {"varkel.vpl", "colodore.vpl", "vice.vpl", "ccs64.vpl"}) {
        // Each shipped palette is read after its own headless start at 320 x 200.
        StartHeadless(320, 200);
        // PIXOLITH_SOURCE_DIR is joined to the folder literal at compile time, as adjacent string
        // literals are.
        const std::string path = std::string(PIXOLITH_SOURCE_DIR "/palettes/") + name;
        int colours[16], line = 0;
        ASSERT_EQ(ReadPalette(path.c_str(), colours, line), FileOk) << name;
        // colours[0] >> 16 is the red channel of colour 0 and colours[1] & 0xFF the blue channel
        // of colour 1: a loose check that each file has black first and white second.
        EXPECT_LT(colours[0] >> 16, 0x20) << name << ": black is near black";
        EXPECT_GT(colours[1] & 0xFF, 0xE0) << name << ": white is near white";
    }
}

// ---------------------------------------------------------------- images

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(2);
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal; each test gets a folder of its own.
        char pattern[] = "/tmp/pixolith-image-XXXXXX";
        folder = mkdtemp(pattern);
        // The palette is copied so TearDown can put it back.
        std::copy(C64Palette, C64Palette + 16, saved);
        // The picture starts in hires with clash testing off, an empty undo history, a cleared
        // bitmap and border colour 3, the state the failure test expects to survive.
        SetPictureMode(PictureMode::Hires);
        ClashTestMode = ClashMode::Off;
        UndoPointer = UndoBase = RedoMax = 0;
        DrawCol2 = 12;
        InitBmp();
        BorderCol = 3;
        Displaying = 0;
    }
    void TearDown() override {
        // Deletes the folder with every file the test wrote into it.
        std::system(("rm -rf " + folder).c_str());
        std::copy(saved, saved + 16, C64Palette);
        ClashTestMode = ClashMode::Off;
        // The export test changes the television mode and the zoom, so both go back to 1.
        CRTmode = 1;
        PreviewZoom = 1;
    }
    std::string Path(const char *name) const { return folder + "/" + name; }

    // 16 x 8 pixels: column x in palette colour x, so each cell holds eight colours.
    static BITMAP *Stripes(int depth = 24) {
        // At depth 8 the pixel holds the palette index x, at other depths the colour's RGB value
        // from C64Palette.
        BITMAP *image = create_bitmap_ex(depth, 16, 8);
        for (int x = 0; x < 16; x++)
            for (int y = 0; y < 8; y++) putpixel(image, x, y, depth == 8 ? x : C64Palette[x]);
        return image;
    }
    std::string folder;
    int saved[16];
};

// For each format: write the stripes, clear the picture, load; column x must come back as colour
// x, everything outside the 16 x 8 image as colour 1, and the border as 11.
TEST_F(ImageTest, PngAndBmpArriveByTheNearestColourWithWhiteOutsideThem) {
    struct Case {
        const char *name;
        bool png;
    };
    const Case cases[] = {{"stripes.png", true}, {"stripes.bmp", false}};
    for (const Case &c : cases) {
        BITMAP *image = Stripes();
        const std::string path = Path(c.name);
        // Allegro's save functions return 0 on success.
        ASSERT_EQ(c.png ? save_png(path.c_str(), image, BMPalette) : save_bmp(path.c_str(), image, BMPalette),
                  0);
        destroy_bitmap(image);
        // Clearing the picture after writing means the checks can only pass through the load.
        InitBmp();
        EXPECT_EQ(LoadPictureFile(path.c_str()), FileOk) << c.name;
        for (int x = 0; x < 16; x++) EXPECT_EQ(BmpPixel(x, 5), x) << c.name << " column " << x;
        EXPECT_EQ(BmpPixel(16, 0), 1) << c.name << ": white outside the image";
        EXPECT_EQ(BmpPixel(319, 199), 1) << c.name;
        EXPECT_EQ(BorderCol, 11) << c.name;
    }
}

TEST_F(ImageTest, PalettedPngArrivesByItsColours) {
    BITMAP *image = Stripes(8);
    for (int i = 0; i < 16; i++) {
        // A channel of 0xF1 becomes 60, within Allegro's range 0 to 63.
        BMPalette[i].r = (C64Palette[i] >> 16) / 4; // Allegro's palettes hold 6 bits a channel
        BMPalette[i].g = (C64Palette[i] >> 8 & 0xFF) / 4;
        BMPalette[i].b = (C64Palette[i] & 0xFF) / 4;
    }
    const std::string path = Path("indexed.png");
    ASSERT_EQ(save_png(path.c_str(), image, BMPalette), 0);
    destroy_bitmap(image);
    EXPECT_EQ(LoadPictureFile(path.c_str()), FileOk);
    for (int x = 0; x < 16; x++) EXPECT_EQ(BmpPixel(x, 0), x) << "column " << x;
}

TEST_F(ImageTest, InClashModeSetEveryCellKeepsTwoColours) {
    BITMAP *image = Stripes();
    const std::string path = Path("stripes.png");
    ASSERT_EQ(save_png(path.c_str(), image, BMPalette), 0);
    destroy_bitmap(image);
    // Set only after the file is written, so only the load runs under the clash mode.
    ClashTestMode = ClashMode::Set;
    EXPECT_EQ(LoadPictureFile(path.c_str()), FileOk);
    // Cells are eight pixels wide, so columns 0 to 7 and 8 to 15 are the two cells, each holding
    // eight colours in the file.
    for (int cell = 0; cell < 2; cell++) {
        std::vector<int> seen;
        for (int x = 8 * cell; x < 8 * cell + 8; x++)
            for (int y = 0; y < 8; y++)
                if (std::find(seen.begin(), seen.end(), BmpPixel(x, y)) == seen.end())
                    seen.push_back(BmpPixel(x, y));
        EXPECT_LE(seen.size(), 2u) << "cell " << cell;
    }
    EXPECT_EQ(BmpPixel(0, 0), 0) << "the first colour of a cell stays";
}

TEST_F(ImageTest, ALargerImageGivesItsTopLeftPart) {
    BITMAP *image = create_bitmap_ex(24, 330, 210);
    clear_to_color(image, C64Palette[5]);
    rectfill(image, 320, 0, 329, 209, C64Palette[2]); // beyond the picture's width
    const std::string path = Path("large.png");
    ASSERT_EQ(save_png(path.c_str(), image, BMPalette), 0);
    destroy_bitmap(image);
    EXPECT_EQ(LoadPictureFile(path.c_str()), FileOk);
    int green = 0;
    // Counts colour 5 over the whole field; any pixel of the colour-2 strip, or white from outside
    // the image, would lower the count.
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) green += BmpPixel(x, y) == 5;
    EXPECT_EQ(green, FieldSizeX * FieldSizeY);
}

TEST_F(ImageTest, AnUndecodableImageChangesNothing) {
    BITMAP *image = Stripes();
    const std::string good = Path("good.png");
    ASSERT_EQ(save_png(good.c_str(), image, BMPalette), 0);
    destroy_bitmap(image);
    std::vector<unsigned char> bytes;
    // The valid PNG's bytes are read back so the damaged variants can be built by editing a copy.
    FILE *f = std::fopen(good.c_str(), "rb");
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        FileStatus status;
    };
    std::vector<unsigned char> huge = bytes; // the same image claiming 100000 pixels a row
    // Bytes 16 to 19 of a PNG are the big-endian width in its IHDR chunk, after the 8-byte
    // signature and the chunk's length and type.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    std::vector<unsigned char> hugeBmp(54, 0); // a BMP header claiming 9000 x 9000 pixels
    // 40 at offset 14 is the info header size; the width sits at 18 and the height at 22, both
    // little-endian.
    hugeBmp[0] = 'B', hugeBmp[1] = 'M', hugeBmp[14] = 40;
    hugeBmp[18] = hugeBmp[22] = 0x28, hugeBmp[19] = hugeBmp[23] = 0x23;
    std::vector<unsigned char> backwardsBmp =
        hugeBmp; // a width of -16, which the decoder took for 2^64 bytes
    // F0 FF FF FF read little-endian is a negative 32-bit width.
    backwardsBmp[18] = 0xF0, backwardsBmp[19] = backwardsBmp[20] = backwardsBmp[21] = 0xFF;
    backwardsBmp[22] = 8, backwardsBmp[23] = 0;
    // Inputs of a few bytes report FileTooShort, while half of a valid PNG reports FileNotDecoded.
    const Case cases[] = {
        {"random.png", {0x13, 0x99, 0x00, 0xFE, 0x42, 0x17, 0x88, 0x01}, FileTooShort},
        {"truncated.png", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2),
         FileNotDecoded},
        {"random.bmp", {'B', 'M', 0x01, 0x02, 0x03}, FileTooShort},
        {"huge.png", huge, FileTooLarge},
        {"huge.bmp", hugeBmp, FileTooLarge},
        {"backwards.bmp", backwardsBmp, FileNotDecoded},
    };
    // A pixel moved away from the cleared state, so a load that reset the picture before failing
    // would show in the comparison.
    BmpPixel(4, 4) = 9;
    const std::vector<unsigned char> before(std::begin(BmpData), std::end(BmpData));
    for (const Case &c : cases) {
        const std::string path = Path(c.name);
        FILE *out = std::fopen(path.c_str(), "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        std::fclose(out);
        EXPECT_EQ(LoadPictureFile(path.c_str()), c.status) << c.name;
        // Every refusal must leave the bitmap, the undo pointer and the border colour from SetUp
        // exactly as they were.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), BmpData)) << c.name;
        EXPECT_EQ(UndoPointer, 0) << c.name;
        EXPECT_EQ(BorderCol, 3) << c.name;
    }
}

// A BMP file: the first row in the file in palette colour 2, the others in colour 5 (a 4-bit one all in
// its colour 0); a negative height puts the rows top-down. headerSize 12 is the old header, 16-bit sizes.
std::vector<unsigned char> Bmp(int width, int height, int bits = 24, int compression = 0,
                               int headerSize = 40) {
    std::vector<unsigned char> bytes;
    // Writes value little-endian in size bytes; higher bits are dropped.
    const auto put = [&bytes](unsigned value, int size) {
        for (int i = 0; i < size; i++) bytes.push_back(static_cast<unsigned char>(value >> 8 * i));
    };
    // The palette takes 4 bytes an entry, e.g. 64 bytes at 4 bits and 1024 at 8; the pixel data
    // starts after the 14-byte file header, the info header and the palette.
    const int paletteSize = bits <= 8 ? 4 << bits : 0, offset = 14 + headerSize + paletteSize;
    // Rows are padded to a multiple of 4 bytes: 16 pixels at 24 bits give (384 + 31) / 32 * 4 =
    // 48; for width -16 the sum is negative and max clamps it to 0.
    const int rowSize = std::max(0, (width * bits + 31) / 32 * 4), rows = height < 0 ? -height : height;
    // Little-endian, the two bytes come out as "BM".
    put('B' | 'M' << 8, 2);
    put(offset + rowSize * rows, 4);
    put(0, 4);
    put(offset, 4);
    put(headerSize, 4);
    // The 12-byte header stores width and height in 2 bytes each, and has no compression field.
    const int sizeBytes = headerSize == 12 ? 2 : 4;
    put(width, sizeBytes);
    put(height, sizeBytes);
    put(1, 2);
    put(bits, 2);
    if (headerSize > 12) put(compression, 4);
    // Zero-fills the rest of the header and the whole palette, so every palette entry is black.
    bytes.resize(14 + headerSize + paletteSize, 0);
    for (int y = 0; y < rows; y++) {
        const int colour = C64Palette[y == 0 ? 2 : 5];
        // Only 24-bit images get pixels written; for other depths the resize below leaves each row
        // zero, i.e. palette colour 0.
        for (int x = 0; x < width && bits == 24; x++) put(colour, 3); // blue, green, red
        // Pads each row to rowSize, so row y ends exactly at offset + rowSize * (y + 1).
        bytes.resize(offset + rowSize * (y + 1), 0);
    }
    return bytes;
}

std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, size_t size) {
    // Shrinking keeps the first size bytes.
    bytes.resize(size);
    return bytes;
}

// A PNG of width x 1 pixels, as the PNG writer makes it.
std::vector<unsigned char> Png(const std::string &path, int width) {
    // Writes through save_png and reads the file back, so the bytes are exactly what the writer
    // produces; the file stays on disk.
    BITMAP *image = create_bitmap_ex(24, width, 1);
    clear_to_color(image, C64Palette[5]);
    save_png(path.c_str(), image, BMPalette);
    destroy_bitmap(image);
    std::vector<unsigned char> bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

// Files made to crash or exhaust a decoder are refused by what their header claims, before any decoding.
TEST_F(ImageTest, HostileImagesAreRefusedBeforeDecoding) {
    const std::vector<unsigned char> zeroSize = {0x42, 0x4d, 0x66, 0x00, 0x23, 0x00, 0x00, 0x40, 0x00,
                                                 0x00, 0x36, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00,
                                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
    std::vector<unsigned char> emptyPng = Png(Path("empty.png"), 4);
    // The width is big-endian in bytes 16 to 19, so for width 4 only byte 19 is non-zero and
    // clearing it gives width 0.
    emptyPng[19] = 0; // width 0
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        bool png;
        FileStatus status;
    };
    // The size limit lies between 8192, accepted in the next test, and 8193, refused here;
    // compressions 1, 2 and 4 are RLE8, RLE4 and JPEG in the BMP format; the RLE4 file is cut to
    // 83 bytes, short of the 14 + 40 + 64 = 118 bytes of headers and palette.
    const Case cases[] = {
        {"35 bytes claiming 0 x 0 pixels", zeroSize, false, FileTooShort},
        {"header of 40 bytes claiming 0 x 8", Bmp(0, 8), false, FileNotDecoded},
        {"8 x 0", Bmp(8, 0), false, FileNotDecoded},
        {"RLE4 of 2064 x 8 in 83 bytes", Cut(Bmp(2064, 8, 4, 2), 83), false, FileNotDecoded},
        {"RLE8", Bmp(16, 8, 8, 1), false, FileNotDecoded},
        {"a JPEG inside", Bmp(16, 8, 24, 4), false, FileNotDecoded},
        {"header of unknown size 64", Bmp(16, 8, 24, 0, 64), false, FileNotDecoded},
        {"height -9000", Bmp(1, -9000), false, FileTooLarge},
        {"height -8193", Bmp(1, -8193), false, FileTooLarge},
        {"width 8193", Bmp(8193, 1), false, FileTooLarge},
        {"width -16", Bmp(-16, 8), false, FileNotDecoded},
        {"old header, 9000 wide", Bmp(9000, 1, 24, 0, 12), false, FileTooLarge},
        {"header ending at 20 bytes", Cut(Bmp(2000, 1), 20), false, FileTooShort},
        {"rows one byte short", Cut(Bmp(16, 8), Bmp(16, 8).size() - 1), false, FileTooShort},
        {"top-down rows one byte short", Cut(Bmp(16, -8), Bmp(16, -8).size() - 1), false, FileTooShort},
        {"PNG 8193 wide", Png(Path("wide.png"), 8193), true, FileTooLarge},
        {"PNG header ending at 20 bytes", Cut(Png(Path("cut.png"), 4), 20), true, FileTooShort},
        {"PNG of width 0", emptyPng, true, FileNotDecoded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BITMAP *image = nullptr;
        // A refusal must hand back no bitmap, so image has to stay nullptr.
        EXPECT_EQ(c.status, DecodeImage(c.bytes, c.png, image));
        EXPECT_EQ(nullptr, image);
    }
}

// At the size limit, in both row orders and in the old header, images arrive whole and the right way up.
TEST_F(ImageTest, BmpRowsArriveInTheirOrderUpToTheSizeLimit) {
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        bool png;
        int width, height, topColour, bottomColour;
    };
    // Bmp writes colour 2 in the file's first row, so a bottom-up file shows it at the bottom and
    // a top-down one at the top; a single-row image has it at both ends.
    const Case cases[] = {
        {"bottom-up", Bmp(16, 8), false, 16, 8, 5, 2},
        {"top-down", Bmp(16, -8), false, 16, 8, 2, 5},
        {"old header", Bmp(16, 8, 24, 0, 12), false, 16, 8, 5, 2},
        {"8192 wide", Bmp(8192, 1), false, 8192, 1, 2, 2},
        {"8192 high, top-down", Bmp(1, -8192), false, 1, 8192, 2, 5},
        {"PNG 8192 wide", Png(Path("limit.png"), 8192), true, 8192, 1, 5, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BITMAP *image = nullptr;
        ASSERT_EQ(FileOk, DecodeImage(c.bytes, c.png, image));
        EXPECT_EQ(c.width, image->w);
        EXPECT_EQ(c.height, image->h);
        // The pixel is masked to its low 24 bits before comparing with the palette's 0xRRGGBB
        // values.
        EXPECT_EQ(C64Palette[c.topColour], getpixel(image, 0, 0) & 0xFFFFFF);
        EXPECT_EQ(C64Palette[c.bottomColour], getpixel(image, c.width - 1, c.height - 1) & 0xFFFFFF);
        destroy_bitmap(image);
    }
}

// The export holds the preview as shown: emulated or plain by the television mode, magnified when zoomed.
TEST_F(ImageTest, PngExportHoldsThePreview) {
    struct Case {
        int crt, zoom;
        bool emulated;
    };
    // Television modes 1 and 3 expect the emulated preview, mode 0 the plain one, at zoom 1 and at
    // zoom 2.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {3, 1, true}, {0, 2, false}};
    // Diagonal bands 5 pixels wide and 3 high cycle through the 16 colours, so neighbouring pixels
    // differ and magnification shows.
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            BmpPixel(x, y) = static_cast<unsigned char>((x / 5 + y / 3) % 16);
    Brightness = 150; // the plain preview leaves it out, the emulated one has it
    for (const Case &c : cases) {
        CRTmode = c.crt;
        PreviewZoom = static_cast<unsigned char>(c.zoom);
        ActChar = 0;
        // The preview is redrawn in the case's mode and zoom before it is exported.
        PrevDrawer();
        const std::string path = Path("preview.png");
        ASSERT_EQ(SavePNGfile(path.c_str()), FileOk);
        BITMAP *back = load_png(path.c_str(), BMPalette);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, 320);
        EXPECT_EQ(back->h, 200);
        // The exported file is compared pixel by pixel with whichever preview bitmap the mode
        // shows.
        BITMAP *shown = c.emulated ? CRTpreview : Preview;
        int differing = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) differing += PixelAt(back, x, y) != PixelAt(shown, x, y);
        EXPECT_EQ(differing, 0) << "crt " << c.crt << " zoom " << c.zoom;
        // At zoom 2 each picture pixel covers 2 x 2 screen pixels, so (0, 0) and (1, 1) must
        // match.
        if (c.zoom == 2) EXPECT_EQ(PixelAt(back, 0, 0), PixelAt(back, 1, 1)) << "pixels come in squares of 2";
        destroy_bitmap(back);
    }
    // Puts the brightness back at 128 for the tests that follow.
    Brightness = 128;
}
} // namespace
