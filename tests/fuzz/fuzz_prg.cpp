// libFuzzer target: arbitrary C64 program files for the .prg decoder, checked against the size rule.
#include "FuzzChecks.h"

#include "files/PrgFile.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {
// Bytes the file's layout needs: up to 9999 bytes hires, more AFLI; load address $0801 puts the viewer of an
// executable in front of the data.
std::size_t Needed(const std::uint8_t *data, std::size_t size) {
    if (size < 2) return std::numeric_limits<std::size_t>::max(); // not even a load address
    const bool executable = data[0] == 0x01 && data[1] == 0x08;
    if (size <= 9999) return executable ? 9514 : 9003;
    return executable ? 17133 : 16366;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    FillUntouched(picture);
    const FileStatus status = DecodePrg(std::vector<unsigned char>(data, data + size), picture);
    CheckDecoded(status, size < Needed(data, size) ? FileTooShort : FileOk, size > 9999, picture);
    return 0;
}
