// Hires bitmap files with the colour bytes first (.dd): load address $5C00, the colour bytes at $5C00, the
// bitmap at $6000, padding up to $7FFF: 9218 bytes. Files that end after the bitmap (9026 bytes) are read
// too. The format holds no border colour: it stays as it was.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

/// Decodes the bytes of a file; FileTooShort under 9026 bytes.
FileStatus DecodeDd(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Reads a file into the file picture (the editor's picture is not touched).
FileStatus ReadDd(const char *path, FilePicture &picture);
/// The 9218 bytes of the editor's picture, each cell converted to hires.
std::vector<unsigned char> DdBytes();
/// Writes the editor's picture as such a file, safely.
FileStatus SaveDd(const char *path);
