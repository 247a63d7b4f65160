#include "files/ImageFile.h"

#include "display/EditView.h"
#include "files/FileBytes.h"
#include "shell/Startup.h"

#include <loadpng.h>

PALETTE BMPalette;

namespace {
// The PNG writer ignores some failures of its last writes: the file must read back at its size.
bool WritePNG(const char *path, BITMAP *bitmap) {
    if (save_png(path, bitmap, BMPalette) != 0) return false;
    BITMAP *back = load_png(path, BMPalette);
    const bool whole = back && back->w == bitmap->w && back->h == bitmap->h;
    if (back) destroy_bitmap(back);
    return whole;
}
} // namespace

BITMAP *ReadImage(const char *path, bool png) {
    return png ? load_png(path, BMPalette) : load_bmp(path, BMPalette);
}

FileStatus SavePNGfile(const char *path) {
    BITMAP *shown = CRTmode ? CRTpreview : Preview;
    return WriteThroughTemporary(path, [shown](int, const char *temp) { return WritePNG(temp, shown); });
}
