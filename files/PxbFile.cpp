#include "files/PxbFile.h"

#include "files/FileBytes.h"

namespace {
constexpr int PixelsOffset = 1;                                       ///< the border colour comes first
constexpr int FLIcolsOffset = PixelsOffset + FieldSizeX * FieldSizeY; ///< after 320 columns of 200 pixels

// Offset of pixel (x, y): the stream holds the picture column by column.
int PixelOffset(int x, int y) {
    return PixelsOffset + x * FieldSizeY + y;
}
} // namespace

std::vector<unsigned char> PxbBytes() {
    std::vector<unsigned char> bytes(PxbSize);
    bytes[0] = BorderCol;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) bytes[PixelOffset(x, y)] = BmpPixel(x, y);
    bytes[FLIcolsOffset] = FLIbugCol1;
    bytes[FLIcolsOffset + 1] = FLIbugCol2;
    bytes[FLIcolsOffset + 2] = FLIbugCol3;
    return bytes;
}

FileStatus DecodePxb(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    if (bytes.size() < PxbSize) return FileTooShort;
    picture.border = bytes[0] & 15;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++) picture.pixels[x][y] = bytes[PixelOffset(x, y)] & 15;
    for (int i = 0; i < 3; i++) picture.fliCol[i] = bytes[FLIcolsOffset + i] & 15;
    return FileOk;
}

FileStatus ReadPXB(const char *path, FilePicture &picture) {
    std::vector<unsigned char> bytes;
    const FileStatus status = ReadFileBytes(path, true, bytes);
    return status == FileOk ? DecodePxb(bytes, picture) : status;
}

FileStatus SavePXB(const char *path) {
    return WriteFileSafely(path, true, PxbBytes());
}
