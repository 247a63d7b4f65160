// libFuzzer target: arbitrary bytes as a .pxb file: unpacked as the packed-file reader does, then decoded as
// the native picture stream.
#include "FuzzChecks.h"

#include "files/FileBytes.h"
#include "files/PxbFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    FillUntouched(picture);
    std::vector<unsigned char> stream;
    const FileStatus unpacked = UnpackBytes(std::vector<unsigned char>(data, data + size), stream);
    if (unpacked != FileOk) {
        if (unpacked != FileNotPacked && unpacked != FileTooBig) std::abort();
        return 0;
    }
    if (stream.size() > static_cast<std::size_t>(LargestDataFile)) std::abort();
    const FileStatus status = DecodePxb(stream, picture);
    CheckDecoded(status, stream.size() < PxbSize ? FileTooShort : FileOk, true, picture);
    return 0;
}
