#include "files/ImageFile.h"

#include "display/EditView.h"
#include "files/FileBytes.h"
#include "shell/Startup.h"

#include <loadpng.h>

#include <cstdint>
#include <cstdlib>

PALETTE BMPalette;

namespace {
// The PNG writer ignores some failures of its last writes: the file must read back at its size.
bool WritePNG(const char *path, BITMAP *bitmap) {
    if (save_png(path, bitmap, BMPalette) != 0) return false;
    BITMAP *back = load_png(path, BMPalette);
    const bool whole = back && back->w == bitmap->w && back->h == bitmap->h;
    if (back) destroy_bitmap(back);
    return whole;
}
} // namespace

bool ImageSizeAccepted(const std::vector<unsigned char> &header, bool png) {
    const auto byte = [&header](size_t i) -> long { return i < header.size() ? header[i] : 0; };
    long width, height;
    if (png) { // the first chunk, IHDR, holds width and height big-endian at 16 and 20
        width = byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
        height = byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23);
    } else if (byte(14) == 12) { // the old 12-byte header: 16-bit sizes at 18 and 20
        width = byte(18) | byte(19) << 8;
        height = byte(20) | byte(21) << 8;
    } else { // 32-bit little-endian sizes at 18 and 22; a negative height is a top-down image
        width = static_cast<std::int32_t>(byte(18) | byte(19) << 8 | byte(20) << 16 | byte(21) << 24);
        height = static_cast<std::int32_t>(byte(22) | byte(23) << 8 | byte(24) << 16 | byte(25) << 24);
    }
    // a BMP's height may be negative (rows top-down), never its width
    return width >= 0 && width <= LargestImageSide && std::labs(height) <= LargestImageSide;
}

FileStatus ReadImage(const char *path, bool png, BITMAP *&image) {
    image = nullptr;
    std::vector<unsigned char> bytes;
    if (ReadFileBytes(path, false, bytes) != FileOk) return FileCannotOpen;
    if (!ImageSizeAccepted(bytes, png)) return FileTooLarge;
    image = png ? load_png(path, BMPalette) : load_bmp(path, BMPalette);
    return image ? FileOk : FileNotDecoded;
}

FileStatus SavePNGfile(const char *path) {
    BITMAP *shown = CRTmode ? CRTpreview : Preview;
    return WriteThroughTemporary(path, [shown](int, const char *temp) { return WritePNG(temp, shown); });
}
