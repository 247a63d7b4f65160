// Palette files (.vpl): a comment line, then one line per colour index 0 to 15 holding red, green and blue
// as two hexadecimal digits each, one separator of any kind between them.
#pragma once

#include "files/FileStatus.h"

#include <string>
#include <vector>

/// The value 0..15 of a hexadecimal digit (either case), or -1.
int HexStrToInt(char c);

/// Reads the 16 colours (0xRRGGBB) of a palette text, all or nothing. FileTooShort when fewer than 16
/// entries are found (problemLine: how many were), FileBadDigit when an entry holds something else than a
/// hexadecimal digit where one belongs (problemLine: that entry's line, counted from 1).
FileStatus DecodePalette(const std::vector<unsigned char> &text, int colours[16], int &problemLine);
/// The detail of a refused palette: the line of a bad entry, or how many entries there were; empty otherwise.
std::string PaletteProblemText(FileStatus status, int problemLine);
/// Reads a palette file likewise.
FileStatus ReadPalette(const char *path, int colours[16], int &problemLine);
