#include "files/DdFile.h"

#include "files/BitmapFile.h"

namespace {
constexpr BitmapLayout DdLayout = {0x5C00, 0x8000, 0x6000, 0x5C00, 0, 0}; ///< up to $7FFF
} // namespace

FileStatus DecodeDd(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeBitmapFile(bytes, DdLayout, picture);
}

FileStatus ReadDd(const char *path, FilePicture &picture) {
    return ReadBitmapFile(path, DdLayout, picture);
}

std::vector<unsigned char> DdBytes() {
    return BitmapFileBytes(DdLayout);
}

FileStatus SaveDd(const char *path) {
    return SaveBitmapFile(path, DdLayout);
}
