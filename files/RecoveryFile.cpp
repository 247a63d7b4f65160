#include "files/RecoveryFile.h"

#include "files/FileBytes.h"
#include "files/PxbFile.h"

#include <cstring>
#include <memory>

namespace {
constexpr char Magic[4] = {'P', 'X', 'R', 'C'};
constexpr unsigned char Version = 1;
constexpr std::size_t FixedTrailer = 4 + 1 + 5 + 1 + 8; ///< magic, version, modes and colours, flag, time
constexpr std::size_t LargestCaption = 99;              ///< the caption buffer holds 100 bytes
constexpr std::size_t LargestPath = 479;                ///< the path buffers hold 480 bytes

void PutLittle(std::vector<unsigned char> &bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; i++) bytes.push_back(static_cast<unsigned char>(value >> 8 * i));
}

std::uint64_t Little(const unsigned char *bytes, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; i--) value = value << 8 | bytes[i];
    return value;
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
    std::string Text(std::size_t size) {
        const std::string text(bytes.begin() + pos, bytes.begin() + pos + size);
        pos += size;
        return text;
    }
};
} // namespace

std::vector<unsigned char> RecoveryStream(const RecoveryData &data) {
    const PictureState &state = data.state;
    std::vector<unsigned char> bytes = PixelStream(state.picture);
    bytes.insert(bytes.end(), Magic, Magic + sizeof Magic);
    bytes.push_back(Version);
    bytes.push_back(state.mode == PictureMode::AFLI);
    bytes.push_back(state.mode == PictureMode::Multicolour);
    bytes.push_back(state.picture.background);
    bytes.push_back(state.drawCol1);
    bytes.push_back(state.drawCol2);
    bytes.push_back(!state.saved);
    PutLittle(bytes, static_cast<std::uint64_t>(data.changedAt), 8);
    bytes.push_back(static_cast<unsigned char>(state.caption.size()));
    bytes.insert(bytes.end(), state.caption.begin(), state.caption.end());
    PutLittle(bytes, state.path.size(), 2);
    bytes.insert(bytes.end(), state.path.begin(), state.path.end());
    return bytes;
}

FileStatus DecodeRecovery(const std::vector<unsigned char> &stream, RecoveryData &data) {
    if (stream.size() < PxbSize + FixedTrailer + 1) return FileTooShort;
    Trailer trailer{stream, PxbSize};
    if (std::memcmp(stream.data() + trailer.pos, Magic, sizeof Magic) != 0) return FileNotRecovery;
    trailer.pos += sizeof Magic;
    if (trailer.Take(1) != Version) return FileNotRecovery;
    auto read = std::make_unique<RecoveryData>(); // 64 KB: not on the stack
    PictureState &state = read->state;
    const bool afli = trailer.Take(1) != 0;
    state.picture.multicolour = trailer.Take(1) != 0;
    if (afli && state.picture.multicolour) return FileNotRecovery; // a picture has one mode
    state.mode = ModeOf(afli, state.picture.multicolour);
    state.picture.background = trailer.Take(1) & 15;
    state.drawCol1 = trailer.Take(1) & 15;
    state.drawCol2 = trailer.Take(1) & 15;
    state.saved = trailer.Take(1) == 0;
    read->changedAt = static_cast<std::int64_t>(trailer.Take(8));
    const std::size_t captionSize = trailer.Take(1);
    if (captionSize > LargestCaption) return FileNotRecovery;
    if (!trailer.Has(captionSize + 2)) return FileTooShort;
    state.caption = trailer.Text(captionSize);
    const std::size_t pathSize = trailer.Take(2);
    if (pathSize > LargestPath) return FileNotRecovery;
    if (!trailer.Has(pathSize)) return FileTooShort;
    state.path = trailer.Text(pathSize);
    const FileStatus picture = DecodePxb(stream, state.picture);
    if (picture != FileOk) return picture;
    data = *read;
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
