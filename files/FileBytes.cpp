#include "files/FileBytes.h"

#include <allegro.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

bool ReplaceExisting = true;
int (*SyncFile)(int fd) = fsync;

namespace {
constexpr long ChunkSize = 65536;                ///< bytes asked for by one read
constexpr unsigned long PackMagic = 0x736C6821;  ///< "slh!": LZSS-compressed bytes follow
constexpr unsigned long StoreMagic = 0x736C682E; ///< "slh.": the bytes follow as they are
constexpr std::size_t MagicSize = 4;

// Opens a file for reading without waiting for a writer (a FIFO would block) and keeps it only when it is
// a regular file no larger than largest bytes; size is its size at the open.
FileStatus OpenRegularFile(const char *path, long largest, int &fd, long &size) {
    fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FileCannotOpen;
    struct stat info;
    FileStatus status = FileOk;
    if (fstat(fd, &info) != 0)
        status = FileCannotOpen;
    else if (!S_ISREG(info.st_mode))
        status = FileNotRegular;
    else if (info.st_size > largest)
        status = FileTooBig;
    if (status != FileOk) close(fd);
    size = info.st_size;
    return status;
}

// Reads to the end into one buffer of the file's size and a byte, which tells a file that grew while it was
// read: only such a file's buffer grows, and it is refused once it is larger than largest bytes. A buffer
// that cannot be had is FileNoMemory.
FileStatus ReadAll(int fd, long size, long largest, std::vector<unsigned char> &bytes) try {
    bytes.resize(static_cast<std::size_t>(size) + 1);
    for (std::size_t done = 0;;) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileCannotOpen;
        if (got == 0) {
            bytes.resize(done);
            return FileOk;
        }
        done += static_cast<std::size_t>(got);
        if (static_cast<long>(done) > largest) return FileTooBig;
        if (done == bytes.size())
            bytes.resize(std::min(done + ChunkSize, static_cast<std::size_t>(largest) + 1));
    }
} catch (const std::bad_alloc &) {
    std::vector<unsigned char>().swap(bytes); // gives the memory back
    return FileNoMemory;
}

FileStatus ReadPlain(const char *path, long largest, std::vector<unsigned char> &bytes) {
    int fd = -1;
    long size = 0;
    FileStatus status = OpenRegularFile(path, largest, fd, size);
    if (status != FileOk) return status;
    status = ReadAll(fd, size, largest, bytes);
    close(fd);
    return status;
}

// Allegro's packed-file functions over bytes in memory: read from a vector, or appended to one.
struct Memory {
    std::vector<unsigned char> *bytes;
    std::size_t pos;
};

Memory &Of(void *userdata) {
    return *static_cast<Memory *>(userdata);
}

int MemoryClose(void *) {
    return 0;
}
int MemoryGetc(void *userdata) {
    Memory &m = Of(userdata);
    return m.pos < m.bytes->size() ? (*m.bytes)[m.pos++] : EOF;
}
int MemoryUngetc(int c, void *userdata) {
    Memory &m = Of(userdata);
    if (m.pos == 0) return EOF;
    m.pos--;
    return c;
}
long MemoryRead(void *to, long n, void *userdata) {
    long done = 0;
    for (int c; done < n && (c = MemoryGetc(userdata)) != EOF; done++)
        static_cast<unsigned char *>(to)[done] = c;
    return done;
}
int MemoryPutc(int c, void *userdata) {
    Of(userdata).bytes->push_back(static_cast<unsigned char>(c));
    return c;
}
long MemoryWrite(const void *from, long n, void *userdata) {
    const auto *bytes = static_cast<const unsigned char *>(from);
    Of(userdata).bytes->insert(Of(userdata).bytes->end(), bytes, bytes + n);
    return n;
}
int MemorySeek(void *userdata, int offset) {
    Memory &m = Of(userdata);
    if (offset < 0 || m.pos + offset > m.bytes->size()) return -1;
    m.pos += offset;
    return 0;
}
int MemoryEof(void *userdata) {
    return Of(userdata).pos >= Of(userdata).bytes->size();
}
int MemoryError(void *) {
    return 0;
}
const PACKFILE_VTABLE MemoryFile = {MemoryClose, MemoryGetc, MemoryUngetc, MemoryRead, MemoryPutc,
                                    MemoryWrite, MemorySeek, MemoryEof,    MemoryError};

unsigned long MagicOf(const std::vector<unsigned char> &packed) {
    unsigned long magic = 0;
    for (std::size_t i = 0; i < MagicSize; i++) magic = magic << 8 | packed[i];
    return magic;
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

// The file a write replaces: the path itself, or for a link the file it leads to; empty when it leads to
// none (dangling, or a loop).
std::string WriteTarget(const char *path) {
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char *real = realpath(path, nullptr);
    const std::string target = real ? real : "";
    std::free(real);
    return target;
}

// Whether the name is free, or a regular file or a link (which is replaced, not followed) has it.
bool RegularOrNone(const char *path) {
    struct stat info;
    return lstat(path, &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
}

// Puts the temporary file in the target's place; without ReplaceExisting only while the name is free, in
// one step, so that a file created since any earlier check is never overwritten.
FileStatus MoveIntoPlace(const std::string &temp, const std::string &target) {
    if (ReplaceExisting) return std::rename(temp.c_str(), target.c_str()) == 0 ? FileOk : FileCannotWrite;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return FileOk;
    if (errno == EINVAL) { // a file system without the flag: a hard link also fails when the name is taken
        if (link(temp.c_str(), target.c_str()) == 0) {
            std::remove(temp.c_str());
            return FileOk;
        }
    }
    return errno == EEXIST ? FileNameTaken : FileCannotWrite;
}
} // namespace

FileStatus ReadFileBytes(const char *path, bool packed, std::vector<unsigned char> &bytes, long largest) {
    bytes.clear();
    if (!packed) return ReadPlain(path, largest, bytes);
    std::vector<unsigned char> file;
    const FileStatus status = ReadPlain(path, largest, file);
    return status == FileOk ? UnpackBytes(file, bytes, largest) : status;
}

std::vector<unsigned char> PackBytes(const std::vector<unsigned char> &bytes) {
    std::vector<unsigned char> packed;
    for (int shift = 24; shift >= 0; shift -= 8)
        packed.push_back(static_cast<unsigned char>(PackMagic >> shift));
    Memory memory{&packed, 0};
    PACKFILE *file = pack_fopen_vtable(&MemoryFile, &memory);
    LZSS_PACK_DATA *state = create_lzss_pack_data();
    std::vector<unsigned char> input = bytes; // the packer takes a buffer it may write to
    lzss_write(file, state, static_cast<int>(input.size()), input.data(), 1);
    free_lzss_pack_data(state);
    pack_fclose(file);
    return packed;
}

FileStatus UnpackBytes(const std::vector<unsigned char> &packed, std::vector<unsigned char> &bytes,
                       long largest) {
    bytes.clear();
    if (packed.size() < MagicSize) return FileNotPacked;
    const unsigned long magic = MagicOf(packed);
    if (magic == StoreMagic) {
        bytes.assign(packed.begin() + MagicSize, packed.end());
        return FileOk;
    }
    if (magic != PackMagic) return FileNotPacked;
    std::vector<unsigned char> input = packed;
    Memory memory{&input, MagicSize};
    PACKFILE *file = pack_fopen_vtable(&MemoryFile, &memory);
    LZSS_UNPACK_DATA *state = create_lzss_unpack_data();
    for (int got = ChunkSize; got == ChunkSize;) {
        const std::size_t old = bytes.size();
        bytes.resize(old + ChunkSize);
        got = lzss_read(file, state, ChunkSize, bytes.data() + old);
        bytes.resize(old + (got > 0 ? got : 0));
        if (static_cast<long>(bytes.size()) > largest) break;
    }
    free_lzss_unpack_data(state);
    pack_fclose(file);
    return static_cast<long>(bytes.size()) > largest ? FileTooBig : FileOk;
}

bool FileExists(const char *path) {
    struct stat info;
    return lstat(path, &info) == 0;
}

FileStatus WriteFileSafely(const char *path, bool packed, const std::vector<unsigned char> &bytes,
                           Link link) {
    const std::vector<unsigned char> &contents = packed ? PackBytes(bytes) : bytes;
    return WriteThroughTemporary(
        path, [&contents](int fd, const char *) { return WritePlain(fd, contents); }, link);
}

FileStatus WriteThroughTemporary(const char *path, const std::function<bool(int fd, const char *temp)> &write,
                                 Link link) {
    if (!ReplaceExisting && FileExists(path)) return FileNameTaken;
    const std::string target = link == Link::Replace ? path : WriteTarget(path);
    if (target.empty()) return FileBadLink;
    if (!RegularOrNone(target.c_str())) return FileNotRegular;
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno == ENAMETOOLONG ? FilePathTooLong : FileCannotCreate;
    // The descriptor stays open until the bytes are on disk, also when a writer writes through the name.
    bool done = fchmod(fd, NewFileMode(target.c_str())) == 0;
    done = done && write(fd, temp.c_str());
    done = done && SyncFile(fd) == 0;
    done = close(fd) == 0 && done;
    const FileStatus status = done ? MoveIntoPlace(temp, target) : FileCannotWrite;
    if (status != FileOk) std::remove(temp.c_str());
    return status;
}
