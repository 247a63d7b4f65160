// The recovery file: both pages, with all the editor needs to take them up again after a crash, a kill or a
// quit without saving. Unpacked, so that a write costs less than a save: the current page's native picture
// stream (64004 bytes), then a trailer: "PXRC", its version (2; version 1, which ends after the path, is read
// too), AFLI mode, multicolour mode, B, drawing colours 1 and 2, whether the picture differs from its file,
// the time of its last change (seconds since 1970, 8 bytes little-endian), the caption (a length byte, then
// its bytes) and the path the picture belongs to (2 length bytes little-endian, then its bytes). Version 2
// goes on with the number of the current page (1 or 2) and the spare page: 2 and the whole page (its picture
// stream, then its fields as above without the time), or, as earlier editors wrote a saved one, 1 and its
// path alone.
#pragma once

#include "files/FileStatus.h"
#include "files/PictureState.h"

#include <cstdint>
#include <vector>

/// How the file keeps the spare page.
enum class SpareKept : unsigned char {
    None,     ///< not at all: a file of version 1
    PathOnly, ///< saved, as earlier editors kept it: its path alone, the picture is in its file
    Whole     ///< the whole page, saved or not
};

struct RecoveryData {
    PictureState state;     ///< the current page with its mode, colours, caption and path; saved or not
    std::int64_t changedAt; ///< when it last changed, in seconds since 1970
    int page = 1;           ///< which page is current: 1 or 2
    SpareKept spareKept = SpareKept::None;
    PictureState spare; ///< the spare page (only its path when PathOnly)
};

/// The recovery file's bytes.
std::vector<unsigned char> RecoveryStream(const RecoveryData &data);
/// Decodes the file's bytes, colours taken as their low nybble: FileTooShort when it ends early,
/// FileNotRecovery when the trailer is not one this version reads, a length is beyond its buffer, AFLI and
/// multicolour mode are both on, or the page number or the spare page's kind is none there is.
FileStatus DecodeRecovery(const std::vector<unsigned char> &stream, RecoveryData &data);
/// Reads a recovery file into the data (the editor is not touched).
FileStatus ReadRecovery(const char *path, RecoveryData &data);
/// Writes the data as a recovery file, safely; a link of its name is replaced, never written through.
FileStatus WriteRecovery(const char *path, const RecoveryData &data);
