// Hires bitmap files with the bitmap first (.hed): load address $2000, the bitmap at $2000, the colour
// bytes at $4000, padding up to $43FF: 9218 bytes. Files that end after the colour bytes (9194 bytes) are
// read too. The format holds no border colour: it stays as it was.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

/// Decodes the bytes of a file; FileTooShort under 9194 bytes.
FileStatus DecodeHed(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Reads a file into the file picture (the editor's picture is not touched).
FileStatus ReadHed(const char *path, FilePicture &picture);
/// The 9218 bytes of the editor's picture, each cell converted to hires.
std::vector<unsigned char> HedBytes();
/// Writes the editor's picture as such a file, safely.
FileStatus SaveHed(const char *path);
