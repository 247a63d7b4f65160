// Whole files as bytes: read in full before anything uses them, written through a temporary file.
#pragma once

#include "files/FileStatus.h"

#include <functional>
#include <vector>

/// Reads the whole file, plainly or (packed) through Allegro's packed-file reader, which needs Allegro
/// started. FileCannotOpen when it is no regular file or cannot be opened or read, FileNotPacked when a
/// packed file was expected and this is none (an empty file is none either).
FileStatus ReadFileBytes(const char *path, bool packed, std::vector<unsigned char> &bytes);

/// Writes the bytes, plainly or in Allegro's packed mode, to a temporary file beside the path (path +
/// ".tmp-" and six characters), and renames it over the path only after every byte was written, a packed
/// file read back alike, and the file flushed to disk and closed without error. The file keeps the
/// permissions of the one it replaces, a new one gets what the umask allows. On any failure the temporary
/// file is removed and an existing file of that name is left as it was: FileCannotOpen when the temporary
/// file cannot be created (no such folder), FilePathTooLong when its name is too long, FileCannotWrite
/// when writing, closing or renaming fails.
FileStatus WriteFileSafely(const char *path, bool packed, const std::vector<unsigned char> &bytes);

/// The same for a writer of its own: it gets the temporary file's open descriptor and name, and returns
/// whether it wrote the whole file.
FileStatus WriteThroughTemporary(const char *path,
                                 const std::function<bool(int fd, const char *temp)> &write);
