/*
 * Tests the underlay, an image held under the picture view. It is made from a bitmap or a file,
 * converts as its image does, blends into each view pixel at a stepped opacity and keeps its state
 * when a file fails to read. The fixture keeps the globals the tests change and, after each test,
 * clears the underlay and its path before restoring them. Each test image is drawn from
 * ImageColour, so any pixel read back can be checked against it.
 */
#include "CellColours.h"
#include "FileFixtures.h"
#include "Headless.h"
#include "KeptValue.h"

#include "display/Underlay.h"
#include "files/ImageFile.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/UnderlayCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// The colour of pixel (x, y) of the test images: many colours, none of them near white.
int ImageColour(int x, int y) {
    // Each channel stays below 200, so no image pixel is white, and the white found beyond a
    // smaller image can't be image content; pixel (50, 30), for example, is 0x969650.
    return (x * 7 % 200) << 16 | (y * 5 % 200) << 8 | (x + y) % 160;
}

BITMAP *Image(int w, int h) {
    // At 24 bits each putpixel value is stored as the exact colour that UnderlayColour is later
    // compared with.
    BITMAP *image = create_bitmap_ex(24, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) putpixel(image, x, y, ImageColour(x, y));
    return image;
}

// The picture an image converts into.
std::vector<unsigned char> Converted(BITMAP *image) {
    // InitBmp first gives both conversions of a comparison the same starting picture.
    InitBmp();
    ConvImage(image, AllUnits(), ImportBackground);
    return VisiblePicture();
}

class Underlay : public ::testing::Test, protected KeepsGlobals {
  protected:
    void SetUp() override {
        StartHeadlessLayout(4);
        Keep(ImportMethod, ClashTestMode, Mode, UnderlayOpacity);
        SetPictureMode(PictureMode::Hires);
    }
    void TearDown() override {
        // Neither the underlay nor its path is among the kept globals, so clearing them here keeps
        // one test's underlay out of the next.
        SetUnderlay(nullptr);
        UnderlayPath[0] = '\0';
        RestoreKept();
    }
    KeptPictureState keptPicture;
};
} // namespace

TEST_F(Underlay, ConvertsAsTheImageItWasMadeFrom) {
    struct Case {
        int w, h, method;
    };
    // One size is smaller and one larger than the field, each under both import methods.
    const Case cases[] = {{100, 60, 0}, {400, 260, 0}, {100, 60, 1}, {400, 260, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << ", import method " << c.method);
        ImportMethod = c.method;
        ClashTestMode = ClashMode::Set;
        BITMAP *image = Image(c.w, c.h);
        SetUnderlay(image);
        ASSERT_NE(UnderlayImage, nullptr);
        EXPECT_EQ(UnderlayImage->w, FieldSizeX);
        EXPECT_EQ(UnderlayImage->h, FieldSizeY);
        EXPECT_EQ(bitmap_color_depth(UnderlayImage), 24);
        EXPECT_EQ(UnderlayColour(50, 30), ImageColour(50, 30));
        // The 100 x 60 image ends before (319, 199), so the underlay shows white there; the 400 x
        // 260 image is cut down to the field.
        EXPECT_EQ(UnderlayColour(319, 199), c.w < FieldSizeX ? 0xFFFFFF : ImageColour(319, 199));
        EXPECT_EQ(Converted(image), Converted(UnderlayImage));
        // Reading the underlay after its source is destroyed shows it holds its own pixels.
        destroy_bitmap(image); // the underlay is a copy of its own
        EXPECT_EQ(UnderlayColour(50, 30), ImageColour(50, 30));
    }
    SetUnderlay(nullptr);
    EXPECT_EQ(UnderlayImage, nullptr);
}

TEST(UnderlayBlend, OnePixelAtEachOpacity) {
    struct Case {
        // Opacity counts quarters of the underlay: at 2 each channel of 0xFF00FF over 0x00FF00 is
        // 255 / 2, truncated to 0x7F.
        int pixel, underlay, opacity, expected; // worked out by hand, channel by channel
    };
    const Case cases[] = {
        {0x102030, 0xF0E0D0, 0, 0x102030}, // hidden
        {0x102030, 0xF0E0D0, 1, 0x485058}, // (3 x 0x10 + 0xF0) / 4 = 0x48 ...
        {0x102030, 0xF0E0D0, 2, 0x808080},
        {0x102030, 0xF0E0D0, 3, 0xB8B0A8},
        {0x000000, 0xFFFFFF, 1, 0x3F3F3F}, // 255 / 4 truncated
        {0x000000, 0xFFFFFF, 3, 0xBFBFBF},
        {0xFFFFFF, 0x000000, 1, 0xBFBFBF}, // full channels carry nothing into their neighbours
        {0xFF00FF, 0x00FF00, 2, 0x7F7F7F},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnderlayBlend(c.pixel, c.underlay, c.opacity), c.expected)
            << std::hex << c.pixel << " under " << c.underlay << " at " << std::dec << c.opacity;
}

TEST_F(Underlay, AFileThatCannotBeReadLeavesTheUnderlayAsItWas) {
    TempDir dir;
    const std::string good = dir / "trace.png", broken = dir / "broken.png", text = dir / "notes.txt";
    BITMAP *image = Image(40, 30);
    ASSERT_EQ(FileOk, SavePNGImage(good.c_str(), image));
    destroy_bitmap(image);
    // Bytes that open like a PNG but stop short must give FileTooShort, while plain text gives
    // FileNotDecoded.
    WriteContents(broken, Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    WriteContents(text, Bytes{'h', 'i'});

    ASSERT_EQ(FileOk, ReadUnderlay(good.c_str()));
    EXPECT_STREQ(UnderlayPath, good.c_str());
    EXPECT_EQ(UnderlayColour(10, 20), ImageColour(10, 20));
    // The pointer is kept to show that a failed read doesn't replace the underlay.
    const BITMAP *before = UnderlayImage;
    struct Case {
        std::string path;
        FileStatus status;
    };
    const Case cases[] = {
        {broken, FileTooShort}, {text, FileNotDecoded}, {dir / "missing.bmp", FileCannotOpen}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.status, ReadUnderlay(c.path.c_str())) << c.path;
        EXPECT_EQ(UnderlayImage, before) << c.path;
        EXPECT_STREQ(UnderlayPath, good.c_str()) << c.path;
    }
}

TEST_F(Underlay, AtStartAMissingFileLeavesNoUnderlayAndNoPath) {
    TempDir dir;
    const std::string good = dir / "trace.bmp";
    BITMAP *image = Image(40, 30);
    ASSERT_EQ(0, save_bmp(good.c_str(), image, nullptr));
    destroy_bitmap(image);
    // OpenStartUnderlay reads whatever file UnderlayPath names.
    CopyPath(UnderlayPath, good.c_str());
    OpenStartUnderlay();
    ASSERT_NE(UnderlayImage, nullptr);
    EXPECT_STREQ(UnderlayPath, good.c_str());
    EXPECT_EQ(UnderlayColour(39, 29), ImageColour(39, 29));
    // Column 40 lies past the 40-pixel-wide image, so the underlay shows white.
    EXPECT_EQ(UnderlayColour(40, 29), 0xFFFFFF);

    SetUnderlay(nullptr);
    CopyPath(UnderlayPath, (dir / "gone.png").c_str());
    OpenStartUnderlay();
    EXPECT_EQ(UnderlayImage, nullptr);
    EXPECT_STREQ(UnderlayPath, "");
}

TEST_F(Underlay, AltUStepsTheOpacityInARingOnlyWithAnUnderlay) {
    // Without an underlay the step changes nothing.
    UnderlayOpacity = 0;
    StepUnderlayOpacity();
    EXPECT_EQ(UnderlayOpacity, 0);
    EXPECT_EQ(UnderlayText(), "No underlay");

    BITMAP *image = Image(8, 8);
    SetUnderlay(image);
    destroy_bitmap(image);
    // The ring runs 25, 50, 75, hidden and back to 25, so after five steps the opacity is 1.
    const char *said[] = {"Underlay 25%", "Underlay 50%", "Underlay 75%", "Underlay hidden", "Underlay 25%"};
    for (const char *text : said) {
        StepUnderlayOpacity();
        EXPECT_EQ(UnderlayText(), text);
    }
    EXPECT_EQ(UnderlayOpacity, 1);
}
