#include "files/PrgFile.h"

#include "picture/Conversion.h"
#include "picture/Picture.h"

#include <cstddef>

const int PrgStartAdd = 0x2000;
const int AFLIprgStartAdd = 0x4000;
const int BASICstartAdd = 0x0801;
const int EXEdataAdd = 0x0A00;
const int AFLIEXEdataAdd = 0x0B00;

namespace {
constexpr int NoOfChr = NoOfChrX * NoOfChrY; ///< 1000 cells, in C64 screen order
constexpr int SpriteRows = 21;               ///< rows of a C64 sprite, 3 bytes each
constexpr int StripSpriteARows = 21;         ///< striped rows of strip sprite A
constexpr int StripSpriteBRows = 16;         ///< striped rows of strip sprite B
constexpr int AFLIscreenGap = 16;            ///< zero bytes between an AFLI screen and its sprite pointers
constexpr int SpritePointers = 8;            ///< sprite pointers at the end of an AFLI screen
constexpr unsigned char StripSpriteA = 0x7D; ///< sprite pointer of strip sprite A ($4000 + $7D x 64 = $5F40)
constexpr unsigned char Stripes[3] = {0x55, 0xAA, 0xFF}; ///< a striped sprite row: bit pairs 01, 10, 11
constexpr int BitmapSize = NoOfChr * ChrSizeY;           ///< 8 bitmap bytes per cell

/// Where a data block keeps what the reader needs, as offsets from the block's start.
struct BlockLayout {
    int size;         ///< bytes of the block
    int exeDataAdd;   ///< C64 address of the block in an executable
    int screen0;      ///< colour bytes of every cell for pixel row 0
    int screenStride; ///< from the colour bytes of pixel row r to those of row r + 1; 0 in hires
    int border;       ///< the border colour
    bool fliCols;     ///< whether the three FLI strip colours follow the border colour
};
/// The hires data block: the bitmap, one colour byte per cell, the border colour.
constexpr BlockLayout HiresLayout = {HiresBlockSize, EXEdataAdd, BitmapSize, 0, BitmapSize + NoOfChr, false};
constexpr int AFLIscreen0 = 0x6000 - AFLIprgStartAdd; ///< AFLI: screen k at $6000 + $400 k
constexpr int AFLIcolours = 0x7FE8 - AFLIprgStartAdd; ///< AFLI: the border and FLI strip colours at $7FE8
/// The AFLI data block, C64 memory from $4000.
constexpr BlockLayout AFLIlayout = {AFLIBlockSize, AFLIEXEdataAdd, AFLIscreen0, 0x400, AFLIcolours, true};

// Appends a 64-byte multicolour sprite whose first rows are three stripes of 8 pixels each.
void AppendStripSprite(std::vector<unsigned char> &out, int stripedRows) {
    for (int row = 0; row < SpriteRows; row++)
        for (const unsigned char stripe : Stripes) out.push_back(row < stripedRows ? stripe : 0);
    out.push_back(0);
}

// Appends the sprite pointers of an AFLI screen: strip sprite A for sprites 0..5, strip sprite B for 6 and 7.
void AppendSpritePointers(std::vector<unsigned char> &out) {
    for (int j = 0; j < SpritePointers; j++) out.push_back(static_cast<unsigned char>(StripSpriteA + j / 6));
}

// File offset of the data block: after the viewer in an executable (load address $0801), else right after
// the load address.
std::size_t DataStart(const std::vector<unsigned char> &bytes, const BlockLayout &layout) {
    const int loadAddress = bytes[0] | bytes[1] << 8;
    return loadAddress == BASICstartAdd ? 2 + layout.exeDataAdd - BASICstartAdd : 2;
}

// Decodes the pixels and the colours that a data block gives.
void DecodeBlock(const unsigned char *block, const BlockLayout &layout, FilePicture &picture) {
    DecodeCells(block, block + layout.screen0, layout.screenStride, picture);
    picture.border = block[layout.border] & 15;
    if (layout.fliCols)
        for (int i = 0; i < 3; i++) picture.fliCol[i] = block[layout.border + 1 + i] & 15;
}
} // namespace

std::vector<CellBytes> EncodeCells(const FilePicture &picture, bool afli) {
    const PixelColumns pixels = {&picture.pixels[0][0], FieldSizeY};
    const ColourSources sources = SourcesOf(picture);
    std::vector<CellBytes> cells(NoOfChr);
    for (int c = 0; c < NoOfChr; c++)
        cells[c] = afli ? EncodeAFLICell(pixels, sources, c) : EncodeHiresCell(pixels, sources, c);
    return cells;
}

void AppendBitmap(std::vector<unsigned char> &out, const std::vector<CellBytes> &cells) {
    for (const CellBytes &cell : cells) out.insert(out.end(), cell.bitmap, cell.bitmap + ChrSizeY);
}

void AppendScreen(std::vector<unsigned char> &out, const std::vector<CellBytes> &cells, int k) {
    for (const CellBytes &cell : cells) out.push_back(cell.colours[k]);
}

void DecodeCells(const unsigned char *bitmap, const unsigned char *screen, int screenStride,
                 FilePicture &picture) {
    for (int c = 0; c < NoOfChr; c++)
        for (int r = 0; r < ChrSizeY; r++) {
            const unsigned char bits = bitmap[c * 8 + r];
            const unsigned char colours = screen[screenStride * r + c];
            for (int b = 0; b < ChrSizeX; b++)
                picture.pixels[SelChrPosX(c) + b][SelChrPosY(c) + r] =
                    bits & pow2[b] ? colours >> 4 : colours & 15;
        }
}

void AppendHiresData(std::vector<unsigned char> &out, const FilePicture &picture) {
    const std::vector<CellBytes> cells = EncodeCells(picture, false);
    AppendBitmap(out, cells);
    AppendScreen(out, cells, 0);
    out.push_back(picture.border);
}

void AppendAFLIdata(std::vector<unsigned char> &out, const FilePicture &picture) {
    const std::vector<CellBytes> cells = EncodeCells(picture, true);
    AppendBitmap(out, cells);
    AppendStripSprite(out, StripSpriteARows);
    AppendStripSprite(out, StripSpriteBRows);
    out.insert(out.end(), 64, 0); // a sprite's worth of zeros up to screen 0 at $6000
    for (int k = 0; k < ChrSizeY - 1; k++) {
        AppendScreen(out, cells, k);
        out.insert(out.end(), AFLIscreenGap, 0);
        AppendSpritePointers(out);
    }
    AppendScreen(out, cells, ChrSizeY - 1); // screen 7 gets its sprite pointers from the viewer
    out.push_back(picture.border);
    out.insert(out.end(), picture.fliCol, picture.fliCol + 3);
}

std::vector<unsigned char> PrgStream(const FilePicture &picture) {
    const bool afli = picture.mode == PictureMode::AFLI;
    const int loadAddress = afli ? AFLIprgStartAdd : PrgStartAdd;
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(loadAddress), // little-endian
                                        static_cast<unsigned char>(loadAddress >> 8)};
    if (afli)
        AppendAFLIdata(bytes, picture);
    else
        AppendHiresData(bytes, picture);
    return bytes;
}

FileStatus DecodeBySize(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    if (bytes.size() < 2) return FileTooShort; // not even a load address
    const BlockLayout &layout = bytes.size() <= LargestHiresPrg ? HiresLayout : AFLIlayout;
    const std::size_t start = DataStart(bytes, layout);
    if (bytes.size() < start + layout.size) return FileTooShort;
    DecodeBlock(bytes.data() + start, layout, picture);
    picture.mode = layout.fliCols ? PictureMode::AFLI : PictureMode::Hires;
    return FileOk;
}
