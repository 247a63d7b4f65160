// libFuzzer target: arbitrary unpacked streams for the native picture decoder.
#include "FuzzChecks.h"

#include "files/PxbFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    FillUntouched(picture);
    const FileStatus status = DecodePxb(std::vector<unsigned char>(data, data + size), picture);
    CheckDecoded(status, size < PxbSize ? FileTooShort : FileOk, true, picture);
    return 0;
}
