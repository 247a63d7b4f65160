// Hostile names and files: a name is a byte string whatever it holds, a FIFO or a huge file is refused
// before anything waits or fills memory, a write never replaces what it may not, and the configuration
// file stays as it is from one start to the next.
#include "FileFixtures.h"
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "files/ConfigText.h"
#include "files/FileBytes.h"
#include "files/ImageFile.h"
#include "files/PaletteFile.h"
#include "files/PrgFile.h"
#include "files/PxbFile.h"
#include "files/RecoveryFile.h"
#include "picture/Picture.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;

class Hostile : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(64, 64);
        CreateBitmaps();
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++)
                BmpPixel(x, y) = static_cast<unsigned char>((x / 8 + y) % 16);
    }
    void TearDown() override {
        ReplaceExisting = true;
        SyncFile = fsync;
    }
    TempDir dir;
    KeptPictureState kept;
};

// Each reader as one call with the status it gives.
struct ReaderKind {
    const char *name;
    FileStatus (*read)(const char *path);
    long largest; // the largest file it takes
};

FileStatus ReadAsPxb(const char *path) {
    auto picture = std::make_unique<FilePicture>();
    return ReadFormatFile("pxb", path, *picture);
}
FileStatus ReadAsPrg(const char *path) {
    auto picture = std::make_unique<FilePicture>();
    return ReadFormatFile("prg", path, *picture);
}
FileStatus ReadAsArt(const char *path) {
    auto picture = std::make_unique<FilePicture>();
    return ReadFormatFile("art", path, *picture);
}
FileStatus ReadAsPalette(const char *path) {
    int colours[16], line = 0;
    return ReadPalette(path, colours, line);
}
template <bool Png> FileStatus ReadAsImage(const char *path) {
    BITMAP *image = nullptr;
    const FileStatus status = ReadImage(path, Png, image);
    if (image) destroy_bitmap(image);
    return status;
}

const ReaderKind Readers[] = {
    {"pxb", ReadAsPxb, LargestDataFile},          {"prg", ReadAsPrg, LargestDataFile},
    {"art", ReadAsArt, LargestDataFile},          {"vpl", ReadAsPalette, LargestDataFile},
    {"png", ReadAsImage<true>, LargestImageFile}, {"bmp", ReadAsImage<false>, LargestImageFile}};

// Runs the read in a child process and gives its status, or -1 when it has not ended within five seconds.
int StatusWithin5Seconds(FileStatus (*read)(const char *), const std::string &path) {
    const pid_t child = fork();
    if (child == 0) _exit(read(path.c_str()));
    for (int waited = 0; waited < 500; waited++) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

TEST_F(Hostile, NoReaderWaitsForAFifoOrReadsAFileLargerThanItCanUse) {
    for (const ReaderKind &reader : Readers) {
        SCOPED_TRACE(reader.name);
        const std::string fifo = dir / (std::string("pipe.") + reader.name);
        ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
        EXPECT_EQ(FileNotRegular, StatusWithin5Seconds(reader.read, fifo)) << "-1: it waited for a writer";

        const std::string huge = dir / (std::string("huge.") + reader.name); // sparse: no disk is used
        const int fd = open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_EQ(0, ftruncate(fd, reader.largest + 1));
        close(fd);
        EXPECT_EQ(FileTooBig, reader.read(huge.c_str()));
        truncate(huge.c_str(), reader.largest);
        EXPECT_NE(FileTooBig, reader.read(huge.c_str())) << "the largest file is taken";
        fs::remove(fifo);
        fs::remove(huge);
    }
}

TEST_F(Hostile, AFileIsReadIntoOneBufferOfItsSize) {
    const std::string path = dir / "data.bin";
    Bytes written(3 * 65536 + 5);
    for (std::size_t i = 0; i < written.size(); i++) written[i] = static_cast<unsigned char>(i * 7);
    ASSERT_EQ(FileOk, WriteFileSafely(path.c_str(), false, written));
    Bytes read;
    ASSERT_EQ(FileOk, ReadFileBytes(path.c_str(), false, read, LargestImageFile));
    EXPECT_EQ(written, read);
    EXPECT_LE(read.capacity(), written.size() + 1) << "the buffer grew in steps";
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true; ///< a sanitizer reserves more address space than any limit leaves
#else
constexpr bool Sanitized = false; ///< a sanitizer reserves more address space than any limit leaves
#endif

// A sparse BMP file of 24-bit pixels: its header, then zeros to its full size, which take no disk.
void WriteSparseBmp(const std::string &path, int width, int height) {
    const std::uint32_t rowSize = width * 3, size = 54 + rowSize * height;
    Bytes header = {'B', 'M'};
    for (std::uint32_t value :
         {size, 0u, 54u, 40u, std::uint32_t(width), std::uint32_t(height), 0x180001u, 0u})
        for (int shift = 0; shift < 32; shift += 8)
            header.push_back(static_cast<unsigned char>(value >> shift));
    header.resize(54);
    ASSERT_EQ(FileOk, WriteFileSafely(path.c_str(), false, header));
    ASSERT_EQ(0, truncate(path.c_str(), size));
}

// A PNG whose header claims width x height true-colour pixels, with no pixels in its IDAT chunk.
void WriteHugePngHeader(const std::string &path, std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&png](const char *type, const Bytes &data) {
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        for (std::uint32_t value : {std::uint32_t(data.size())})
            for (int shift = 24; shift >= 0; shift -= 8)
                png.push_back(static_cast<unsigned char>(value >> shift));
        png.insert(png.end(), typed.begin(), typed.end());
        const std::uint32_t crc = crc32(0, typed.data(), static_cast<unsigned>(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<unsigned char>(crc >> shift));
    };
    Bytes header;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<unsigned char>(value >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {});
    chunk("IEND", {});
    ASSERT_EQ(FileOk, WriteFileSafely(path.c_str(), false, png));
}

// The address space this process has mapped, in bytes.
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Runs the read in a child process whose address space may grow by spare bytes only; its status, or -2
// when it did not end by itself (an abort).
int StatusWithSpareMemory(FileStatus (*read)(const char *), const std::string &path, rlim_t spare) {
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t limit = AddressSpaceInUse() + spare;
        const struct rlimit space = {limit, limit};
        if (setrlimit(RLIMIT_AS, &space) != 0) _exit(100);
        _exit(read(path.c_str()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Memory that cannot be had, for the file's bytes or its decoded pixels, is a status and never an abort.
TEST_F(Hostile, MemoryThatCannotBeHadIsAStatus) {
    if (Sanitized) GTEST_SKIP() << "a sanitizer's address space does not fit under a limit";
    constexpr rlim_t MB = 1024 * 1024;
    const std::string bmp = dir / "wide.bmp", png = dir / "huge.png";
    WriteSparseBmp(bmp, 8192, 2048); // 48 MB of pixels
    WriteHugePngHeader(png, 8192, 8192);
    const struct {
        const char *name;
        FileStatus (*read)(const char *);
        const std::string &path;
        rlim_t spare;
    } cases[] = {{"a BMP's bytes", ReadAsImage<false>, bmp, 32 * MB},
                 {"a BMP's pixels", ReadAsImage<false>, bmp, 80 * MB},
                 {"a PNG's pixels", ReadAsImage<true>, png, 32 * MB}};
    for (const auto &c : cases)
        EXPECT_EQ(FileNoMemory, StatusWithSpareMemory(c.read, c.path, c.spare)) << c.name;
}

TEST_F(Hostile, APackedFileUnpackingBeyondTheLimitIsRefused) {
    Bytes bytes;
    EXPECT_EQ(FileTooBig, UnpackBytes(PackBytes(Bytes(LargestDataFile + 1, 0)), bytes));
    EXPECT_EQ(FileOk, UnpackBytes(PackBytes(Bytes(LargestDataFile, 7)), bytes));
    EXPECT_EQ(Bytes(LargestDataFile, 7), bytes);
}

// Packed files are the library's own: it reads what the editor packs, the editor reads what it packs, and
// a file stored without packing ("slh.") is read too.
TEST_F(Hostile, PackedFilesAreTheLibrarysOwn) {
    const Bytes stream = EditorBytes("pxb");
    const std::string ours = dir / "ours.pxb", theirs = dir / "theirs.pxb";
    ASSERT_EQ(FileOk, SaveEditorPicture("pxb", ours.c_str()));
    PACKFILE *file = pack_fopen(ours.c_str(), "rp");
    ASSERT_NE(nullptr, file);
    Bytes read(stream.size() + 10);
    EXPECT_EQ(static_cast<long>(stream.size()),
              pack_fread(read.data(), static_cast<long>(read.size()), file));
    pack_fclose(file);
    read.resize(stream.size());
    EXPECT_EQ(stream, read);

    file = pack_fopen(theirs.c_str(), "wp");
    pack_fwrite(stream.data(), static_cast<long>(stream.size()), file);
    pack_fclose(file);
    EXPECT_EQ(FileOk, ReadFileBytes(theirs.c_str(), true, read));
    EXPECT_EQ(stream, read);

    Bytes stored = {'s', 'l', 'h', '.', 1, 2, 3};
    EXPECT_EQ(FileOk, UnpackBytes(stored, read));
    EXPECT_EQ(Bytes({1, 2, 3}), read);
}

// A writer of the editor's picture in one format.
template <std::size_t N> struct Name {
    constexpr Name(const char (&text)[N]) { std::copy_n(text, N, chars); }
    char chars[N];
};
template <Name format> FileStatus SaveWith(const char *path) {
    return SaveEditorPicture(format.chars, path);
}

// Every writer and reader finds the file under the very bytes of its name, in a folder named alike.
TEST_F(Hostile, NamesOfAnyCharactersAreWrittenAndReadAsTheirBytes) {
    struct Case {
        const char *name;
        FileStatus (*save)(const char *path);
        FileStatus (*read)(const char *path);
    };
    const Case cases[] = {
        {"Straße.pxb", SaveWith<"pxb">, ReadAsPxb},
        {"é.prg", SaveWith<"prg">, ReadAsPrg},
        {"图.art", SaveWith<"art">, ReadAsArt},
        {"🎨.png", SavePNGfile, ReadAsImage<true>},
    };
    const std::string folder = dir / "Ordner-ß-图-🎨";
    fs::create_directory(folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        ASSERT_EQ(FileOk, c.save(path.c_str()));
        EXPECT_TRUE(FileExists(path.c_str()));
        EXPECT_EQ(FileOk, c.read(path.c_str()));
    }
    std::string palette = "# colours\n";
    for (int i = 0; i < 16; i++) palette += "10 20 30\n";
    WriteContents(folder + "/ß.vpl", Bytes(palette.begin(), palette.end()));
    EXPECT_EQ(FileOk, ReadAsPalette((folder + "/ß.vpl").c_str()));
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Straße.pxb", "ß.vpl", "é.prg", "图.art", "🎨.png"}), names);
}

// A write that may not replace a file keeps one that appears while it writes; a link is written through,
// one that leads nowhere is never replaced; a file that cannot be put on disk keeps the old one.
TEST_F(Hostile, WritesReplaceOnlyWhatTheyMayAndKeepTheOldFileOnFailure) {
    const std::string target = dir / "target", elsewhere = dir / "elsewhere";
    const Bytes old = {'o', 'l', 'd'}, fresh = {'n', 'e', 'w'};
    enum Setup { Nothing, OldFile, AppearsWhileWriting, LinkToFile, DanglingLink, LinkLoop };
    struct Case {
        const char *name;
        Setup setup;
        bool replace;
        bool syncFails;
        FileStatus status;
        Bytes targetAfter; // what reading the target gives afterwards (through a link)
    };
    const Case cases[] = {
        {"new name, no replacing", Nothing, false, false, FileOk, fresh},
        {"existing file, no replacing", OldFile, false, false, FileNameTaken, old},
        {"file made while writing, no replacing", AppearsWhileWriting, false, false, FileNameTaken, old},
        {"file made while writing, replacing", AppearsWhileWriting, true, false, FileOk, fresh},
        {"link to a file, replacing", LinkToFile, true, false, FileOk, fresh},
        {"link to a file, no replacing", LinkToFile, false, false, FileNameTaken, old},
        {"dangling link, no replacing", DanglingLink, false, false, FileNameTaken, {}},
        {"dangling link, replacing", DanglingLink, true, false, FileBadLink, {}},
        {"link loop, replacing", LinkLoop, true, false, FileBadLink, {}},
        {"disk sync fails", OldFile, true, true, FileCannotWrite, old},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        fs::remove(elsewhere);
        if (c.setup == OldFile) WriteContents(target, old);
        if (c.setup == LinkToFile) WriteContents(elsewhere, old);
        if (c.setup == LinkToFile || c.setup == DanglingLink) fs::create_symlink(elsewhere, target);
        if (c.setup == LinkLoop) fs::create_symlink(target, target);
        ReplaceExisting = c.replace;
        SyncFile = c.syncFails ? [](int) { return -1; } : fsync;
        const FileStatus status = WriteThroughTemporary(target.c_str(), [&](int fd, const char *) {
            if (c.setup == AppearsWhileWriting) WriteContents(target, old);
            return write(fd, fresh.data(), fresh.size()) == 3;
        });
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.targetAfter, FileContents(target));
        if (c.setup == LinkToFile || c.setup == DanglingLink)
            EXPECT_TRUE(fs::is_symlink(target)) << "the link stays";
        for (const std::string &name : dir.Entries())
            EXPECT_EQ(std::string::npos, name.find(".tmp-")) << "a temporary file was left";
    }
}

// The configuration file keeps its settings and its bytes from one start to the next, whatever its blank
// lines, and gives back a path of any characters as the bytes of its name.
TEST_F(Hostile, TheConfigurationIsTheSameFileAfterEveryStart) {
    const std::string path = dir / "Pixolith.cfg";
    const std::string name = dir / "Straße-图.pxb";
    const std::string start = "[settings]\ngridmode = 2\n[paths]\nvplpath = my.vpl\n";
    WriteContents(path, Bytes(start.begin(), start.end()));
    std::vector<Bytes> afterQuit;
    for (int run = 0; run < 3; run++) {
        SCOPED_TRACE("start " + std::to_string(run + 1));
        CopyPath(SAVEpath, "untitled.pxb");
        GridMode = 0;
        OpenConfigFile(path.c_str());
        ReadConfig();
        EXPECT_EQ(2, GridMode);
        EXPECT_EQ(run == 0 ? "untitled.pxb" : name, SAVEpath);
        CopyPath(SAVEpath, name.c_str()); // the picture saved under that name in the first run
        EXPECT_EQ(FileOk, WriteConfig(path.c_str()));
        afterQuit.push_back(FileContents(path));
    }
    EXPECT_EQ(afterQuit[1], afterQuit[2]);
    const std::string text(afterQuit[2].begin(), afterQuit[2].end());
    const size_t paths = text.find("[paths]");
    EXPECT_LT(text.find("brightness = "), paths) << "a new setting went under [paths]:\n" << text;
}
} // namespace

namespace {
// A configuration of broken UTF-8 and NUL bytes (a fuzzer's find: the library's reading without its
// conversion looped on it for ever) is read at start without a hang, its settings as far as they go.
TEST_F(Hostile, ABrokenConfigurationDoesNotHangTheStart) {
    const std::string path = dir / "Pixolith.cfg";
    WriteContents(path,
                  FileContents(PIXOLITH_SOURCE_DIR "/tests/fuzz/regressions/config/broken-utf8-hang.cfg"));
    ASSERT_GT(FileContents(path).size(), 100u);
    const int status = StatusWithin5Seconds(
        [](const char *config) {
            OpenConfigFile(config);
            ReadConfig();
            return FileOk;
        },
        path);
    EXPECT_EQ(FileOk, status) << "-1: the start hung on the configuration";
}
} // namespace

namespace {
// The configuration file is read and written only as a regular file of a configuration's size: a FIFO
// neither hangs the start nor the end, a huge file is not read; either is left as it is, the settings
// start from their defaults. A write that fails is told, and the file stays as it was.
TEST_F(Hostile, TheConfigurationIsUsedOnlyWhenItIsAFileOfItsSize) {
    const std::string path = dir / "Pixolith.cfg";
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    const auto openAndWrite = [](const char *config) {
        const FileStatus opened = OpenConfigFile(config);
        ReadConfig();
        return opened == FileNotRegular && WriteConfig(config) == FileNotRegular ? FileNotRegular : FileOk;
    };
    EXPECT_EQ(FileNotRegular, StatusWithin5Seconds(openAndWrite, path)) << "-1: it waited for a writer";
    EXPECT_TRUE(fs::is_fifo(path));
    fs::remove(path);

    WriteContents(path, Bytes{'[', 's', 'e', 't', 't', 'i', 'n', 'g', 's', ']', '\n'});
    fs::resize_file(path, LargestConfigFile + 1);
    GridMode = 0;
    EXPECT_EQ(FileTooBig, OpenConfigFile(path.c_str()));
    ReadConfig();
    EXPECT_EQ(1, GridMode) << "the default";
    EXPECT_EQ(FileTooBig, WriteConfig(path.c_str()));
    EXPECT_EQ(static_cast<std::uintmax_t>(LargestConfigFile + 1), fs::file_size(path));
    fs::remove(path);

    const std::string text = "[settings]\ngridmode = 2\n";
    WriteContents(path, Bytes(text.begin(), text.end()));
    ASSERT_EQ(FileOk, OpenConfigFile(path.c_str()));
    SyncFile = [](int) { return -1; }; // the disk is full
    EXPECT_EQ(FileCannotWrite, WriteConfig(path.c_str()));
    SyncFile = fsync;
    EXPECT_EQ(Bytes(text.begin(), text.end()), FileContents(path)) << "the file is not cut";
}

// A link planted under the name of the editor's own files is replaced, its target never written; no write
// replaces a FIFO, also through a link.
TEST_F(Hostile, OwnFilesAreNeverWrittenThroughALinkAndNoWriteReplacesAFifo) {
    const std::string system = dir / "system", fifo = dir / "fifo";
    const Bytes secret = {'s', 'e', 'c', 'r', 'e', 't'};
    WriteContents(system, secret);
    for (const char *name : {"Pixolith.cfg", "Pixolith.recovery"}) {
        SCOPED_TRACE(name);
        const std::string own = dir / name;
        fs::create_symlink(system, own);
        if (own.find(".cfg") != std::string::npos) {
            ASSERT_EQ(FileOk, OpenConfigFile(own.c_str()));
            EXPECT_EQ(FileOk, WriteConfig(own.c_str()));
        } else {
            auto data = std::make_unique<RecoveryData>();
            EXPECT_EQ(FileOk, WriteRecovery(own.c_str(), *data));
        }
        EXPECT_EQ(secret, FileContents(system)) << "written through the link";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(own)));
    }
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    fs::create_symlink(fifo, dir / "to-fifo");
    for (const std::string &target : {fifo, dir / "to-fifo"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(FileNotRegular, WriteFileSafely(target.c_str(), false, secret));
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A path written by hand in plain UTF-8 opens; one an earlier version wrote (each byte a character of its
// own) is still found; the file holds the path as its bytes.
TEST_F(Hostile, ConfiguredPathsAreTheirBytes) {
    const std::string path = dir / "Pixolith.cfg", picture = dir / "Straße.pxb";
    WriteContents(picture, Bytes{1});
    std::string doubled; // each byte written as the UTF-8 of a character of that number
    for (unsigned char byte : picture)
        doubled += byte < 0x80 ? std::string(1, byte)
                               : std::string{char(0xC0 | byte >> 6), char(0x80 | (byte & 63))};
    for (const std::string &written : {picture, doubled}) {
        const std::string text = "[paths]\nsavepath = " + written + "\n";
        WriteContents(path, Bytes(text.begin(), text.end()));
        CopyPath(SAVEpath, "untitled.pxb");
        ASSERT_EQ(FileOk, OpenConfigFile(path.c_str()));
        ReadConfig();
        EXPECT_EQ(picture, SAVEpath);
        ASSERT_EQ(FileOk, WriteConfig(path.c_str()));
        const Bytes after = FileContents(path);
        EXPECT_NE(std::string::npos,
                  std::string(after.begin(), after.end()).find("savepath = " + picture + "\n"));
    }
}
} // namespace
