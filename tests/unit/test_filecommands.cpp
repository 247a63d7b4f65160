// The file commands' rules that need no dialog: extensions, the default caption, and a load that either
// replaces the picture with one undo step or changes nothing.
#include "FileFixtures.h"
#include "Headless.h"

#include "display/KeyPress.h"
#include "display/Layout.h"
#include "files/ExeFile.h"
#include "files/PrgFile.h"
#include "files/PxbFile.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/CurrentPicture.h"
#include "shell/FileCommands.h"
#include "shell/UndoCommands.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using Picture = std::vector<unsigned char>;

Picture Current() {
    return Picture(std::begin(BmpData), std::end(BmpData));
}

TEST(SaveExtension, TheSelectorsPathTakesTheCommandsExtension) {
    struct Case {
        const char *path, *extension, *replaced, *forced;
    };
    const Case cases[] = {
        {"pic.pxb", "prg", "pic.prg", "pic.pxb.prg"},
        {"pic", "pxb", "pic.pxb", "pic.pxb"},
        {"dir.v2/pic", "pxb", "dir.v2/pic.pxb", "dir.v2/pic.pxb"},
        {"pic.PXB", "pxb", "pic.pxb", "pic.PXB.pxb"},
        {"pic.bmp", "pxb", "pic.pxb", "pic.bmp.pxb"},
    };
    for (const Case &c : cases) {
        char path[PathSize];
        std::strcpy(path, c.path);
        EXPECT_TRUE(SetExtension(path, c.extension));
        EXPECT_STREQ(path, c.replaced) << c.path;
        std::strcpy(path, c.path); // what the user typed in the selector
        EXPECT_TRUE(ForceExtension(path, c.extension));
        EXPECT_STREQ(path, c.forced) << c.path;
    }
}

TEST(SaveExtension, APathThatWouldNotFitIsRefusedAndKept) {
    char path[PathSize];
    const std::string longest(PathSize - 4, 'a'); // with ".pxb" one byte more than the buffer holds
    std::strcpy(path, longest.c_str());
    EXPECT_FALSE(SetExtension(path, "pxb"));
    EXPECT_FALSE(ForceExtension(path, "pxb"));
    EXPECT_EQ(path, longest);
    const std::string fits(PathSize - 5, 'a'); // with ".pxb" and the zero it fills the buffer
    std::strcpy(path, fits.c_str());
    EXPECT_TRUE(ForceExtension(path, "pxb"));
    EXPECT_EQ(path, fits + ".pxb");
}

TEST(Caption, AnEmptyCaptionBecomesTheFileNameUpTo24Characters) {
    struct Case {
        const char *caption, *path, *expected;
    };
    const Case cases[] = {
        {"", "some/dir/pic.prg", "pic.prg"},
        {"", "a_very_long_picture_name_indeed.prg", "a_very_long_picture_name"},
        {"KEPT", "pic.prg", "KEPT"},
    };
    char saved[PathSize];
    std::strcpy(saved, SAVEpath);
    for (const Case &c : cases) {
        std::strcpy(ExeCaption, c.caption);
        std::strcpy(SAVEpath, c.path);
        DefaultCaption();
        EXPECT_STREQ(ExeCaption, c.expected);
    }
    std::strcpy(SAVEpath, saved);
    ExeCaption[0] = '\0';
}

class PictureLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless(320, 200);
        char pattern[] = "/tmp/pixolith-load-XXXXXX";
        folder = mkdtemp(pattern);
        SetPictureMode(PictureMode::Hires);
        UndoPointer = UndoBase = RedoMax = 0;
        DrawCol2 = 12;
        InitBmp();
        BorderCol = 11;
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
    std::string File(const char *name, const std::vector<unsigned char> &bytes) {
        const std::string path = folder + "/" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::string folder;
};

TEST_F(PictureLoad, AGoodFileReplacesThePictureWithOneUndoStepAndEmptiesTheCaption) {
    BmpPixel(3, 4) = 6;
    const std::vector<unsigned char> saved = EditorBytes("prg"); // the hires data file of this picture
    const Picture before = Current();
    InitBmp();
    std::strcpy(ExeCaption, "OLD");
    const std::string path = File("pic.prg", saved);
    EXPECT_EQ(LoadPictureFile(path.c_str()), FileOk);
    EXPECT_EQ(Current(), before);
    EXPECT_STREQ(ExeCaption, "");
    EXPECT_EQ(UndoPointer, 1);
}

TEST_F(PictureLoad, AFileThatCannotBeReadChangesNothing) {
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        FileStatus status;
    };
    const Case cases[] = {
        {"empty.prg", {}, FileTooShort},
        {"short.prg", std::vector<unsigned char>(9002, 0), FileTooShort},
        {"plain.pxb", std::vector<unsigned char>(64004, 1), FileNotPacked},
    };
    for (const Case &c : cases) {
        BmpPixel(7, 7) = 9;
        std::strcpy(ExeCaption, "KEEP");
        const Picture before = Current();
        const unsigned char undoBefore = UndoPointer;
        const std::string path = File(c.name, c.bytes);
        EXPECT_EQ(LoadPictureFile(path.c_str()), c.status) << c.name;
        EXPECT_EQ(Current(), before) << c.name;
        EXPECT_EQ(UndoPointer, undoBefore) << c.name;
        EXPECT_STREQ(ExeCaption, "KEEP") << c.name;
        EXPECT_EQ(BorderCol, 11) << c.name;
    }
}

// An extension no reader claims (compared case-sensitively) reads nothing, but counts as a load.
TEST_F(PictureLoad, AnUnclaimedExtensionKeepsThePictureButStoresAStep) {
    BmpPixel(1, 1) = 5;
    const std::vector<unsigned char> pxb(10, 0);
    const std::string path = File("PIC.PXB", pxb);
    std::strcpy(ExeCaption, "OLD");
    const Picture before = Current();
    EXPECT_EQ(LoadPictureFile(path.c_str()), FileOk);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(UndoPointer, 1);
    EXPECT_STREQ(ExeCaption, "");
}
} // namespace

// A load is one undo step that takes the picture's file with it: undo brings back the picture before with
// its path and saved state, so that the next save does not write it over the file loaded; redo brings the
// loaded file back. A state counts as saved again only while no file was written since.
TEST_F(PictureLoad, UndoingALoadBringsBackThePathAndTheSavedState) {
    StartHeadlessLayout(2); // undo and redo redraw the view
    struct Case {
        const char *what;
        bool paintedBeforeTheLoad, writtenSince;
        bool firstSaved, secondSaved; // after undo and after redo
    };
    const Case cases[] = {
        {"A painted, then B loaded", true, false, false, true},
        {"A loaded as it is, then B", false, false, true, true},
        {"a file written after B was loaded", false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitBmp();
        BorderCol = 2;
        const std::string first = folder + "/a.pxb", second = folder + "/b.pxb";
        ASSERT_EQ(SaveEditorPicture("pxb", first.c_str()), FileOk);
        BmpPixel(5, 5) = 6;
        BorderCol = 9;
        ASSERT_EQ(SaveEditorPicture("pxb", second.c_str()), FileOk);
        ASSERT_TRUE(LoadFile(first.c_str()));
        EXPECT_TRUE(PictureSaved());
        if (c.paintedBeforeTheLoad) {
            StoreUndo();
            BmpPixel(7, 7) = 1;
        }
        const Picture firstPixels = Current();
        ASSERT_TRUE(LoadFile(second.c_str()));
        EXPECT_STREQ(SAVEpath, second.c_str());
        EXPECT_TRUE(PictureSaved());
        if (c.writtenSince) MarkWritten();

        Undoer();
        EXPECT_EQ(Current(), firstPixels);
        EXPECT_STREQ(SAVEpath, first.c_str());
        EXPECT_EQ(BorderCol, 2);
        EXPECT_EQ(PictureSaved(), c.firstSaved);

        Redoer();
        EXPECT_EQ(BmpPixel(5, 5), 6);
        EXPECT_STREQ(SAVEpath, second.c_str());
        EXPECT_EQ(BorderCol, 9);
        EXPECT_EQ(PictureSaved(), c.secondSaved);
    }
}

// An image is converted on loading: no file holds the picture, so it counts as unsaved under the image's
// name, and the spare page or the quit question keeps it.
TEST_F(PictureLoad, AnImportedImageIsNotSaved) {
    const std::string image = folder + "/photo.bmp";
    BITMAP *photo = create_bitmap(16, 8);
    clear_to_color(photo, 0x3366CC);
    ASSERT_EQ(save_bmp(image.c_str(), photo, nullptr), 0);
    destroy_bitmap(photo);
    MarkSaved();
    ASSERT_TRUE(LoadFile(image.c_str()));
    EXPECT_STREQ(SAVEpath, image.c_str());
    EXPECT_FALSE(PictureSaved());
}

// Ctrl+S writes the picture over its own native file at once; without Ctrl the key does nothing (s alone
// is the Save Picture button's).
TEST_F(PictureLoad, CtrlSWritesThePicturesOwnFileAtOnce) {
    StartHeadlessLayout(2);
    const std::string own = folder + "/own.pxb";
    ASSERT_EQ(SaveEditorPicture("pxb", own.c_str()), FileOk);
    ASSERT_TRUE(LoadFile(own.c_str()));
    StoreUndo();
    BmpPixel(1, 1) = 5;
    KeyShifts = 0;
    EXPECT_EQ(QuickSave(), D_O_K);
    EXPECT_FALSE(PictureSaved());
    KeyShifts = KB_CTRL_FLAG;
    EXPECT_EQ(QuickSave(), D_REDRAWME | D_WANTFOCUS);
    KeyShifts = 0;
    EXPECT_TRUE(PictureSaved());
    auto read = std::make_unique<FilePicture>();
    ASSERT_EQ(ReadFormatFile("pxb", own.c_str(), *read), FileOk);
    EXPECT_EQ(read->pixels[1][1], 5);
}
