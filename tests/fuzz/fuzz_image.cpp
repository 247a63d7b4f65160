// libFuzzer target: arbitrary bytes as a PNG and as a BMP file, imported into the picture. The readers
// either deliver an image or nothing; an image is converted like any other.
#include "FuzzChecks.h"

#include "files/ImageFile.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"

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
        if (DecodeImage(bytes, png, image) != FileOk) continue;
        ConvBackBMP(image);
        destroy_bitmap(image);
    }
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) > 15) std::abort();
    return 0;
}
