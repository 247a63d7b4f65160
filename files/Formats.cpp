#include "files/Formats.h"

#include "files/BitmapFile.h"
#include "files/ExeFile.h"
#include "files/FileBytes.h"
#include "files/MulticolourFile.h"
#include "files/PrgFile.h"
#include "files/PxbFile.h"

#include <algorithm>
#include <sstream>

namespace {
constexpr unsigned Hires = ModeBit(PictureMode::Hires), AFLI = ModeBit(PictureMode::AFLI),
                   Multicolour = ModeBit(PictureMode::Multicolour);

constexpr Format Formats[] = {
    {"pxb", "pxb", AllModes, DecodePxb, PxbStream, true, false, false, "the picture file"},
    {"prg", "prg", Hires | AFLI, DecodePrg, PrgStream, false, false, false,
     "the C64 data file (hires, or AFLI with --afli)"},
    {"exe", "prg", AllModes, DecodePrg, ExeStream, false, false, false,
     "the C64 program that shows the picture with a caption, written as OUTPUT (name it .prg):\n"
     "             hires, AFLI with --afli, multicolour with --multicolour or a multicolour INPUT"},
    {"art", "art;aas;hpi", Hires, DecodeLayout<ArtLayout>, EncodeLayout<ArtLayout>, false, false, false,
     "hires: bitmap at $2000, colour bytes after it (9009 bytes)"},
    {"afl", "afl", AFLI, DecodeLayout<AflLayout>, EncodeLayout<AflLayout>, false, false, false,
     "AFLI: eight colour screens at $4000, then the bitmap (16194 bytes)"},
    {"dd", "dd", Hires, DecodeLayout<DdLayout>, EncodeLayout<DdLayout>, false, false, false,
     "hires: colour bytes at $5C00, then the bitmap (9218 bytes)"},
    {"hed", "hed", Hires, DecodeLayout<HedLayout>, EncodeLayout<HedLayout>, false, false, false,
     "hires: bitmap at $2000, colour bytes at $4000 (9218 bytes)"},
    {"koa", "koa;kla", Multicolour, DecodeKoala, KoalaStream, false, false, false,
     "multicolour Koala: bitmap at $6000, screen, colour RAM, background (10003 bytes)"},
    {"ocp", "ocp", Multicolour, DecodeOcp, OcpStream, false, false, false,
     "multicolour Advanced Art Studio: bitmap at $2000 ... colour RAM at $4338 (10018 bytes)"},
    {"mpic", "mpic", Multicolour, DecodeMpic, nullptr, false, false, false, ""},
    {"png", "png", 0, nullptr, nullptr, false, true, true,
     "the picture at 320 x 200 in the palette's colours, or with --preview the preview with the\n"
     "             PAL television look, as the editor's PNG export writes it"},
    {"bmp", "bmp", 0, nullptr, nullptr, false, true, false, ""},
};
} // namespace

std::vector<std::string> Extensions(const Format &format) {
    std::vector<std::string> extensions;
    std::istringstream list(format.extensions);
    for (std::string extension; std::getline(list, extension, ';');) extensions.push_back(extension);
    return extensions;
}

std::span<const Format> AllFormats() {
    return Formats;
}

std::string WrittenExtension(const Format &format) {
    return Extensions(format).front();
}

const Format *FormatOfExtension(const std::string &extension) {
    for (const Format &format : Formats)
        for (const std::string &listed : Extensions(format))
            if (listed == extension) return &format;
    return nullptr;
}

const Format *FormatNamed(const std::string &name) {
    for (const Format &format : Formats)
        if (name == format.name && IsWritten(format)) return &format;
    return nullptr;
}

const Format &ExportFormat(PictureMode mode) {
    return *FormatNamed(RulesOf(mode).exportFormat);
}

bool IsRead(const Format &format) {
    return format.decode || format.image;
}

bool IsWritten(const Format &format) {
    return format.encode || format.preview;
}

std::vector<std::string> ReadExtensions() {
    std::vector<std::string> read;
    for (const Format &format : Formats)
        if (IsRead(format))
            for (const std::string &extension : Extensions(format))
                if (std::find(read.begin(), read.end(), extension) == read.end()) read.push_back(extension);
    return read;
}

FileStatus ReadPictureFile(const Format &format, const char *path, FilePicture &picture) {
    std::vector<unsigned char> bytes;
    const FileStatus status = ReadFileBytes(path, format.packed, bytes);
    return status == FileOk ? format.decode(bytes, picture) : status;
}

FileStatus WritePictureFile(const Format &format, const char *path, const FilePicture &picture) {
    return WriteFileSafely(path, format.packed, format.encode(picture));
}
