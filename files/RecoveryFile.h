// The recovery file: the picture being worked on, with all the editor needs to take it up again after a
// crash, a kill or a quit without saving. Unpacked, so that a write costs less than a save: the native
// picture stream (64004 bytes), then a trailer: "PXRC", its version (1), AFLI mode, multicolour mode, B,
// drawing colours 1 and 2,
// whether the picture differs from its file, the time of its last change (seconds since 1970, 8 bytes
// little-endian), the caption (a length byte, then its bytes) and the path the picture belongs to (2 length
// bytes little-endian, then its bytes).
#pragma once

#include "files/FileStatus.h"
#include "files/PictureState.h"

#include <cstdint>
#include <vector>

struct RecoveryData {
    PictureState state;     ///< the picture with its mode, colours, caption and path; saved or not
    std::int64_t changedAt; ///< when it last changed, in seconds since 1970
};

/// The recovery file's bytes.
std::vector<unsigned char> RecoveryStream(const RecoveryData &data);
/// Decodes the file's bytes, colours taken as their low nybble: FileTooShort when it ends early,
/// FileNotRecovery when the trailer is not one this version writes, a length is beyond its buffer, or AFLI
/// and multicolour mode are both on.
FileStatus DecodeRecovery(const std::vector<unsigned char> &stream, RecoveryData &data);
/// Reads a recovery file into the data (the editor is not touched).
FileStatus ReadRecovery(const char *path, RecoveryData &data);
/// Writes the data as a recovery file, safely; a link of its name is replaced, never written through.
FileStatus WriteRecovery(const char *path, const RecoveryData &data);
