// Every picture format the editor reads or writes, one row each: its name, its extensions, the modes it
// holds and its codec, a pair of pure functions between bytes and a file picture. Load Picture, the
// exports, the converter and the file selector's filter all ask this table. A new format is one codec and
// one row.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"

#include <span>
#include <string>
#include <vector>

using Decoder = FileStatus (*)(const std::vector<unsigned char> &bytes, FilePicture &picture);
using Encoder = std::vector<unsigned char> (*)(const FilePicture &picture);

/// The bit of a mode in a format's set of modes.
constexpr unsigned ModeBit(PictureMode mode) {
    return 1u << static_cast<unsigned>(mode);
}
constexpr unsigned AllModes = (1u << NoOfModes) - 1;

struct Format {
    const char *name;       ///< the converter's --format name
    const char *extensions; ///< read by these, ";" between; written with the first
    unsigned modes;         ///< the modes it holds, a ModeBit each
    Decoder decode;         ///< null when it is not read as a picture file (the program is read as a .prg)
    Encoder encode;         ///< null when it is not written from a file picture
    bool packed;            ///< kept packed as Allegro packs files
    bool image;             ///< an image, imported by conversion rather than decoded
    bool preview;           ///< written from the preview image rather than encoded
    const char *help;       ///< what the converter's --help says of it
};

/// Every row, in the order the selector's filter, the messages and --help list them.
std::span<const Format> AllFormats();
/// The extensions of a format, one by one.
std::vector<std::string> Extensions(const Format &format);
/// The first extension of a format, the one it is written with.
std::string WrittenExtension(const Format &format);
/// The first row that lists the extension (lower case, without the dot), or null.
const Format *FormatOfExtension(const std::string &extension);
/// The row of that --format name that can be written, or null.
const Format *FormatNamed(const std::string &name);
/// The format "Export C64bmp" writes in the mode.
const Format &ExportFormat(PictureMode mode);
/// Whether a format is read (decoded or imported) or written (encoded or from the preview).
bool IsRead(const Format &format);
bool IsWritten(const Format &format);
/// The extensions of every format read, each once, in the table's order.
std::vector<std::string> ReadExtensions();
/// Reads a file of the format into the file picture (the editor's picture is not touched).
FileStatus ReadPictureFile(const Format &format, const char *path, FilePicture &picture);
/// Writes the file picture as a file of the format, safely.
FileStatus WritePictureFile(const Format &format, const char *path, const FilePicture &picture);
