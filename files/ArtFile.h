// Hires bitmap files with the colour bytes after the bitmap (.art; .aas and .hpi are read the same): load
// address $2000, the bitmap at $2000, the colour bytes at $3F40, the border colour at $4328, padding up to
// $432E: 9009 bytes. Files of 9002 bytes, which end after the colour bytes, are read too and keep the border.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

/// Decodes the bytes of a file; FileTooShort under 9002 bytes.
FileStatus DecodeArt(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Reads a file into the file picture (the editor's picture is not touched).
FileStatus ReadArt(const char *path, FilePicture &picture);
/// The 9009 bytes of the editor's picture, each cell converted to hires.
std::vector<unsigned char> ArtBytes();
/// Writes the editor's picture as such a file, safely.
FileStatus SaveArt(const char *path);
