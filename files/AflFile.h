// AFLI files with the eight colour screens first (.afl): load address $4000, screen k at $4000 + $400 k
// holding the colour bytes of pixel row k of every cell, the bitmap at $6000: 16194 bytes. Longer files
// (those that run to $7FFF hold 16385 bytes) are read the same. The format holds no border colour and no
// FLI strip colours: both stay as they were. The FLI strip columns 0..23 are decoded like every other
// column, from the file's bitmap and colour bytes; the editor's AFLI mode shows them in the strip colours.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

/// Decodes the bytes of a file; FileTooShort under 16194 bytes.
FileStatus DecodeAfl(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Reads a file into the file picture (the editor's picture is not touched).
FileStatus ReadAfl(const char *path, FilePicture &picture);
/// The 16194 bytes of the editor's picture, each cell converted slice by slice (the FLI strip in its strip
/// colours) whatever the editor's mode.
std::vector<unsigned char> AflBytes();
/// Writes the editor's picture as such a file, safely.
FileStatus SaveAfl(const char *path);
