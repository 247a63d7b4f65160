#include "files/FileBytes.h"

#include <allegro.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {
constexpr long ChunkSize = 65536; ///< bytes asked for by one read

// Opens a regular file for plain reading; a missing file, a folder or a device gives null.
std::FILE *OpenRegularFile(const char *path) {
    std::FILE *file = std::fopen(path, "rb");
    struct stat info;
    if (file && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// Appends chunks delivered by read(to, count), which returns how many bytes it gave, until one is short.
template <typename Read> void AppendAll(std::vector<unsigned char> &bytes, Read read) {
    for (long got = ChunkSize; got == ChunkSize;) {
        const std::size_t old = bytes.size();
        bytes.resize(old + ChunkSize);
        got = std::max(0L, static_cast<long>(read(bytes.data() + old, ChunkSize)));
        bytes.resize(old + got);
    }
}

FileStatus ReadPlain(const char *path, std::vector<unsigned char> &bytes) {
    std::FILE *file = OpenRegularFile(path);
    if (!file) return FileCannotOpen;
    AppendAll(bytes, [file](unsigned char *to, long count) { return std::fread(to, 1, count, file); });
    const bool failed = std::ferror(file);
    std::fclose(file);
    return failed ? FileCannotOpen : FileOk;
}

// Allegro refuses a file without the packed-file magic number with EDOM.
FileStatus ReadPacked(const char *path, std::vector<unsigned char> &bytes) {
    std::FILE *file = OpenRegularFile(path);
    if (!file) return FileCannotOpen;
    std::fclose(file);
    *allegro_errno = 0;
    PACKFILE *pack = pack_fopen(path, "rp");
    if (!pack) return *allegro_errno == EDOM ? FileNotPacked : FileCannotOpen;
    AppendAll(bytes, [pack](unsigned char *to, long count) { return pack_fread(to, count, pack); });
    const bool failed = pack_ferror(pack);
    return pack_fclose(pack) != 0 || failed ? FileCannotOpen : FileOk;
}

// Permissions for the file about to be written: those of the file it replaces, else what the umask allows.
mode_t NewFileMode(const char *path) {
    struct stat info;
    if (stat(path, &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WritePlain(int fd, const std::vector<unsigned char> &bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Allegro's close ignores a failure of its last write, so only reading the file back proves it complete.
bool WritePacked(const char *path, const std::vector<unsigned char> &bytes) {
    PACKFILE *pack = pack_fopen(path, "wp");
    if (!pack) return false;
    const long size = static_cast<long>(bytes.size());
    const bool written = pack_fwrite(bytes.data(), size, pack) == size && !pack_ferror(pack);
    if (pack_fclose(pack) != 0 || !written) return false;
    std::vector<unsigned char> back;
    return ReadPacked(path, back) == FileOk && back == bytes;
}
} // namespace

FileStatus ReadFileBytes(const char *path, bool packed, std::vector<unsigned char> &bytes) {
    bytes.clear();
    return packed ? ReadPacked(path, bytes) : ReadPlain(path, bytes);
}

FileStatus WriteFileSafely(const char *path, bool packed, const std::vector<unsigned char> &bytes) {
    return WriteThroughTemporary(path, [&](int fd, const char *temp) {
        return packed ? WritePacked(temp, bytes) : WritePlain(fd, bytes);
    });
}

FileStatus WriteThroughTemporary(const char *path,
                                 const std::function<bool(int fd, const char *temp)> &write) {
    std::string temp = std::string(path) + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno == ENAMETOOLONG ? FilePathTooLong : FileCannotOpen;
    // The descriptor stays open until the bytes are on disk, also when a writer writes through the name.
    bool done = fchmod(fd, NewFileMode(path)) == 0;
    done = done && write(fd, temp.c_str());
    done = done && fsync(fd) == 0;
    done = close(fd) == 0 && done;
    if (done && std::rename(temp.c_str(), path) == 0) return FileOk;
    std::remove(temp.c_str());
    return FileCannotWrite;
}
