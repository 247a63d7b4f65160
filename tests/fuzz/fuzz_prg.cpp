// libFuzzer target: arbitrary C64 program files for the .prg decoder, checked against the size rule (the
// multicolour executable against its own size).
#include "FuzzChecks.h"

#include "files/ExeFile.h"
#include "files/PrgFile.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {
// Bytes the file's layout needs: a multicolour executable its size; else up to 9999 bytes hires, more AFLI;
// load address $0801 puts the viewer of an executable in front of the data.
std::size_t Needed(const std::vector<unsigned char> &bytes) {
    const std::size_t size = bytes.size();
    if (size < 2) return std::numeric_limits<std::size_t>::max(); // not even a load address
    if (IsMulticolourExe(bytes)) return MCExeSize;
    const bool executable = bytes[0] == 0x01 && bytes[1] == 0x08;
    if (size <= 9999) return executable ? 9514 : 9003;
    return executable ? 17133 : 16366;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static FilePicture picture; // 64 KB: not on the stack
    FillUntouched(picture);
    const std::vector<unsigned char> bytes(data, data + size);
    const FileStatus status = DecodePrg(bytes, picture);
    const bool afli = size > 9999 && !IsMulticolourExe(bytes); // AFLI files give the FLI strip colours
    CheckDecoded(status, size < Needed(bytes) ? FileTooShort : FileOk, afli, picture);
    return 0;
}
