// BMP and PNG images: read for import, and the preview written as PNG.
#pragma once

#include "files/FileStatus.h"

#include <allegro.h>

extern PALETTE BMPalette; ///< scratch palette of indexed images, handed to the image readers and writer

/// Reads a BMP or PNG image at the screen's colour depth (a paletted one by its colours); null when the
/// file cannot be decoded. The caller destroys the bitmap.
BITMAP *ReadImage(const char *path, bool png);
/// Writes the preview, 320 x 200, as a PNG file, safely: the emulated one when CRTmode is not 0, else the
/// plain one.
FileStatus SavePNGfile(const char *path);
