// Whole files as bytes: read in full before anything uses them, written through a temporary file. A file
// name is a byte string: every open, check and rename of one file uses the bytes as given.
#pragma once

#include "files/FileStatus.h"

#include <functional>
#include <vector>

constexpr long LargestDataFile = 256 * 1024; ///< no C64 file (a C64 has 64 KB), picture or palette is larger
constexpr long LargestImageFile = 8192L * 8192 * 4 + 1024 * 1024; ///< 8192 x 8192 at 32 bits and headers

extern bool ReplaceExisting;    ///< whether a write may replace an existing file of its name
extern int (*SyncFile)(int fd); ///< puts a written file on disk (fsync); a test may put a failing one in

/// Reads the whole file, plainly or (packed) as an Allegro packed file unpacked. FileCannotOpen when it
/// does not exist or cannot be read, FileNotRegular for a folder, a FIFO or a device (never waiting for
/// one), FileTooBig above largest bytes, FileNotPacked when a packed file was expected and this is none,
/// FileNoMemory when no buffer of the file's size can be had. The file is read into one buffer of its size.
FileStatus ReadFileBytes(const char *path, bool packed, std::vector<unsigned char> &bytes,
                         long largest = LargestDataFile);

/// An Allegro packed file's contents: its magic number, then the bytes LZSS-compressed.
std::vector<unsigned char> PackBytes(const std::vector<unsigned char> &bytes);
/// The bytes a packed file holds; FileNotPacked without the magic number, FileTooBig when they unpack to
/// more than largest bytes.
FileStatus UnpackBytes(const std::vector<unsigned char> &packed, std::vector<unsigned char> &bytes,
                       long largest = LargestDataFile);

/// Whether anything, a dangling link too, has that name.
bool FileExists(const char *path);

/// What a write does with a link of the target's name: write the file it leads to (the user's own links),
/// or put the file in the link's place (the editor's own files, which are never written through a link).
enum class Link { WriteThrough, Replace };

/// Writes the bytes, plainly or packed, to a temporary file beside the path (path + ".tmp-" and six
/// characters), and renames it over the path only after every byte was written and the file put on disk
/// and closed without error. A link is written through (the file it points to is replaced) or replaced, as
/// link says. A target that exists and is no regular file (a folder, a FIFO, a device) is refused with
/// FileNotRegular, whatever ReplaceExisting says. The file keeps
/// the permissions of the one it replaces, a new one gets what the umask allows. On any failure the
/// temporary file is removed and an existing file of that name is left as it was: FileCannotCreate when
/// the temporary file cannot be created (no such folder, or one that cannot be written), FilePathTooLong
/// when its name is too long, FileCannotWrite when writing, closing or renaming fails, FileNameTaken when
/// ReplaceExisting is false and the name is taken at the moment of the rename, FileBadLink for a link that
/// leads to no file.
FileStatus WriteFileSafely(const char *path, bool packed, const std::vector<unsigned char> &bytes,
                           Link link = Link::WriteThrough);

/// The same for a writer of its own: it gets the temporary file's open descriptor and name, and returns
/// whether it wrote the whole file.
FileStatus WriteThroughTemporary(const char *path, const std::function<bool(int fd, const char *temp)> &write,
                                 Link link = Link::WriteThrough);
