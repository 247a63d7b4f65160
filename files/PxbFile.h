// The native picture file (.pxb): an Allegro packed file of 64004 bytes once unpacked: the border colour,
// 320 columns of 200 colour indices, and the three FLI strip colours; a multicolour picture adds a trailer
// that earlier readers ignore: "PXMC", 1, B.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <vector>

constexpr int PxbSize = 64004; ///< bytes of the unpacked stream

/// The unpacked stream of a file picture, with the multicolour trailer when it is one.
std::vector<unsigned char> PxbStream(const FilePicture &picture);
/// The 64004 bytes of a file picture's border, pixels and FLI strip colours alone.
std::vector<unsigned char> PixelStream(const FilePicture &picture);
/// Decodes an unpacked stream; every colour is taken as its low nybble; a multicolour trailer makes the
/// picture multicolour with its B. FileTooShort under 64004 bytes.
FileStatus DecodePxb(const std::vector<unsigned char> &bytes, FilePicture &picture);
