// The recovery file: what it holds comes back whole, its bytes sit where the layout says, broken files are
// refused without a change, and the editor writes it only between strokes and removes it once saved.
#include "FileFixtures.h"
#include "Headless.h"

#include "display/Layout.h"
#include "display/Pointer.h"
#include "files/ExeFile.h"
#include "files/FileBytes.h"
#include "files/PxbFile.h"
#include "files/RecoveryFile.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/Dispatcher.h"
#include "shell/CurrentPicture.h"
#include "shell/Pages.h"
#include "shell/Recovery.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {
namespace fs = std::filesystem;

std::unique_ptr<RecoveryData> Sample(unsigned char afli, const std::string &caption,
                                     const std::string &path) {
    auto data = std::make_unique<RecoveryData>();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            data->state.picture.pixels[x][y] = static_cast<unsigned char>((x * 3 + y * 7 + x * y / 5) & 15);
    data->state.picture.border = 9;
    data->state.picture.fliCol[0] = 1, data->state.picture.fliCol[1] = 2, data->state.picture.fliCol[2] = 14;
    data->state.picture.background = 0;
    data->state.picture.mode = afli ? PictureMode::AFLI : PictureMode::Hires;
    data->state.drawCol1 = 5;
    data->state.drawCol2 = 12;
    data->state.saved = false;
    data->changedAt = 1797434400; // 16 Dec 2026
    data->state.picture.caption = caption;
    data->state.path = path;
    data->spare.saved = true; // a cleared spare page, in no file
    return data;
}

TEST(RecoveryFile, WhatItHoldsComesBackWhole) {
    StartHeadless(64, 64);
    TempDir dir;
    struct Case {
        const char *name;
        unsigned char afli, multicolour;
        std::string caption, path;
    };
    const Case cases[] = {
        {"hires, no caption", 0, 0, "", "/home/artist/untitled.pxb"},
        {"AFLI with a caption", 1, 0, "MY LAKE AT NIGHT", "lake.prg"},
        {"multicolour with its B", 0, 1, "", "wide.koa"},
        {"a caption of 24 and a path of 479 bytes", 0, 0, std::string(24, 'c'), "/" + std::string(478, 'p')},
        {"the largest caption, 99 bytes", 0, 0, std::string(99, 'c'), "p"},
        {"a path of any characters", 0, 0, "x", "/tmp/Ordner-ß/图-🎨.pxb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = Sample(c.afli, c.caption, c.path);
        if (c.multicolour) written->state.picture.mode = PictureMode::Multicolour;
        written->state.picture.background = c.multicolour ? 6 : 0;
        const std::string path = dir / "Pixolith.recovery";
        ASSERT_EQ(FileOk, WriteRecovery(path.c_str(), *written));
        auto read = Sample(0, "old", "old");
        read->state.saved = true;
        ASSERT_EQ(FileOk, ReadRecovery(path.c_str(), *read));
        EXPECT_EQ("", FirstDifference(written->state.picture, read->state.picture));
        EXPECT_EQ(c.caption, read->state.picture.caption);
        EXPECT_EQ(c.path, read->state.path);
        EXPECT_TRUE(written->state == read->state) << "every field of the state comes back";
        EXPECT_EQ(1797434400, read->changedAt);
    }
}

// The stream is the native picture stream with the trailer after it.
TEST(RecoveryFile, TheTrailerFollowsThePictureStream) {
    auto data = Sample(0, "AB", "p/q");
    data->state.picture.mode = PictureMode::Multicolour; // with B 7, as a recovered one has it
    data->state.picture.background = 7;
    data->spare.picture.pixels[3][4] = 9;
    data->spare.picture.caption = "C";
    data->spare.path = "s";
    const Bytes stream = RecoveryStream(*data);
    const Bytes picture = PixelStream(data->state.picture), sparePicture = PixelStream(data->spare.picture);
    constexpr size_t currentTrailer = 4 + 1 + 5 + 1 + 8 + 1 + 2 + 2 + 3;
    ASSERT_EQ(static_cast<size_t>(PxbSize + currentTrailer + 1 + 1 + PxbSize + 6 + 1 + 1 + 2 + 1),
              stream.size());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), stream.begin()));
    const Bytes trailer(stream.begin() + PxbSize, stream.begin() + PxbSize + currentTrailer + 2);
    const Bytes expected = {'P',  'X', 'R', 'C', 2, 0, 1,   7,   5, 12, 1,   0x20, 0xAC, 0x22,
                            0x6B, 0,   0,   0,   0, 2, 'A', 'B', 3, 0,  'p', '/',  'q', // the current page
                            1,    2}; // page 1 is current, the spare page follows whole
    EXPECT_EQ(expected, trailer);
    const auto spareStart = stream.begin() + PxbSize + currentTrailer + 2;
    EXPECT_TRUE(std::equal(sparePicture.begin(), sparePicture.end(), spareStart));
    const Bytes spareFields(spareStart + PxbSize, stream.end());
    EXPECT_EQ(spareFields, (Bytes{0, 0, 0, 0, 0, 0, 1, 'C', 1, 0, 's'}))
        << "saved, with its caption and path";
}

// Both pages come back whole, the spare page saved or not, either page current.
TEST(RecoveryFile, BothPagesComeBack) {
    TempDir dir;
    for (const int page : {1, 2})
        for (const bool spareSaved : {false, true}) {
            SCOPED_TRACE("page " + std::to_string(page) + (spareSaved ? ", spare saved" : ", spare unsaved"));
            const auto written = Sample(0, "current", "current.pxb"), spare = Sample(1, "spare", "spare.pxb");
            written->page = page;
            written->spare = spare->state;
            written->spare.saved = spareSaved;
            const std::string path = dir / "Pixolith.recovery";
            ASSERT_EQ(FileOk, WriteRecovery(path.c_str(), *written));
            auto read = Sample(0, "old", "old");
            ASSERT_EQ(FileOk, ReadRecovery(path.c_str(), *read));
            EXPECT_TRUE(written->state == read->state);
            EXPECT_EQ(page, read->page);
            EXPECT_EQ(SpareKept::Whole, read->spareKept);
            EXPECT_TRUE(written->spare == read->spare) << "the spare page comes back whole";
        }
}

// Earlier editors kept a saved spare page by its path alone: such a file is still read.
TEST(RecoveryFile, AnEarlierEditorsSavedSparePageReadsByItsPath) {
    const auto written = Sample(0, "AB", "pq");
    Bytes stream = RecoveryStream(*written);
    const size_t spareKind = PxbSize + 19 + 1 + 2 + 2 + 2 + 1;
    stream.resize(spareKind);
    const Bytes pathOnly = {1, 4, 0, 'a', '.', 'p', 'x'}; // its kind, then "a.px"
    stream.insert(stream.end(), pathOnly.begin(), pathOnly.end());
    auto read = Sample(0, "old", "old");
    ASSERT_EQ(FileOk, DecodeRecovery(stream, *read));
    EXPECT_TRUE(written->state == read->state);
    EXPECT_EQ(SpareKept::PathOnly, read->spareKept);
    EXPECT_EQ("a.px", read->spare.path);
}

// A file of the editor before the spare page: version 1, ending after the path, is one page.
TEST(RecoveryFile, AVersionOneFileReadsAsOnePage) {
    const auto written = Sample(1, "AB", "pq");
    Bytes stream = RecoveryStream(*written);
    const size_t pathEnd = PxbSize + 19 + 1 + 2 + 2 + 2;
    stream.resize(pathEnd);
    stream[PxbSize + 4] = 1;
    auto read = Sample(0, "old", "old");
    read->page = 2;
    ASSERT_EQ(FileOk, DecodeRecovery(stream, *read));
    EXPECT_TRUE(written->state == read->state);
    EXPECT_EQ(1, read->page);
    EXPECT_EQ(SpareKept::None, read->spareKept);
}

TEST(RecoveryFile, BrokenFilesAreRefusedAndChangeNothing) {
    const Bytes good = RecoveryStream(*Sample(0, "AB", "pq"));
    const auto changed = [&good](size_t at, unsigned char value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const auto cut = [&good](size_t size) { return Bytes(good.begin(), good.begin() + size); };
    const size_t trailer = PxbSize, captionLength = trailer + 19, pathLength = captionLength + 3,
                 page = pathLength + 4, spareKind = page + 1;
    Bytes bothModes = changed(trailer + 5, 1);
    bothModes[trailer + 6] = 1;
    struct Case {
        const char *name;
        Bytes stream;
        FileStatus status;
    };
    const Case cases[] = {
        {"empty", {}, FileTooShort},
        {"a picture stream alone", PixelStream(Sample(0, "", "")->state.picture), FileTooShort},
        {"another magic", changed(trailer + 3, 'X'), FileNotRecovery},
        {"a later version", changed(trailer + 4, 3), FileNotRecovery},
        {"a third page", changed(page, 3), FileNotRecovery},
        {"a spare page of no kind there is", changed(spareKind, 3), FileNotRecovery},
        {"cut before the page number", cut(page), FileTooShort},
        {"AFLI and multicolour both on", bothModes, FileNotRecovery},
        {"a caption longer than its buffer", changed(captionLength, 100), FileNotRecovery},
        {"a path longer than its buffer", changed(pathLength + 1, 2), FileNotRecovery},
        {"cut just before the caption's length", cut(captionLength), FileTooShort},
        {"cut in the caption", cut(captionLength + 2), FileTooShort},
        {"cut in the path", cut(pathLength + 3), FileTooShort},
        {"cut in the spare page's path", cut(good.size() - 1), FileTooShort},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Sample(1, "kept", "kept");
        EXPECT_EQ(c.status, DecodeRecovery(c.stream, *data));
        EXPECT_EQ("kept", data->state.picture.caption);
        EXPECT_EQ("kept", data->state.path);
        EXPECT_EQ(PictureMode::AFLI, data->state.picture.mode);
    }
    auto data = Sample(0, "", "");
    EXPECT_EQ(FileOk, DecodeRecovery(good, *data)) << "the good stream itself is read";
}

// The editor writes the file after a change, never while a button is held, and removes it once saved.
class RecoveryKeeping : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(64, 64);
        CopyPath(RecoveryPath, (dir / "Pixolith.recovery").c_str());
        mouse_b = 0;
        MButtBuf = 0;
        MarkSaved();
        KeepRecovery(true);
    }
    void TearDown() override {
        mouse_b = 0;
        MButtBuf = 0;
        RecoveryPath[0] = '\0'; // other tests' commands write no recovery file
    }
    TempDir dir;
    KeptPictureState kept;
};

TEST_F(RecoveryKeeping, WrittenBetweenStrokesAndRemovedOnceSaved) {
    EXPECT_FALSE(fs::exists(RecoveryPath)) << "a saved picture needs no recovery file";
    StoreUndo(); // a stroke began
    BmpPixel(10, 10) = 7;
    MButtBuf = 1; // the last tick saw the button held
    EXPECT_FALSE(KeepRecovery(true));
    EXPECT_FALSE(fs::exists(RecoveryPath)) << "written during a stroke";
    MButtBuf = 0;
    mouse_b = 1; // held again before the next tick
    EXPECT_FALSE(KeepRecovery());
    EXPECT_FALSE(fs::exists(RecoveryPath)) << "written while the button is down";
    mouse_b = 0;
    EXPECT_TRUE(KeepRecovery(true));
    auto data = Sample(0, "", "");
    ASSERT_EQ(FileOk, ReadRecovery(RecoveryPath, *data));
    EXPECT_EQ(7, data->state.picture.pixels[10][10]);
    EXPECT_FALSE(data->state.saved);
    EXPECT_EQ(std::string(SAVEpath), data->state.path);
    EXPECT_FALSE(KeepRecovery(true)) << "nothing changed since the last write";

    StoreUndo();
    BmpPixel(11, 10) = 8;
    EXPECT_FALSE(KeepRecovery()) << "a second write within the second";
    MarkSaved();
    KeepRecovery();
    EXPECT_FALSE(fs::exists(RecoveryPath)) << "kept after a save";
}

// Never written during a stroke, even long after the last write; and the first check after a stroke may
// come before a tick saw the button go up: the write follows as soon as one did, not a second later.
TEST_F(RecoveryKeeping, WrittenSoonAfterAStrokeNeverDuringOne) {
    StoreUndo();
    BmpPixel(20, 20) = 3;
    ASSERT_TRUE(KeepRecovery(true));
    const Bytes first = FileContents(RecoveryPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // the interval is over
    StoreUndo();
    BmpPixel(21, 20) = 4;
    mouse_b = 1; // a stroke under way
    EXPECT_FALSE(KeepRecovery());
    EXPECT_EQ(first, FileContents(RecoveryPath)) << "written during a stroke";
    mouse_b = 0;
    MButtBuf = 1; // released, but no tick has seen it yet
    EXPECT_FALSE(KeepRecovery());
    MButtBuf = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(KeepRecovery()) << "written a tenth of a second after the stroke";
}

// An unsaved picture's file follows every field of its state, not its pixels alone.
TEST_F(RecoveryKeeping, FollowsEveryFieldOfThePicturesState) {
    StoreUndo();
    BmpPixel(30, 30) = 1;
    ASSERT_TRUE(KeepRecovery(true));
    struct Case {
        const char *name;
        void (*change)();
    };
    const Case cases[] = {
        {"border", [] { BorderCol = (BorderCol + 1) & 15; }},
        {"FLI strip colour", [] { FLIbugCol3 = (FLIbugCol3 + 1) & 15; }},
        {"B", [] { BackgroundCol = (BackgroundCol + 1) & 15; }},
        {"mode",
         [] { SetPictureMode((Mode == PictureMode::AFLI) ? PictureMode::Hires : PictureMode::AFLI); }},
        {"drawing colour 1", [] { DrawCol1 = (DrawCol1 + 1) & 15; }},
        {"drawing colour 2", [] { DrawCol2 = (DrawCol2 + 1) & 15; }},
        {"caption", [] { std::strcat(ExeCaption, "X"); }},
        {"path", [] { std::strcat(SAVEpath, "x"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(KeepRecovery(true));
        EXPECT_FALSE(KeepRecovery(true)) << "nothing changed since";
    }
}

TEST_F(RecoveryKeeping, AFailedWriteIsReportedUntilOneSucceeds) {
    EXPECT_FALSE(RecoveryFailing()) << "a saved picture needs no recovery file";
    CopyPath(RecoveryPath, (dir / "gone/Pixolith.recovery").c_str()); // a folder that is no more
    StoreUndo();
    BmpPixel(5, 5) = 2;
    EXPECT_FALSE(KeepRecovery(true));
    EXPECT_TRUE(RecoveryFailing());
    CopyPath(RecoveryPath, (dir / "Pixolith.recovery").c_str());
    EXPECT_TRUE(KeepRecovery(true));
    EXPECT_FALSE(RecoveryFailing());
}

// Another editor running in the folder: it holds the lock of its recovery file.
struct RunningEditor {
    explicit RunningEditor(const std::string &recovery)
        : fd(open((recovery + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666)) {
        flock(fd, LOCK_EX);
    }
    ~RunningEditor() { close(fd); }
    int fd;
};

std::unique_ptr<RecoveryData> Left(std::int64_t changedAt, const std::string &path) {
    auto data = Sample(0, "", path);
    data->changedAt = changedAt;
    return data;
}

class RecoverySlots : public RecoveryKeeping {
  protected:
    void SetUp() override {
        RecoveryKeeping::SetUp();
        CopyPath(savePath, SAVEpath);
        SetRecoveryPath((dir / "Pixolith.cfg").c_str());
    }
    void TearDown() override {
        ReleaseRecovery();
        CopyPath(SAVEpath, savePath);
        RecoveryKeeping::TearDown();
    }
    char savePath[PathSize];
    std::string Slot(int n) { return RecoverySlotPath(n); }
    void Leave(int n, std::int64_t changedAt, const std::string &path) {
        ASSERT_EQ(FileOk, WriteRecovery(Slot(n).c_str(), *Left(changedAt, path)));
    }
};

// Editors in one folder keep a file each: a start offers only the pictures of editors that no longer run,
// newest first, and touches no file of a running one.
TEST_F(RecoverySlots, EachEditorKeepsItsOwnFileAndOnlyDeadOnesAreOffered) {
    EXPECT_EQ(dir / "Pixolith.recovery", Slot(1));
    EXPECT_EQ(dir / "Pixolith-2.recovery", Slot(2));
    Leave(1, 100, "running.pxb");
    Leave(2, 200, "older.pxb");
    Leave(3, 300, "newer.pxb");
    const Bytes running = FileContents(Slot(1));
    RunningEditor other(Slot(1));

    WriteContents(Slot(2) + ".tmp-a1B2c3", Bytes(100, 0)); // a write of an editor gone, interrupted
    WriteContents(Slot(1) + ".tmp-x9Y8z7", Bytes(100, 0)); // the running editor writing
    std::vector<UnreadRecovery> unread;
    std::vector<LeftPicture> left = ClaimRecovery(unread);
    EXPECT_FALSE(fs::exists(Slot(2) + ".tmp-a1B2c3")) << "an interrupted write is cleared away";
    EXPECT_TRUE(fs::exists(Slot(1) + ".tmp-x9Y8z7")) << "a running editor's write is left alone";
    EXPECT_TRUE(unread.empty());
    ASSERT_EQ(2u, left.size());
    EXPECT_EQ("newer.pxb", left[0].data->state.path) << "newest first";
    EXPECT_EQ("older.pxb", left[1].data->state.path);
    EXPECT_EQ(Slot(4), std::string(RecoveryPath)) << "its own file is a free one";

    StoreUndo(); // this editor paints and keeps its picture
    BmpPixel(3, 3) = 9;
    EXPECT_TRUE(KeepRecovery(true));
    LeaveRecovery(left);
    EXPECT_EQ(running, FileContents(Slot(1))) << "a running editor's file is not touched";
    for (int n : {2, 3})
        EXPECT_TRUE(fs::exists(Slot(n))) << "a picture not restored stays for the next start";

    // The next start (this editor having ended) offers the three pictures of editors gone, not the running
    // one.
    ReleaseRecovery();
    left = ClaimRecovery(unread);
    ASSERT_EQ(3u, left.size());
    EXPECT_EQ(SAVEpath, left[0].data->state.path) << "the picture of the editor just ended is the newest";
    EXPECT_EQ(9, left[0].data->state.picture.pixels[3][3]);
    EXPECT_EQ(Slot(4), left[0].path);
    LeaveRecovery(left);
}

// A lock file planted as something else than a regular file: the picture beside it is not claimed, the
// thing is neither followed nor waited for nor changed, and the start names the file and what its lock is.
TEST_F(RecoverySlots, APlantedLockIsNamedAndNeverFollowedOrWaitedFor) {
    const std::string target = dir / "elsewhere.txt";
    const struct {
        const char *name;
        void (*plant)(const std::string &lock, const std::string &target);
        const char *kind; // null: a lock can be held and the picture is offered
    } cases[] = {
        {"a regular file", [](const std::string &lock, const std::string &) { WriteContents(lock, Bytes()); },
         nullptr},
        {"a folder", [](const std::string &lock, const std::string &) { fs::create_directory(lock); },
         "a folder"},
        {"a link to a file",
         [](const std::string &lock, const std::string &to) { fs::create_symlink(to, lock); }, "a link"},
        {"a link to nothing",
         [](const std::string &lock, const std::string &to) { fs::create_symlink(to + ".gone", lock); },
         "a link"},
        {"a FIFO",
         [](const std::string &lock, const std::string &) { ASSERT_EQ(0, mkfifo(lock.c_str(), 0600)); },
         "a FIFO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteContents(target, Bytes(10, 7));
        Leave(1, 100, "left.pxb");
        const Bytes picture = FileContents(Slot(1));
        c.plant(Slot(1) + ".lock", target);

        std::vector<UnreadRecovery> unread;
        std::vector<LeftPicture> left = ClaimRecovery(unread);
        EXPECT_TRUE(unread.empty());
        EXPECT_EQ(c.kind ? 0u : 1u, left.size());
        EXPECT_EQ(Slot(2), std::string(RecoveryPath)) << "its own file is a free one, never the blocked one";
        const std::vector<BlockedRecovery> blocked = BlockedRecoveries();
        ASSERT_EQ(c.kind ? 1u : 0u, blocked.size());
        if (c.kind) {
            EXPECT_EQ(Slot(1), blocked[0].path);
            EXPECT_STREQ(c.kind, blocked[0].lockKind);
        }
        LeaveRecovery(left);
        ReleaseRecovery();
        EXPECT_EQ(picture, FileContents(Slot(1))) << "the picture stays";
        EXPECT_EQ(Bytes(10, 7), FileContents(target)) << "a link's target is not touched";
        EXPECT_FALSE(fs::exists(target + ".gone")) << "a link leading nowhere makes no file";
        fs::remove_all(Slot(1) + ".lock");
        fs::remove(Slot(1));
    }
}

// A restored picture is still unsaved: it stays in its file, which the editor takes as its own, until saved.
TEST_F(RecoverySlots, ARestoredPictureIsOfferedAgainUntilSaved) {
    Leave(2, 200, "lake.pxb");
    std::vector<UnreadRecovery> unread;
    std::vector<LeftPicture> left = ClaimRecovery(unread);
    ASSERT_EQ(1u, left.size());
    ChooseRecovery(left[0]);
    LeaveRecovery(left);
    EXPECT_EQ(Slot(2), std::string(RecoveryPath));
    RestoreRecovery();
    KeepRecovery(true);
    ReleaseRecovery(); // killed, or a quit without saving

    left = ClaimRecovery(unread);
    ASSERT_EQ(1u, left.size()) << "the restored picture is offered again";
    EXPECT_EQ("lake.pxb", left[0].data->state.path);
    ChooseRecovery(left[0]);
    RestoreRecovery();
    MarkSaved();
    KeepRecovery();
    EXPECT_FALSE(fs::exists(Slot(2))) << "saved, the file goes";
}

// A file that cannot be read is set aside as .old; when that fails it stays where it is, and nothing
// removes it.
TEST_F(RecoverySlots, AnUnreadableFileIsSetAsideOrLeft) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "a folder named .old" : "set aside");
        WriteContents(Slot(1), Bytes(100, 1));
        if (blocked) fs::create_directory(Slot(1) + ".old");
        std::vector<UnreadRecovery> unread;
        std::vector<LeftPicture> left = ClaimRecovery(unread);
        EXPECT_TRUE(left.empty());
        ASSERT_EQ(1u, unread.size());
        EXPECT_EQ(FileTooShort, unread[0].status);
        EXPECT_EQ(!blocked, unread[0].setAside);
        EXPECT_EQ(blocked, fs::exists(Slot(1)));
        EXPECT_NE(Slot(1), std::string(RecoveryPath)) << "a file left there is not this editor's own";
        KeepRecovery(true);
        EXPECT_EQ(blocked ? Bytes(100, 1) : Bytes(), FileContents(Slot(1)));
        ReleaseRecovery();
        fs::remove(Slot(1));
        fs::remove_all(Slot(1) + ".old");
    }
}
// In multicolour mode B is part of what the file follows, and a multicolour picture comes back in
// multicolour mode with its B.
TEST_F(RecoverySlots, AMulticolourPictureComesBackWithItsModeAndB) {
    const PictureMode mode = Mode;
    const unsigned char background = BackgroundCol;
    SetPictureMode(PictureMode::Multicolour);
    BackgroundCol = 3;
    StoreUndo();
    BmpPixel(8, 8) = 5;
    std::vector<UnreadRecovery> unread;
    std::vector<LeftPicture> left = ClaimRecovery(unread);
    ASSERT_TRUE(KeepRecovery(true));
    BackgroundCol = 9; // B alone changes
    EXPECT_TRUE(KeepRecovery(true)) << "a new B is written";
    ReleaseRecovery(); // killed

    SetPictureMode(PictureMode::Hires);
    BackgroundCol = 0;
    left = ClaimRecovery(unread);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(9, left[0].data->state.picture.background);
    ChooseRecovery(left[0]);
    RestoreRecovery();
    EXPECT_EQ(PictureMode::Multicolour, Mode) << "restored in multicolour mode";
    EXPECT_EQ(9, BackgroundCol);
    SetPictureMode(mode);
    BackgroundCol = background;
}

// The restore question names the pages that are not saved, by their numbers and files.
TEST(RestoreQuestion, NamesThePagesThatAreNotSaved) {
    struct Case {
        const char *what;
        int page;
        bool currentSaved, spareSaved;
        const char *names;
    };
    const Case cases[] = {
        {"the current page", 1, false, true, "Page 1: rose.prg"},
        {"the spare page alone", 1, true, false, "Page 2 (spare): untitled"},
        {"both, page 2 current", 2, false, false, "Page 2: rose.prg, Page 1 (spare): untitled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto data = Sample(0, "", "/pictures/rose.prg");
        data->page = c.page;
        data->state.saved = c.currentSaved;
        data->spareKept = SpareKept::Whole;
        data->spare.saved = c.spareSaved;
        const auto [since, names] = RestoreQuestion(*data);
        EXPECT_EQ(0u, since.rfind("Not saved since ", 0)) << since;
        EXPECT_EQ(c.names, names);
    }
}

// A saved spare page comes back in its own mode, whatever the editor starts in: whole from the recovery
// file, or from its own file when an earlier editor kept its path alone.
TEST_F(RecoverySlots, ASavedSparePageComesBackInItsOwnMode) {
    const std::string spareFile = dir / "spare.pxb";
    auto spare = Sample(0, "", spareFile);
    ASSERT_EQ(FileOk, WritePictureFile(FormatOf("pxb"), spareFile.c_str(), spare->state.picture));
    for (const bool pathOnly : {false, true}) {
        SCOPED_TRACE(pathOnly ? "kept by its path" : "kept whole");
        auto data = Sample(0, "", "current.pxb");
        data->spare = spare->state;
        data->spare.saved = true;
        Bytes stream = RecoveryStream(*data);
        if (pathOnly) {
            stream.resize(PxbSize + 19 + 1 + 2 + 11 + 1); // up to the spare page's kind
            stream.insert(stream.end(), {1, static_cast<unsigned char>(spareFile.size()), 0});
            stream.insert(stream.end(), spareFile.begin(), spareFile.end());
        }
        WriteContents(Slot(2), stream);
        SetPictureMode(PictureMode::Multicolour);
        ClearSparePage();
        std::vector<UnreadRecovery> unread;
        std::vector<LeftPicture> left = ClaimRecovery(unread);
        ASSERT_EQ(1u, left.size());
        ASSERT_EQ(pathOnly ? SpareKept::PathOnly : SpareKept::Whole, left[0].data->spareKept);
        ChooseRecovery(left[0]);
        RestoreRecovery();
        EXPECT_EQ(PictureMode::Hires, SparePage.picture.mode);
        EXPECT_TRUE(SparePage.saved);
        EXPECT_EQ("", FirstDifference(spare->state.picture, SparePage.picture));
        ReleaseRecovery();
        fs::remove(Slot(2));
    }
    SetPictureMode(PictureMode::Hires);
}
} // namespace
