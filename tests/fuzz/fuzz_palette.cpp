// libFuzzer target: arbitrary palette texts. A refused text leaves the colours as they were; an accepted
// one gives 24-bit colours.
#include "files/PaletteFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    constexpr int Untouched = -7;
    int colours[16], line = -1;
    for (int &colour : colours) colour = Untouched;
    const FileStatus status = DecodePalette(std::vector<unsigned char>(data, data + size), colours, line);
    for (const int colour : colours) {
        const bool valid = status == FileOk ? colour >= 0 && colour <= 0xFFFFFF : colour == Untouched;
        if (!valid) std::abort();
    }
    if (status == FileTooShort && (line < 0 || line > 15)) std::abort();
    if (status == FileBadDigit && line < 1) std::abort();
    if (status != FileOk && status != FileTooShort && status != FileBadDigit) std::abort();
    return 0;
}
