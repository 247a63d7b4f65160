// C64 program files: a load address, then C64 memory. The hires data file holds the bitmap, the colour
// bytes and the border from $2000; the AFLI data file the whole video memory of an AFLI picture from $4000.
// The reader also takes the self-displaying executables (load address $0801), the multicolour one by its
// viewer.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"
#include "picture/Conversion.h"

#include <vector>

extern const int PrgStartAdd;     ///< load address of the hires data file ($2000)
extern const int AFLIprgStartAdd; ///< load address of the AFLI data file ($4000)
extern const int BASICstartAdd;   ///< load address of both executables ($0801)
extern const int EXEdataAdd;      ///< C64 address of the hires data block in a hires executable ($0A00)
extern const int AFLIEXEdataAdd;  ///< C64 address of the AFLI data block in an AFLI executable ($0B00)

constexpr int HiresBlockSize = 9001;  ///< bitmap, colour bytes, border
constexpr int AFLIBlockSize = 16364;  ///< $4000..$7FEB
constexpr int LargestHiresPrg = 9999; ///< files up to this size are read as hires, larger ones as AFLI

/// The C64 bytes of every cell of the picture in hires or (afli) AFLI encoding, whatever its mode.
std::vector<CellBytes> EncodeCells(const FilePicture &picture, bool afli);
/// Appends the 8000 bitmap bytes of the cells, cell after cell, pixel row 0 first.
void AppendBitmap(std::vector<unsigned char> &out, const std::vector<CellBytes> &cells);
/// Appends the colour bytes of pixel row k of every cell.
void AppendScreen(std::vector<unsigned char> &out, const std::vector<CellBytes> &cells, int k);
/// Decodes the pixels of every cell from 8000 bitmap bytes and the colour bytes of pixel row r of every cell
/// at screen + screenStride * r (0 when one set serves all rows): bit 7 of a bitmap byte is the leftmost
/// pixel, 1-bits take the high nybble of the colour byte, 0-bits the low one.
void DecodeCells(const unsigned char *bitmap, const unsigned char *screen, int screenStride,
                 FilePicture &picture);
/// Appends the hires data block of the picture.
void AppendHiresData(std::vector<unsigned char> &out, const FilePicture &picture);
/// Appends the AFLI data block of the picture.
void AppendAFLIdata(std::vector<unsigned char> &out, const FilePicture &picture);
/// The data file of the picture: load address, then the AFLI data block for an AFLI picture, else the hires
/// one.
std::vector<unsigned char> PrgStream(const FilePicture &picture);
/// Decodes a data file or a hires or AFLI executable: the size alone chooses the layout and the mode,
/// whatever the contents; colours are taken as their low nybble. FileTooShort when the file is shorter than
/// its layout (and, for an executable, its viewer) needs.
FileStatus DecodeBySize(const std::vector<unsigned char> &bytes, FilePicture &picture);
