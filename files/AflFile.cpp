#include "files/AflFile.h"

#include "files/BitmapFile.h"

namespace {
constexpr BitmapLayout AflLayout = {0x4000, 0x7F40, 0x6000, 0x4000, 0x400, 0}; ///< up to the bitmap's end
} // namespace

FileStatus DecodeAfl(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeBitmapFile(bytes, AflLayout, picture);
}

FileStatus ReadAfl(const char *path, FilePicture &picture) {
    return ReadBitmapFile(path, AflLayout, picture);
}

std::vector<unsigned char> AflBytes() {
    return BitmapFileBytes(AflLayout);
}

FileStatus SaveAfl(const char *path) {
    return SaveBitmapFile(path, AflLayout);
}
