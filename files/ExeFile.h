// The self-displaying C64 executable: a BASIC line, a 6502 viewer, a caption and the picture's data block.
// Hires: the viewer bmpExe, the caption at $09D8, the hires data block at $0A00. AFLI: AFLIexe, the caption
// at $0AD8, the AFLI data block at $0B00. Multicolour: MCexe (files/viewers/multicolour.a), the caption at
// $09D8, and from $0A00 the bitmap (8000 bytes), the screen ($2940), the colour RAM ($2D28) and B ($3110), as
// a Koala file holds them from $6000, then the border colour ($3111).
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <string>
#include <vector>

extern const unsigned char bmpExe[434];  ///< the hires viewer, from its load address $0801 on
extern const unsigned char AFLIexe[673]; ///< the AFLI viewer, from its load address $0801 on

constexpr int HiresExeSize = 9514; ///< bytes of a hires executable
constexpr int AFLIExeSize = 17133; ///< bytes of an AFLI executable
constexpr int MCExeSize = 10515;   ///< bytes of a multicolour executable

/// Appends the 40-byte caption block of the caption: centred in 24 characters, in capitals, zero-filled.
void AppendCaption(std::vector<unsigned char> &out, const std::string &caption);
/// The executable of the picture, by its mode.
std::vector<unsigned char> ExeStream(const FilePicture &picture);
/// Decodes any program file: a multicolour executable by its viewer, any other by DecodeBySize.
FileStatus DecodePrg(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Whether the bytes begin as a multicolour executable does: load address $0801, then the multicolour viewer.
bool IsMulticolourExe(const std::vector<unsigned char> &bytes);
/// Decodes a multicolour executable: the picture becomes multicolour with its B and border. FileTooShort when
/// it ends before its border colour.
FileStatus DecodeMulticolourExe(const std::vector<unsigned char> &bytes, FilePicture &picture);
