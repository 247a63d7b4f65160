// libFuzzer target: arbitrary bytes as the recovery file. A refused file leaves the data as it was; an
// accepted one holds colours 0..15, a caption and a path that fit the editor's buffers, and one picture
// mode.
#include "files/RecoveryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static RecoveryData recovery; // 64 KB: not on the stack
    PictureState &state = recovery.state;
    state.picture.caption = "untouched";
    state.path.clear();
    if (DecodeRecovery(std::vector<unsigned char>(data, data + size), recovery) != FileOk) {
        if (state.picture.caption != "untouched") std::abort();
        return 0;
    }
    if (state.picture.caption.size() > 99 || state.path.size() > 479) std::abort();
    if (state.picture.mode > PictureMode::Multicolour) std::abort();
    if (state.drawCol1 > 15 || state.drawCol2 > 15 || state.picture.border > 15) std::abort();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (state.picture.pixels[x][y] > 15) std::abort();
    return 0;
}
