// BMP and PNG images: read for import, and the preview written as PNG.
#pragma once

#include "files/FileStatus.h"

#include <allegro.h>

#include <vector>

extern PALETTE BMPalette; ///< scratch palette of indexed images, handed to the image readers and writer

constexpr int LargestImageSide = 8192; ///< larger images are refused before the decoder allocates them

/// Whether the image's header claims at most LargestImageSide pixels each way (or cannot be read here: the
/// decoder then judges it).
bool ImageSizeAccepted(const std::vector<unsigned char> &header, bool png);
/// Reads a BMP or PNG image at the screen's colour depth (a paletted one by its colours). FileTooLarge for
/// an image too large to decode, FileNotDecoded when it cannot be decoded. The caller destroys the bitmap.
FileStatus ReadImage(const char *path, bool png, BITMAP *&image);
/// Writes the preview, 320 x 200, as a PNG file, safely: the emulated one when CRTmode is not 0, else the
/// plain one.
FileStatus SavePNGfile(const char *path);
