// BMP and PNG images: read for import, and bitmaps written as PNG.
#pragma once

#include "files/FileStatus.h"

#include <allegro.h>

#include <vector>

extern PALETTE BMPalette; ///< scratch palette handed to the PNG writer

constexpr int LargestImageSide = 8192; ///< larger images are refused before the decoder allocates them

/// Whether the image's header is whole and claims a size the editor decodes: FileTooShort when the header
/// or (for a BMP) its rows of pixels end early, FileTooLarge above LargestImageSide pixels either way,
/// FileNotDecoded for an empty image or a BMP kind that is not decoded (compressed by RLE, JPEG or PNG, or
/// an unknown header); FileOk leaves the rest to the decoder.
FileStatus CheckImageHeader(const std::vector<unsigned char> &bytes, bool png);
/// Decodes a BMP or PNG image held in memory into a 24-bit bitmap (a paletted one by its colours),
/// after CheckImageHeader; FileNoMemory when the memory for its pixels cannot be had. The caller destroys the
/// bitmap.
FileStatus DecodeImage(const std::vector<unsigned char> &bytes, bool png, BITMAP *&image);
/// Reads and decodes a BMP or PNG image file; every failure, memory too, is a status, never an abort.
FileStatus ReadImage(const char *path, bool png, BITMAP *&image);
/// Writes a bitmap as a PNG file, safely.
FileStatus SavePNGImage(const char *path, BITMAP *image);
