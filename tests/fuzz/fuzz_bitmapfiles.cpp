// libFuzzer target: arbitrary bytes for the four C64 bitmap file decoders (.art, .afl, .dd, .hed), each
// checked against its size rule; only .art gives a border, and only when the file reaches it.
#include "FuzzChecks.h"

#include "files/BitmapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
using Decoder = FileStatus (*)(const std::vector<unsigned char> &bytes, FilePicture &picture);

/// Each decoder with the shortest file it reads and the file size from which on it gives the border (0:
/// never).
constexpr struct {
    Decoder decode;
    std::size_t needed, bordered;
} Formats[] = {{DecodeLayout<ArtLayout>, 9002, 9003},
               {DecodeLayout<AflLayout>, 16194, 0},
               {DecodeLayout<DdLayout>, 9026, 0},
               {DecodeLayout<HedLayout>, 9194, 0}};

// Whether an accepted file picture holds colour indices only, with its border left Untouched unless the file
// gives one (the FLI strip colours are never given).
bool Valid(const FilePicture &picture, bool givesBorder) {
    if (givesBorder) return ColoursValid(picture, false);
    static FilePicture bordered; // 64 KB: not on the stack
    bordered = picture;
    bordered.border = 0;
    return picture.border == Untouched && ColoursValid(bordered, false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    const std::vector<unsigned char> bytes(data, data + size);
    for (const auto &format : Formats) {
        FillUntouched(picture);
        const FileStatus status = format.decode(bytes, picture);
        const FileStatus expected = size < format.needed ? FileTooShort : FileOk;
        const bool givesBorder = format.bordered && size >= format.bordered;
        const bool valid = status == FileOk ? Valid(picture, givesBorder) : AllUntouched(picture);
        if (status != expected || !valid) std::abort();
    }
    return 0;
}
