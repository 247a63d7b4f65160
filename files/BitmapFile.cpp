#include "files/BitmapFile.h"

#include "files/PrgFile.h"
#include "picture/Picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
constexpr int CellCount = NoOfChrX * NoOfChrY;   ///< 1000 cells: 1000 colour bytes a set
constexpr int BitmapSize = CellCount * ChrSizeY; ///< 8 bitmap bytes a cell
constexpr int LoadAddressSize = 2;               ///< the load address, little-endian
constexpr unsigned char BorderMask = 15;         ///< a C64 colour is a nybble

// Whether the layout holds a set of colour bytes for each pixel row.
bool Afli(const BitmapLayout &layout) {
    return layout.screenStride != 0;
}

// Sets of colour bytes: one per pixel row in AFLI, one for all rows in hires.
int Screens(const BitmapLayout &layout) {
    return Afli(layout) ? ChrSizeY : 1;
}

// File offset of a C64 address of the layout.
std::size_t Offset(const BitmapLayout &layout, int address) {
    return LoadAddressSize + address - layout.loadAddress;
}

// File offset of the colour bytes of pixel row k.
std::size_t ScreenOffset(const BitmapLayout &layout, int k) {
    return Offset(layout, layout.screen + layout.screenStride * k);
}

// Bytes a file needs to hold the bitmap and every set of colour bytes.
std::size_t NeededSize(const BitmapLayout &layout) {
    return std::max(Offset(layout, layout.bitmap) + BitmapSize,
                    ScreenOffset(layout, Screens(layout) - 1) + CellCount);
}

void PutLoadAddress(std::vector<unsigned char> &bytes, int address) {
    bytes[0] = static_cast<unsigned char>(address);
    bytes[1] = static_cast<unsigned char>(address >> 8);
}

// Copies a block into the file at an offset.
void PutAt(std::vector<unsigned char> &bytes, std::size_t offset, const std::vector<unsigned char> &block) {
    std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}
} // namespace

const BitmapLayout ArtLayout = {0x2000, 0x432F, 0x2000, 0x3F40, 0, 0x4328}; ///< up to $432E
const BitmapLayout AflLayout = {0x4000, 0x7F40, 0x6000, 0x4000, 0x400, 0};  ///< up to the bitmap's end
const BitmapLayout DdLayout = {0x5C00, 0x8000, 0x6000, 0x5C00, 0, 0};       ///< up to $7FFF
const BitmapLayout HedLayout = {0x2000, 0x4400, 0x2000, 0x4000, 0, 0};      ///< up to $43FF

FileStatus DecodeBitmapFile(const std::vector<unsigned char> &bytes, const BitmapLayout &layout,
                            FilePicture &picture) {
    if (bytes.size() < NeededSize(layout)) return FileTooShort;
    DecodeCells(bytes.data() + Offset(layout, layout.bitmap), bytes.data() + ScreenOffset(layout, 0),
                layout.screenStride, picture);
    if (layout.border && bytes.size() > Offset(layout, layout.border))
        picture.border = bytes[Offset(layout, layout.border)] & BorderMask;
    picture.mode = Afli(layout) ? PictureMode::AFLI : PictureMode::Hires;
    return FileOk;
}

std::vector<unsigned char> BitmapFileStream(const FilePicture &picture, const BitmapLayout &layout) {
    const std::vector<CellBytes> cells = EncodeCells(picture, Afli(layout));
    std::vector<unsigned char> bitmap;
    AppendBitmap(bitmap, cells);
    std::vector<unsigned char> bytes(Offset(layout, layout.end), 0);
    PutLoadAddress(bytes, layout.loadAddress);
    PutAt(bytes, Offset(layout, layout.bitmap), bitmap);
    for (int k = 0; k < Screens(layout); k++) {
        std::vector<unsigned char> screen;
        AppendScreen(screen, cells, k);
        PutAt(bytes, ScreenOffset(layout, k), screen);
    }
    if (layout.border) bytes[Offset(layout, layout.border)] = picture.border;
    return bytes;
}
