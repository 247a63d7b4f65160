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

/// .art (.aas, .hpi read the same): load address $2000, the bitmap at $2000, the colour bytes at $3F40, the
/// border colour at $4328, padding up to $432E: 9009 bytes. Files of 9002 bytes, which end after the colour
/// bytes, are read too and keep the border.
extern const BitmapLayout ArtLayout;
/// .afl, AFLI: load address $4000, screen k at $4000 + $400 k holding the colour bytes of pixel row k of
/// every cell, the bitmap at $6000: 16194 bytes. Longer files (those that run to $7FFF hold 16385 bytes) are
/// read the same. No border colour and no FLI strip colours: both stay as they were. The FLI strip columns
/// 0..23 are decoded like every other column; the editor's AFLI mode shows them in the strip colours.
extern const BitmapLayout AflLayout;
/// .dd: load address $5C00, the colour bytes at $5C00, the bitmap at $6000, padding up to $7FFF: 9218
/// bytes. Files that end after the bitmap (9026 bytes) are read too. No border colour: it stays as it was.
extern const BitmapLayout DdLayout;
/// .hed: load address $2000, the bitmap at $2000, the colour bytes at $4000, padding up to $43FF: 9218
/// bytes. Files that end after the colour bytes (9194 bytes) are read too. No border colour.
extern const BitmapLayout HedLayout;

/// Decodes a file of the layout, whatever its load address; colours are taken as their low nybble, the mode
/// is the layout's. The border is read when the file reaches it and left as it was otherwise; the FLI strip
/// colours are left as they were. FileTooShort when the file ends before the bitmap or the colour bytes do;
/// bytes after them are ignored.
FileStatus DecodeBitmapFile(const std::vector<unsigned char> &bytes, const BitmapLayout &layout,
                            FilePicture &picture);
/// The file of the picture in the layout, encoded cell by cell (AFLI: slice by slice) whatever the
/// picture's mode; padding is zero.
std::vector<unsigned char> BitmapFileStream(const FilePicture &picture, const BitmapLayout &layout);
/// The codec of one layout, as the format table lists it.
template <const BitmapLayout &Layout>
FileStatus DecodeLayout(const std::vector<unsigned char> &bytes, FilePicture &picture) {
    return DecodeBitmapFile(bytes, Layout, picture);
}
template <const BitmapLayout &Layout> std::vector<unsigned char> EncodeLayout(const FilePicture &picture) {
    return BitmapFileStream(picture, Layout);
}
