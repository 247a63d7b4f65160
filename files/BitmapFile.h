// C64 bitmap files without a viewer: a load address, then C64 memory holding the 8000 bitmap bytes and the
// colour bytes (one set for the whole cell in hires, one per pixel row in AFLI) at fixed addresses, with
// padding between. The formats differ only in where these blocks sit; this is what they share.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

/// Where a format keeps its blocks, as C64 addresses.
struct BitmapLayout {
    int loadAddress;  ///< where the file loads: the address of its third byte
    int end;          ///< the address after the last byte a written file holds
    int bitmap;       ///< the 8000 bitmap bytes, cell after cell
    int screen;       ///< the colour bytes of every cell (AFLI: those of pixel row 0)
    int screenStride; ///< AFLI: from the colour bytes of pixel row r to those of row r + 1; 0 in hires
    int border;       ///< the border colour, 0 when the format has none
};

/// Decodes a file of the layout, whatever its load address; colours are taken as their low nybble. The
/// border is read when the file reaches it and left as it was otherwise; the FLI strip colours are left as
/// they were. FileTooShort when the file ends before the bitmap or the colour bytes do; bytes after them
/// are ignored.
FileStatus DecodeBitmapFile(const std::vector<unsigned char> &bytes, const BitmapLayout &layout,
                            FilePicture &picture);
/// Reads a file of the layout into the file picture (the editor's picture is not touched).
FileStatus ReadBitmapFile(const char *path, const BitmapLayout &layout, FilePicture &picture);
/// The file of the editor's picture in the layout, converted cell by cell (AFLI: slice by slice) whatever
/// the editor's mode; padding is zero.
std::vector<unsigned char> BitmapFileBytes(const BitmapLayout &layout);
/// Writes the file of the editor's picture in the layout, safely.
FileStatus SaveBitmapFile(const char *path, const BitmapLayout &layout);

/// A reader of one format: the file at path into the file picture.
using BitmapReader = FileStatus (*)(const char *path, FilePicture &picture);
/// The reader of the C64 bitmap files with this extension (lower case, without the dot: art, aas, hpi, afl,
/// dd, hed, and the multicolour koa, kla, ocp, mpic), or nullptr for any other extension.
BitmapReader BitmapFileReader(const char *extension);
