// Test fixtures for file readers and writers: a folder of its own, whole files as bytes, and where two
// file pictures differ.
#pragma once

#include "files/FilePicture.h"
#include "files/FileStatus.h"
#include "files/Formats.h"
#include "files/PictureState.h"

#include <memory>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

/// A folder of its own under /tmp, removed with everything in it.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string operator/(const std::string &name) const { return path + "/" + name; }
    /// The names in the folder, sorted.
    std::vector<std::string> Entries() const;
    std::string path;
};

/// Keeps what a load or a save may change (the picture's state, its pixels with the margin, and the undo
/// ring's pointers) and puts it back when it goes.
class KeptPictureState {
  public:
    KeptPictureState();
    ~KeptPictureState();

  private:
    Bytes picture, undo;
    std::unique_ptr<PictureState> state;
};

/// The format of that name, written or not.
const Format &FormatOf(const char *name);
/// The bytes of the editor's picture in the format of that name.
Bytes EditorBytes(const char *formatName);
/// Writes the editor's picture as a file of that format, safely.
FileStatus SaveEditorPicture(const char *formatName, const char *path);
/// Reads a file of that format into the file picture.
FileStatus ReadFormatFile(const char *formatName, const char *path, FilePicture &picture);

/// The whole file, or nothing when it cannot be read.
Bytes FileContents(const std::string &path);
/// Writes the bytes as the whole file.
void WriteContents(const std::string &path, const Bytes &bytes);
/// The first difference between two file pictures, or "" when they are equal.
std::string FirstDifference(const FilePicture &expected, const FilePicture &actual);
