// The native picture file (.pxb): an Allegro packed file of 64004 bytes once unpacked: the border colour,
// 320 columns of 200 colour indices, and the three FLI strip colours.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

constexpr int PxbSize = 64004; ///< bytes of the unpacked stream

/// The unpacked stream of the editor's picture.
std::vector<unsigned char> PxbBytes();
/// The unpacked stream of a file picture.
std::vector<unsigned char> PxbStream(const FilePicture &picture);
/// Decodes an unpacked stream; every colour is taken as its low nybble. FileTooShort under 64004 bytes.
FileStatus DecodePxb(const std::vector<unsigned char> &bytes, FilePicture &picture);
/// Reads a .pxb file into the file picture (the editor's picture is not touched).
FileStatus ReadPXB(const char *path, FilePicture &picture);
/// Writes the editor's picture as a .pxb file, safely.
FileStatus SavePXB(const char *path);
