// libFuzzer target: arbitrary bytes for the multicolour file decoders (.koa, and .ocp and .mpic, which read
// a file of the hires Art Studio size as the hires .art it is), each checked against its size rule: an
// accepted multicolour file gives colour indices, B included, and leaves the border and strip colours.
#include "FuzzChecks.h"

#include "files/MulticolourFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
constexpr struct {
    FileStatus (*decode)(const std::vector<unsigned char> &bytes, FilePicture &picture);
    std::size_t needed;
} Formats[] = {{DecodeKoala, 10003}, {DecodeOcp, 10018}, {DecodeMpic, 10018}};

bool HiresOcp(std::size_t size) {
    return size >= 9002 && size <= 9009;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    const std::vector<unsigned char> bytes(data, data + size);
    for (const auto &format : Formats) {
        FillUntouched(picture);
        const FileStatus status = format.decode(bytes, picture);
        const bool hires = format.decode != DecodeKoala && HiresOcp(size);
        const FileStatus expected = hires || size >= format.needed ? FileOk : FileTooShort;
        if (status != expected) std::abort();
        if (status != FileOk) {
            if (!AllUntouched(picture)) std::abort();
            continue;
        }
        const bool multicolour = picture.mode == PictureMode::Multicolour && picture.background <= 15;
        if (hires ? picture.mode != PictureMode::Hires : !multicolour || picture.border != Untouched)
            std::abort();
        picture.border = 0;
        if (!ColoursValid(picture, false)) std::abort();
    }
    return 0;
}
