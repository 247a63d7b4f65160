// libFuzzer target: arbitrary bytes as a PNG and as a BMP file, imported into the picture. The readers
// either deliver an image or nothing; an image is converted like any other.
#include "files/ImageFile.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string TempFile(const char *extension) {
    return "/tmp/pixolith-fuzz-" + std::to_string(getpid()) + "." + extension;
}

void Import(const std::uint8_t *data, std::size_t size, const char *extension) {
    const std::string path = TempFile(extension);
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    BITMAP *image = nullptr;
    if (ReadImage(path.c_str(), extension[0] == 'p', image) == FileOk) {
        ConvBackBMP(image);
        destroy_bitmap(image);
    }
    std::remove(path.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(24);
        started = true;
    }
    Import(data, size, "png");
    Import(data, size, "bmp");
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) > 15) std::abort();
    return 0;
}
