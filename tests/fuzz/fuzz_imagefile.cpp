// libFuzzer target: arbitrary bytes as a PNG and as a BMP file, decoded alone. The decoders either deliver
// an image within the size limit or nothing.
#include "FuzzChecks.h"

#include "files/ImageFile.h"

#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    StartAllegroOnce();
    const std::vector<unsigned char> bytes(data, data + size);
    for (const bool png : {true, false}) {
        BITMAP *image = nullptr;
        const FileStatus status = DecodeImage(bytes, png, image);
        if ((status == FileOk) != (image != nullptr)) std::abort();
        if (!image) continue;
        if (image->w < 1 || image->h < 1 || image->w > LargestImageSide || image->h > LargestImageSide)
            std::abort();
        destroy_bitmap(image);
    }
    return 0;
}
