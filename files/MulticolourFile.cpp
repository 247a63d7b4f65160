#include "files/MulticolourFile.h"

#include "files/BitmapFile.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"

#include <algorithm>
#include <cstddef>

const MulticolourLayout KoalaLayout = {0x6000, 0x8711, 0x6000, 0x7F40, 0x8328, 0x8710, 0};
const MulticolourLayout OcpLayout = {0x2000, 0x4720, 0x2000, 0x3F40, 0x4338, 0x4329, 0x4328};

namespace {
/// An Art Studio file read the way of the description that has the background as byte 9001 ($4328).
const MulticolourLayout OcpLayoutByte9001 = {0x2000, 0x4720, 0x2000, 0x3F40, 0x4338, 0x4328, 0x4329};
constexpr int CellCount = NoOfChrX * NoOfChrY; ///< 1000 cells
constexpr int LoadAddressSize = 2;
constexpr std::size_t LargestHiresOcp = 9009, SmallestHiresOcp = 9002; ///< hires Art Studio files so named

std::size_t Offset(const MulticolourLayout &layout, int address) {
    return LoadAddressSize + address - layout.loadAddress;
}

std::size_t NeededSize(const MulticolourLayout &layout) {
    return std::max({Offset(layout, layout.bitmap) + CellCount * ChrSizeY,
                     Offset(layout, layout.screen) + CellCount, Offset(layout, layout.colourRAM) + CellCount,
                     Offset(layout, layout.background) + 1});
}

// The colour of bit pair `bits` in a cell: 00 the background, 01 and 10 the screen byte's nybbles, 11 the
// colour RAM's low nybble.
unsigned char PairColour(int bits, unsigned char screen, unsigned char colourRAM, unsigned char background) {
    switch (bits) {
    case 1:
        return screen >> 4;
    case 2:
        return screen & 15;
    case 3:
        return colourRAM & 15;
    }
    return background;
}

// Which of $4328 and $4329 an Art Studio file's background is read from: $4329, where most descriptions put
// it, unless the two differ and either $4329 holds no colour (above 15, so it cannot be "the background as
// the second of 16 bytes after the screen") or the file is named .mpic, the name under which pictures with
// "the background as byte 9001" ($4328) and nothing at $4329 are written.
const MulticolourLayout &ArtStudioLayout(const std::vector<unsigned char> &bytes, bool namedMpic) {
    const std::size_t at4328 = Offset(OcpLayout, 0x4328), at4329 = Offset(OcpLayout, 0x4329);
    if (bytes.size() <= at4329 || bytes[at4328] == bytes[at4329]) return OcpLayout;
    return bytes[at4329] > 15 || namedMpic ? OcpLayoutByte9001 : OcpLayout;
}

// An Art Studio file's bytes: the hires .art of 9002 to 9009 bytes, else the multicolour layout.
FileStatus DecodeArtStudio(const std::vector<unsigned char> &bytes, FilePicture &picture, bool namedMpic) {
    if (bytes.size() >= SmallestHiresOcp && bytes.size() <= LargestHiresOcp)
        return DecodeBitmapFile(bytes, ArtLayout, picture);
    return DecodeMulticolourFile(bytes, ArtStudioLayout(bytes, namedMpic), picture);
}

} // namespace

FileStatus DecodeMulticolourFile(const std::vector<unsigned char> &bytes, const MulticolourLayout &layout,
                                 FilePicture &picture) {
    if (bytes.size() < NeededSize(layout)) return FileTooShort;
    const unsigned char background = bytes[Offset(layout, layout.background)] & 15;
    for (int c = 0; c < CellCount; c++) {
        const unsigned char screen = bytes[Offset(layout, layout.screen) + c];
        const unsigned char colourRAM = bytes[Offset(layout, layout.colourRAM) + c];
        for (int r = 0; r < ChrSizeY; r++) {
            const unsigned char row = bytes[Offset(layout, layout.bitmap) + c * ChrSizeY + r];
            for (int k = 0; k < 4; k++) { // wide pixel 0 in bits 7-6
                const unsigned char colour =
                    PairColour(row >> (6 - 2 * k) & 3, screen, colourRAM, background);
                picture.pixels[SelChrPosX(c) + 2 * k][SelChrPosY(c) + r] = colour;
                picture.pixels[SelChrPosX(c) + 2 * k + 1][SelChrPosY(c) + r] = colour;
            }
        }
    }
    picture.mode = PictureMode::Multicolour;
    picture.background = background;
    return FileOk;
}

std::vector<unsigned char> MulticolourFileStream(const FilePicture &picture,
                                                 const MulticolourLayout &layout) {
    std::vector<unsigned char> bytes(Offset(layout, layout.end), 0);
    bytes[0] = static_cast<unsigned char>(layout.loadAddress);
    bytes[1] = static_cast<unsigned char>(layout.loadAddress >> 8);
    const PixelColumns pixels = {&picture.pixels[0][0], FieldSizeY};
    for (int c = 0; c < CellCount; c++) {
        const CellBytes cell = EncodeMCCell(pixels, SourcesOf(picture), c);
        std::copy(cell.bitmap, cell.bitmap + ChrSizeY, &bytes[Offset(layout, layout.bitmap) + c * ChrSizeY]);
        bytes[Offset(layout, layout.screen) + c] = cell.colours[0];
        bytes[Offset(layout, layout.colourRAM) + c] = cell.colourRAM;
    }
    bytes[Offset(layout, layout.background)] = picture.background;
    if (layout.backgroundCopy) bytes[Offset(layout, layout.backgroundCopy)] = picture.background;
    return bytes;
}

FileStatus DecodeKoala(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeMulticolourFile(bytes, KoalaLayout, picture);
}

std::vector<unsigned char> KoalaStream(const FilePicture &picture) {
    return MulticolourFileStream(picture, KoalaLayout);
}

FileStatus DecodeOcp(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeArtStudio(bytes, picture, false);
}

FileStatus DecodeMpic(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeArtStudio(bytes, picture, true);
}

std::vector<unsigned char> OcpStream(const FilePicture &picture) {
    return MulticolourFileStream(picture, OcpLayout);
}
