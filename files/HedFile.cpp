#include "files/HedFile.h"

#include "files/BitmapFile.h"

namespace {
constexpr BitmapLayout HedLayout = {0x2000, 0x4400, 0x2000, 0x4000, 0, 0}; ///< up to $43FF
} // namespace

FileStatus DecodeHed(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeBitmapFile(bytes, HedLayout, picture);
}

FileStatus ReadHed(const char *path, FilePicture &picture) {
    return ReadBitmapFile(path, HedLayout, picture);
}

std::vector<unsigned char> HedBytes() {
    return BitmapFileBytes(HedLayout);
}

FileStatus SaveHed(const char *path) {
    return SaveBitmapFile(path, HedLayout);
}
