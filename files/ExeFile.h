// The self-displaying C64 executable: a BASIC line, a 6502 viewer, a caption and the picture's data block.
#pragma once

#include "files/FileStatus.h"

#include <vector>

extern const unsigned char bmpExe[434];  ///< the hires viewer, from its load address $0801 on
extern const unsigned char AFLIexe[673]; ///< the AFLI viewer, from its load address $0801 on
extern char ExeCaption[100];             ///< the caption shown below the picture, at most 24 characters

constexpr int HiresExeSize = 9514; ///< bytes of a hires executable
constexpr int AFLIExeSize = 17133; ///< bytes of an AFLI executable

/// Appends the 40-byte caption block made from ExeCaption.
void SaveCaption(std::vector<unsigned char> &out);
/// The executable for the current mode.
std::vector<unsigned char> ExeBytes();
/// Writes the executable for the current mode, safely.
FileStatus SaveEXE(const char *path);
