// Multicolour bitmap files: a load address, then C64 memory with the 8000 bitmap bytes, 1000 screen bytes
// (the colours of bit pairs 01 and 10), 1000 colour-RAM bytes (the colour of 11) and the background colour
// (of 00).
//   Koala (.koa, .kla): load address $6000, the bitmap at $6000, the screen at $7F40, the colour RAM at
//   $8328, the background at $8710: 10003 bytes.
//   Advanced Art Studio (.ocp, .mpic): load address $2000, the bitmap at $2000, the screen at $3F40, the
//   colour RAM at $4338: 10018 bytes. Published descriptions disagree on $4328/$4329: one has the border at
//   $4328 and the background at $4329, another the background as the second of 16 bytes after the screen
//   ($4329), a third the background as byte 9001 ($4328). The background is read from $4329, where most put
//   it, unless the two bytes differ and $4329 holds no colour (above 15) or the file is named .mpic (the
//   name under which files of the third description are written): then from $4328. It is written to both
//   bytes, so that a reader of any description shows it. An .ocp (.mpic) of 9002 to 9009 bytes is the hires
//   Art Studio file one common tool names so, and is read as the hires .art it is.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

/// Where a multicolour format keeps its blocks, as C64 addresses.
struct MulticolourLayout {
    int loadAddress; ///< where the file loads: the address of its third byte
    int end;         ///< the address after the last byte a written file holds
    int bitmap, screen, colourRAM;
    int background;     ///< where the background is read and written
    int backgroundCopy; ///< a second place it is written to, 0 when none
};

extern const MulticolourLayout KoalaLayout; ///< .koa, .kla
extern const MulticolourLayout OcpLayout;   ///< .ocp, .mpic

/// Decodes a file of the layout, whatever its load address: each wide pixel takes the colour of its bit
/// pair, the picture becomes multicolour with the file's background; the border and FLI strip colours are
/// left as they were. FileTooShort when the file ends before its last block; bytes after it are ignored.
FileStatus DecodeMulticolourFile(const std::vector<unsigned char> &bytes, const MulticolourLayout &layout,
                                 FilePicture &picture);
/// The file of the picture in the layout, each cell encoded in multicolour over the picture's B, whatever its
/// mode; padding is zero.
std::vector<unsigned char> MulticolourFileStream(const FilePicture &picture, const MulticolourLayout &layout);
/// A Koala file's bytes, and the file of a picture.
FileStatus DecodeKoala(const std::vector<unsigned char> &bytes, FilePicture &picture);
std::vector<unsigned char> KoalaStream(const FilePicture &picture);
/// An .ocp file's bytes: the hires .art of 9002 to 9009 bytes, else the multicolour layout.
FileStatus DecodeOcp(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// An .mpic file's bytes: as DecodeOcp, but when $4328 and $4329 differ the background is read from $4328.
FileStatus DecodeMpic(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// The .ocp file of a picture.
std::vector<unsigned char> OcpStream(const FilePicture &picture);
