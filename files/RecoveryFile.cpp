#include "files/RecoveryFile.h"

#include "files/FileBytes.h"
#include "files/PxbFile.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {
constexpr char Magic[4] = {'P', 'X', 'R', 'C'};
constexpr unsigned char Version = 2;       ///< version 1 ends after the current page's path
constexpr std::size_t LargestCaption = 99; ///< the caption buffer holds 100 bytes
constexpr std::size_t LargestPath = 479;   ///< the path buffers hold 480 bytes
constexpr std::size_t PageFieldsSize = 6;  ///< modes and colours, the unsaved flag
constexpr std::size_t TimeSize = 8;        ///< the time of the last change

void PutLittle(std::vector<unsigned char> &bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; i++) bytes.push_back(static_cast<unsigned char>(value >> 8 * i));
}

std::uint64_t Little(const unsigned char *bytes, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; i--) value = value << 8 | bytes[i];
    return value;
}

// A text with its length before it, in lengthSize bytes.
void PutText(std::vector<unsigned char> &bytes, const std::string &text, int lengthSize) {
    PutLittle(bytes, text.size(), lengthSize);
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The page's modes, B, drawing colours and whether it is unsaved.
void PutPageFields(std::vector<unsigned char> &bytes, const PictureState &page) {
    bytes.push_back(RulesOf(page.picture.mode).afliFlag);
    bytes.push_back(RulesOf(page.picture.mode).wideFlag);
    bytes.push_back(page.picture.background);
    bytes.push_back(page.drawCol1);
    bytes.push_back(page.drawCol2);
    bytes.push_back(!page.saved);
}

// Reads the trailer byte by byte, knowing whether it ran past the end.
struct Trailer {
    const std::vector<unsigned char> &bytes;
    std::size_t pos;
    bool Has(std::size_t count) const { return pos + count <= bytes.size(); }
    std::uint64_t Take(int size) {
        const std::uint64_t value = Little(bytes.data() + pos, size);
        pos += size;
        return value;
    }
    // A text with its length before it, no longer than largest.
    FileStatus Text(int lengthSize, std::size_t largest, std::string &text) {
        if (!Has(lengthSize)) return FileTooShort;
        const std::size_t size = Take(lengthSize);
        if (size > largest) return FileNotRecovery;
        if (!Has(size)) return FileTooShort;
        text.assign(bytes.begin() + pos, bytes.begin() + pos + size);
        pos += size;
        return FileOk;
    }
    // The page's modes, B, drawing colours and unsaved flag.
    FileStatus PageFields(PictureState &page) {
        if (!Has(PageFieldsSize)) return FileTooShort;
        const bool afli = Take(1) != 0, wide = Take(1) != 0;
        if (afli && wide) return FileNotRecovery; // a picture has one mode
        page.picture.mode = ModeStoredAs(afli, wide);
        page.picture.background = Take(1) & 15;
        page.drawCol1 = Take(1) & 15;
        page.drawCol2 = Take(1) & 15;
        page.saved = Take(1) == 0;
        return FileOk;
    }
    // A page's picture stream, then its fields, its caption and its path.
    FileStatus WholePage(PictureState &page) {
        if (!Has(PxbSize)) return FileTooShort;
        const std::vector<unsigned char> stream(bytes.begin() + pos, bytes.begin() + pos + PxbSize);
        pos += PxbSize;
        DecodePxb(stream, page.picture);
        FileStatus status = PageFields(page);
        if (status == FileOk) status = Text(1, LargestCaption, page.picture.caption);
        if (status == FileOk) status = Text(2, LargestPath, page.path);
        return status;
    }
};

// Reads what version 2 adds: the current page's number and the spare page.
FileStatus DecodeSpare(Trailer &trailer, RecoveryData &data) {
    if (!trailer.Has(2)) return FileTooShort;
    data.page = static_cast<int>(trailer.Take(1));
    data.spareKept = static_cast<SpareKept>(trailer.Take(1));
    if (data.page != 1 && data.page != 2) return FileNotRecovery;
    switch (data.spareKept) {
    case SpareKept::PathOnly:
        return trailer.Text(2, LargestPath, data.spare.path);
    case SpareKept::Whole:
        return trailer.WholePage(data.spare);
    case SpareKept::None:
        break;
    }
    return FileNotRecovery;
}
} // namespace

std::vector<unsigned char> RecoveryStream(const RecoveryData &data) {
    std::vector<unsigned char> bytes = PixelStream(data.state.picture);
    bytes.insert(bytes.end(), Magic, Magic + sizeof Magic);
    bytes.push_back(Version);
    PutPageFields(bytes, data.state);
    PutLittle(bytes, static_cast<std::uint64_t>(data.changedAt), TimeSize);
    PutText(bytes, data.state.picture.caption, 1);
    PutText(bytes, data.state.path, 2);
    bytes.push_back(static_cast<unsigned char>(data.page));
    // the spare page whole, saved or not: its file may change or go, and it keeps the page's mode
    bytes.push_back(static_cast<unsigned char>(SpareKept::Whole));
    const std::vector<unsigned char> spare = PixelStream(data.spare.picture);
    bytes.insert(bytes.end(), spare.begin(), spare.end());
    PutPageFields(bytes, data.spare);
    PutText(bytes, data.spare.picture.caption, 1);
    PutText(bytes, data.spare.path, 2);
    return bytes;
}

FileStatus DecodeRecovery(const std::vector<unsigned char> &stream, RecoveryData &data) {
    if (stream.size() < PxbSize + sizeof Magic + 1 + PageFieldsSize + TimeSize + 1) return FileTooShort;
    Trailer trailer{stream, PxbSize};
    if (std::memcmp(stream.data() + trailer.pos, Magic, sizeof Magic) != 0) return FileNotRecovery;
    trailer.pos += sizeof Magic;
    const std::uint64_t version = trailer.Take(1);
    if (version != 1 && version != Version) return FileNotRecovery;
    auto read = std::make_unique<RecoveryData>(); // 128 KB: not on the stack
    PictureState &state = read->state;
    FileStatus status = trailer.PageFields(state);
    if (status != FileOk) return status;
    read->changedAt = static_cast<std::int64_t>(trailer.Take(TimeSize));
    status = trailer.Text(1, LargestCaption, state.picture.caption);
    if (status == FileOk) status = trailer.Text(2, LargestPath, state.path);
    if (status == FileOk && version == Version) status = DecodeSpare(trailer, *read);
    if (status != FileOk) return status;
    DecodePxb(stream, state.picture);
    data = std::move(*read);
    return FileOk;
}

FileStatus ReadRecovery(const char *path, RecoveryData &data) {
    std::vector<unsigned char> stream;
    const FileStatus status = ReadFileBytes(path, false, stream);
    return status == FileOk ? DecodeRecovery(stream, data) : status;
}

FileStatus WriteRecovery(const char *path, const RecoveryData &data) {
    return WriteFileSafely(path, false, RecoveryStream(data), Link::Replace);
}
