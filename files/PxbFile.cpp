#include "files/PxbFile.h"

#include "files/FileBytes.h"

#include <algorithm>
#include <memory>

namespace {
constexpr int PixelsOffset = 1;                                       ///< the border colour comes first
constexpr int FLIcolsOffset = PixelsOffset + FieldSizeX * FieldSizeY; ///< after 320 columns of 200 pixels
constexpr unsigned char MulticolourTag[4] = {'P', 'X', 'M', 'C'};     ///< the trailer after the stream

// Offset of pixel (x, y): the stream holds the picture column by column.
int PixelOffset(int x, int y) {
    return PixelsOffset + x * FieldSizeY + y;
}
} // namespace

std::vector<unsigned char> PxbStream(const FilePicture &picture) {
    std::vector<unsigned char> bytes = PixelStream(picture);
    if (RulesOf(picture.mode).background == BackgroundKind::Picture) {
        bytes.insert(bytes.end(), MulticolourTag, MulticolourTag + sizeof MulticolourTag);
        bytes.push_back(1);
        bytes.push_back(picture.background);
    }
    return bytes;
}

std::vector<unsigned char> PixelStream(const FilePicture &picture) {
    std::vector<unsigned char> bytes(PxbSize);
    bytes[0] = picture.border;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) bytes[PixelOffset(x, y)] = picture.pixels[x][y];
    for (int i = 0; i < 3; i++) bytes[FLIcolsOffset + i] = picture.fliCol[i];
    return bytes;
}

FileStatus DecodePxb(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    if (bytes.size() < PxbSize) return FileTooShort;
    picture.border = bytes[0] & 15;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) picture.pixels[x][y] = bytes[PixelOffset(x, y)] & 15;
    for (int i = 0; i < 3; i++) picture.fliCol[i] = bytes[FLIcolsOffset + i] & 15;
    const bool tagged =
        bytes.size() >= PxbSize + sizeof MulticolourTag + 2 &&
        std::equal(MulticolourTag, MulticolourTag + sizeof MulticolourTag, bytes.begin() + PxbSize);
    if (tagged && bytes[PxbSize + sizeof MulticolourTag] == 1) {
        picture.mode = PictureMode::Multicolour;
        picture.background = bytes[PxbSize + sizeof MulticolourTag + 1] & 15;
    }
    return FileOk;
}
