// C64 program files: a load address, then C64 memory. The hires data file holds the bitmap, the colour
// bytes and the border from $2000; the AFLI data file the whole video memory of an AFLI picture from $4000.
// The reader also takes the self-displaying executables (load address $0801), the multicolour one by its
// viewer.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

extern const int PrgStartAdd;     ///< load address of the hires data file ($2000)
extern const int AFLIprgStartAdd; ///< load address of the AFLI data file ($4000)
extern const int BASICstartAdd;   ///< load address of both executables ($0801)
extern const int EXEdataAdd;      ///< C64 address of the hires data block in a hires executable ($0A00)
extern const int AFLIEXEdataAdd;  ///< C64 address of the AFLI data block in an AFLI executable ($0B00)

constexpr int HiresBlockSize = 9001;  ///< bitmap, colour bytes, border
constexpr int AFLIBlockSize = 16364;  ///< $4000..$7FEB
constexpr int LargestHiresPrg = 9999; ///< files up to this size are read as hires, larger ones as AFLI

/// Converts every cell of the editor's picture (AFLI: every slice of it) and appends the 8000 bitmap bytes,
/// cell after cell, pixel row 0 first; the colour bytes stay in ColorMap for AppendScreen.
void AppendBitmap(std::vector<unsigned char> &out, bool afli);
/// Appends the colour bytes of pixel row k of every cell, as the last conversion left them.
void AppendScreen(std::vector<unsigned char> &out, int k);
/// Decodes the pixels of every cell from 8000 bitmap bytes and the colour bytes of pixel row r of every cell
/// at screen + screenStride * r (0 when one set serves all rows): bit 7 of a bitmap byte is the leftmost
/// pixel, 1-bits take the high nybble of the colour byte, 0-bits the low one.
void DecodeCells(const unsigned char *bitmap, const unsigned char *screen, int screenStride,
                 FilePicture &picture);
/// Appends the hires data block of the editor's picture (converting every cell).
void SaveHiresData(std::vector<unsigned char> &out);
/// Appends the AFLI data block of the editor's picture (converting every cell and slice).
void SaveAFLIdata(std::vector<unsigned char> &out);
/// The data file for the current mode: load address, then the hires or AFLI data block.
std::vector<unsigned char> PrgBytes();
/// Writes the data file for the current mode, safely.
FileStatus SavePRG(const char *path);
/// Decodes a program file: a multicolour executable by its viewer, any other by the size rule; colours are
/// taken as their low nybble. FileTooShort when the file is shorter than its layout (and, for an executable,
/// its viewer) needs.
FileStatus DecodePrg(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Reads a .prg file into the file picture (the editor's picture is not touched).
FileStatus LoadPrg(const char *path, FilePicture &picture);
