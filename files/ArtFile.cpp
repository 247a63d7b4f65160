#include "files/ArtFile.h"

#include "files/BitmapFile.h"

namespace {
constexpr BitmapLayout ArtLayout = {0x2000, 0x432F, 0x2000, 0x3F40, 0, 0x4328}; ///< up to $432E
} // namespace

FileStatus DecodeArt(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeBitmapFile(bytes, ArtLayout, picture);
}

FileStatus ReadArt(const char *path, FilePicture &picture) {
    return ReadBitmapFile(path, ArtLayout, picture);
}

std::vector<unsigned char> ArtBytes() {
    return BitmapFileBytes(ArtLayout);
}

FileStatus SaveArt(const char *path) {
    return SaveBitmapFile(path, ArtLayout);
}
