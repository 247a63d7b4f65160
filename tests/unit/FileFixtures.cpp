#include "FileFixtures.h"

#include "shell/CurrentPicture.h"
#include "picture/Picture.h"
#include "picture/Undo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TempDir::TempDir() {
    char name[] = "/tmp/pixolith-test-XXXXXX";
    path = mkdtemp(name);
}

TempDir::~TempDir() {
    fs::remove_all(path);
}

std::vector<std::string> TempDir::Entries() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

KeptPictureState::KeptPictureState()
    : picture(std::begin(BmpData), std::end(BmpData)), undo{UndoPointer, UndoBase, RedoMax},
      state(std::make_unique<PictureState>()) {
    TakeState(*state, false);
}

KeptPictureState::~KeptPictureState() {
    PutState(*state);
    std::copy(picture.begin(), picture.end(), BmpData);
    UndoPointer = undo[0];
    UndoBase = undo[1];
    RedoMax = undo[2];
}

const Format &FormatOf(const char *name) {
    for (const Format &format : AllFormats())
        if (std::string(format.name) == name) return format;
    std::abort(); // a test names a format there is not
}

Bytes EditorBytes(const char *formatName) {
    static FilePicture picture; // 64 KB: not on the stack
    TakePicture(picture);
    return FormatOf(formatName).encode(picture);
}

FileStatus SaveEditorPicture(const char *formatName, const char *path) {
    static FilePicture picture; // 64 KB: not on the stack
    TakePicture(picture);
    return WritePictureFile(FormatOf(formatName), path, picture);
}

FileStatus ReadFormatFile(const char *formatName, const char *path, FilePicture &picture) {
    return ReadPictureFile(FormatOf(formatName), path, picture);
}

Bytes FileContents(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteContents(const std::string &path, const Bytes &bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string FirstDifference(const FilePicture &expected, const FilePicture &actual) {
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (expected.pixels[x][y] != actual.pixels[x][y])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                       std::to_string(expected.pixels[x][y]) + ", got " + std::to_string(actual.pixels[x][y]);
    if (expected.border != actual.border)
        return "border: expected " + std::to_string(expected.border) + ", got " +
               std::to_string(actual.border);
    for (int i = 0; i < 3; i++)
        if (expected.fliCol[i] != actual.fliCol[i])
            return "FLI strip colour " + std::to_string(i) + ": expected " +
                   std::to_string(expected.fliCol[i]) + ", got " + std::to_string(actual.fliCol[i]);
    if (expected.mode != actual.mode)
        return "mode: expected " + std::to_string(static_cast<int>(expected.mode)) + ", got " +
               std::to_string(static_cast<int>(actual.mode));
    if (expected.background != actual.background)
        return "background: expected " + std::to_string(expected.background) + ", got " +
               std::to_string(actual.background);
    return "";
}
