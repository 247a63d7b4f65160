/*
 * Checks the picture preview against expected pixels. The first tests cover DrawPrv: where its
 * magnified window goes, how preview pixels map to picture pixels, the FLI strip and multicolour
 * wide pixels. Later tests cover PrevDrawer: its television look, scan lines and brightness are
 * compared with the same effects drawn through Allegro's own translucency calls, and its copy to
 * the screen and the zoom rectangle are checked. The fixture sets a known mode, zoom and
 * brightness, fills every array pixel with a column-and-row pattern, and restores the palette and
 * modes afterwards. AllegroBlend and AllegroLook build reference colours and bitmaps, and
 * Differences counts the mismatches.
 */
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace {
class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessLayout(2);
        // The palette is saved because several tests overwrite its entries; TearDown copies it
        // back.
        std::copy(std::begin(C64Palette), std::end(C64Palette), savedPalette);
        SetPictureMode(PictureMode::Hires);
        CRTmode = 1;
        PALblur = DefaultBlur;
        Brightness = 128;
        PreviewZoom = 1;
        ActChar = 0;
        MagnifyFactor = Mag_min;
        GridInPosX = GridInPosY = 0;
        // every pixel of the array, margin included, gets its own pattern colour
        for (int x = 0; x < BmpColumns; x++)
            for (int y = 0; y < BmpColumnSize; y++)
                BmpPixel(x, y) = static_cast<unsigned char>((x * 7 + y * 3) % 16);
    }
    void TearDown() override {
        std::copy(std::begin(savedPalette), std::end(savedPalette), C64Palette);
        SetPictureMode(PictureMode::Hires);
        CRTmode = 1;
        PALblur = DefaultBlur;
        Brightness = 128;
        PreviewZoom = 1;
        InitBmp();
    }
    static void FillPicture(unsigned char colour) {
        // Sets every byte of BmpData, margin included, to the one colour index.
        std::fill(std::begin(BmpData), std::end(BmpData), colour);
    }
    int savedPalette[16] = {};
};

// The colour Allegro's translucency blender gives colour src drawn over dst at alpha.
int AllegroBlend(int src, int dst, int alpha) {
    // A 1 × 1 bitmap isolates a single blend: dst is put solid, then src is put in translucent
    // mode. solid_mode is restored before reading, so drawing that follows in the test is not
    // translucent.
    BITMAP *pixel = create_bitmap(1, 1);
    putpixel(pixel, 0, 0, dst);
    set_trans_blender(0, 0, 0, alpha);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    putpixel(pixel, 0, 0, src);
    solid_mode();
    const int result = PixelAt(pixel, 0, 0);
    destroy_bitmap(pixel);
    return result;
}

// Pixels where two bitmaps of the preview's size differ.
int Differences(BITMAP *a, BITMAP *b) {
    int count = 0;
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++) count += PixelAt(a, x, y) != PixelAt(b, x, y);
    return count;
}

TEST_F(PreviewTest, MagnifiedWindowIsCentredOnTheActiveCellAndKeptInside) {
    struct Case {
        int zoom, cell, startX, startY;
    };
    // The window is 320 / zoom × 200 / zoom pixels. Its start is the cell's top-left corner minus
    // half the window, clamped inside the picture. With 40 cells to a row, cell 500 starts at
    // (160, 96): zoom 2 gives (160 − 80, 96 − 50) = (80, 46), and zoom 3 gives (160 − 53, 96 − 33)
    // = (107, 63). Cell 999 clamps to the far corner, 320 − 106 = 214 at zoom 3.
    const Case cases[] = {
        {1, 999, 0, 0},  {2, 0, 0, 0},     {2, 999, 160, 100}, {3, 999, 214, 134}, {4, 999, 240, 150},
        {4, 39, 240, 0}, {4, 960, 0, 150}, {2, 500, 80, 46},   {3, 500, 107, 63},  {4, 500, 120, 71},
    };
    for (const Case &c : cases) {
        PreviewZoom = static_cast<unsigned char>(c.zoom);
        ActChar = c.cell;
        DrawPrv();
        EXPECT_EQ(PrevStartX, c.startX) << "zoom " << c.zoom << " cell " << c.cell;
        EXPECT_EQ(PrevStartY, c.startY) << "zoom " << c.zoom << " cell " << c.cell;
        int wrong = 0;
        for (int j = 0; j < FieldSizeY; j++)
            for (int i = 0; i < FieldSizeX; i++)
                wrong += PixelAt(Preview, i, j) !=
                         C64Palette[BmpPixel(i / c.zoom + c.startX, j / c.zoom + c.startY)];
        EXPECT_EQ(wrong, 0) << "zoom " << c.zoom << " cell " << c.cell;
    }
}

TEST_F(PreviewTest, SpareColumnsAtZoomThreeShowTheMarginBeyondTheWindow) {
    BmpPixel(320, 150) = 9;  // the first margin column, beside the window's picture row 150
    BmpPixel(320, 200) = 10; // and the first margin row below the window
    PreviewZoom = 3;
    ActChar = 999;
    DrawPrv();
    // Zoom 3 at cell 999 starts at (214, 134). Preview column 317 reads picture column 105 + 214 =
    // 319, column 318 reads 320, and preview row 199 reads picture row 66 + 134 = 200.
    EXPECT_EQ(PixelAt(Preview, 317, 48), C64Palette[BmpPixel(319, 150)]);
    EXPECT_EQ(PixelAt(Preview, 318, 48), C64Palette[9]);
    EXPECT_EQ(PixelAt(Preview, 319, 50), C64Palette[9]);
    EXPECT_EQ(PixelAt(Preview, 319, 199), C64Palette[10]);
}

// Multicolour: every wide pixel shows its left pixel's colour, in the plain preview that the PNG export
// writes too; hires shows each pixel.
TEST_F(PreviewTest, MulticolourShowsEveryWidePixelInItsLeftPixelsColour) {
    for (unsigned char multicolour : {1, 0}) {
        SetPictureMode(ModeStoredAs(false, multicolour));
        CRTmode = 0;
        DrawPrv();
        // Only every seventh row is sampled, and each of its columns is checked.
        for (int y = 0; y < FieldSizeY; y += 7)
            for (int x = 0; x < FieldSizeX; x++) {
                const int shown = BmpPixel(multicolour ? WideX(x) : x, y);
                ASSERT_EQ(PixelAt(Preview, x, y), C64Palette[shown])
                    << int(multicolour) << " at " << x << "," << y;
            }
    }
}

TEST_F(PreviewTest, FliStripShowsOnlyItsStripColoursAndLightGrey) {
    SetPictureMode(PictureMode::AFLI);
    FLIbugCol1 = 2;
    FLIbugCol2 = 5;
    FLIbugCol3 = 6;
    // The picture is filled with 3 and two pixels are set to 15, so any column showing 2, 5 or 6
    // comes from the strip colours and not the picture.
    FillPicture(3);
    BmpPixel(7, 0) = 15;
    BmpPixel(23, 0) = 15;
    struct Case {
        int zoom, i, colour;
    };
    // At zoom 1 the strip shows FLIbugCol1 in columns 0–7, FLIbugCol2 in 8–15 and FLIbugCol3 in
    // 16–23; the pixels set to 15 still show 15, and column 24 shows the picture. At zoom 2,
    // column 14 reads picture column 7 and column 40 reads 20. At zoom 4, column 95 reads 23.
    const Case cases[] = {{1, 0, 2},  {1, 5, 2},  {1, 7, 15},  {1, 8, 5},  {1, 12, 5},
                          {1, 16, 6}, {1, 20, 6}, {1, 23, 15}, {1, 24, 3}, {2, 14, 15},
                          {2, 24, 5}, {2, 40, 6}, {2, 48, 3},  {4, 88, 6}, {4, 95, 15}};
    for (const Case &c : cases) {
        PreviewZoom = static_cast<unsigned char>(c.zoom);
        ActChar = 0;
        DrawPrv();
        EXPECT_EQ(PixelAt(Preview, c.i, 0), C64Palette[c.colour]) << "zoom " << c.zoom << " column " << c.i;
    }
}

// The television look drawn the library's way: four translucent sprite copies, translucent lines, a fill.
struct Look {
    int alphas[4], offsets[4]; // the smear copies, in drawing order
    int lineAlphas[4];         // scan-line alpha of each screen row within a magnified row
};

// Builds the reference for CRTpreview from Preview. It starts with a plain copy. In television
// modes it then draws the four sprite copies at their x offsets and alphas, and blends a black
// line over each screen row of every whole magnified row. The brightness fill comes last. Sprites
// leave out the mask colour, so the random test can check that the preview does the same.
void AllegroLook(const Look &look, int zoom, bool television, BITMAP *out) {
    blit(Preview, out, 0, 0, 0, 0, FieldSizeX, FieldSizeY);
    if (television) {
        for (int k = 0; k < 4; k++) {
            set_trans_blender(0, 0, 0, look.alphas[k]);
            draw_trans_sprite(out, Preview, look.offsets[k], 0);
        }
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        // FieldSizeY / zoom * zoom stops after the last whole magnified row, so at zoom 3 rows 198
        // and 199 get no line. Zoom 1 draws no lines at all.
        for (int y = 0; zoom > 1 && y < FieldSizeY / zoom * zoom; y++) {
            set_trans_blender(0, 0, 0, look.lineAlphas[y % zoom]);
            hline(out, 0, y, FieldSizeX + 1, 0);
        }
        solid_mode();
    }
    AllegroBrightnessFill(out, FieldSizeX, FieldSizeY);
}

// Offsets and line alphas come from the row for the zoom: zoom 3 gives offsets 2, −1, 3, −3 and
// alphas 45, 45, 90 for rows 0, 1, 2 of each magnified row. The smear alphas are copied from the
// entry whose blur matches; a blur not listed leaves them zero.
Look LookOf(int zoom, int blur) {
    struct Alphas {
        int blur, alphas[4];
    };
    const Alphas alphas[] = {{180, {59, 39, 45, 30}}, {0, {0, 0, 0, 0}}, {255, {83, 56, 63, 42}}};
    const Look lines[] = {{{}, {1, 0, 1, -1}, {0}},
                          {{}, {1, -1, 2, -2}, {30, 60}},
                          {{}, {2, -1, 3, -3}, {45, 45, 90}},
                          {{}, {2, -2, 4, -4}, {60, 0, 60, 120}}};
    Look look = lines[zoom - 1];
    for (const Alphas &a : alphas)
        if (a.blur == blur) std::copy(std::begin(a.alphas), std::end(a.alphas), look.alphas);
    return look;
}

TEST_F(PreviewTest, TelevisionLookMatchesTheLibrarysTranslucentDrawingOnRandomPictures) {
    // The fixed seed gives the same pictures on every run. The loops make 4 zooms × 3 blurs × 4
    // brightnesses × 4 modes, 192 comparisons, each with a new palette, new pixels and a new
    // active cell.
    std::mt19937 random(4);
    BITMAP *expected = create_bitmap(FieldSizeX, FieldSizeY);
    for (int zoom = 1; zoom <= 4; zoom++)
        for (int blur : {180, 0, 255})
            for (int brightness : {0, 100, 128, 255})
                for (int crt : {0, 1, 2, 3}) {
                    for (int &colour : C64Palette) colour = static_cast<int>(random() & 0xFFFFFF);
                    C64Palette[random() % 16] = 0xFF00FF; // the mask colour, which sprites leave out
                    for (unsigned char &k : BmpData) k = static_cast<unsigned char>(random() % 16);
                    PreviewZoom = static_cast<unsigned char>(zoom);
                    ActChar = static_cast<int>(random() % 1000);
                    PALblur = blur;
                    Brightness = brightness;
                    CRTmode = crt;
                    PrevDrawer();
                    // Only CRT modes 1 and 2 get the smear and the scan lines; modes 0 and 3
                    // expect the plain copy with the brightness fill.
                    AllegroLook(LookOf(zoom, blur), zoom, crt == 1 || crt == 2, expected);
                    ASSERT_EQ(Differences(CRTpreview, expected), 0)
                        << "zoom " << zoom << " blur " << blur << " brightness " << brightness << " crt "
                        << crt;
                }
    destroy_bitmap(expected);
}

TEST_F(PreviewTest, WithoutBlurOnlyTheScanLinesDarkenTheRows) {
    C64Palette[1] = 0xFFFFFF;
    FillPicture(1);
    // Blur 0 gives the smear copies alpha zero, so a white picture stays white except where a scan
    // line blends black over it. At zoom 2, alternate rows take alphas 30 and 60.
    PALblur = 0;
    for (int zoom = 1; zoom <= 4; zoom++) {
        PreviewZoom = static_cast<unsigned char>(zoom);
        PrevDrawer();
        const Look look = LookOf(zoom, 0);
        for (int y = 0; y < FieldSizeY; y++) {
            const bool whole = zoom > 1 && y < FieldSizeY / zoom * zoom; // zoom 3 leaves rows 198 and 199
            const int row = whole ? AllegroBlend(0, 0xFFFFFF, look.lineAlphas[y % zoom]) : 0xFFFFFF;
            // The first and last columns are checked because the smear offsets shift copies past
            // these edges.
            ASSERT_EQ(PixelAt(CRTpreview, 0, y), row) << "zoom " << zoom << " row " << y;
            ASSERT_EQ(PixelAt(CRTpreview, 319, y), row) << "zoom " << zoom << " row " << y;
        }
    }
}

TEST_F(PreviewTest, BrightnessAppliesInEveryModeAndSmearOnlyInPreviewModes) {
    struct Case {
        int crt, brightness;
        bool smeared;
        int overlay, alpha; // the colour blended over everything, and its alpha (0: none)
    };
    // Brightness 127 and 128 leave the plain preview. Brightness 0 blends black at alpha 127 and
    // 255 blends white at 127. Brightness 200 blends white at 72, in CRT mode 3 just as in mode 0.
    const Case cases[] = {{0, 0, false, 0, 127},         {0, 127, false, 0, 0},
                          {0, 128, false, 0, 0},         {0, 255, false, 0xFFFFFF, 127},
                          {3, 200, false, 0xFFFFFF, 72}, {1, 128, true, 0, 0},
                          {2, 128, true, 0, 0}};
    for (const Case &c : cases) {
        CRTmode = c.crt;
        Brightness = c.brightness;
        PrevDrawer();
        for (int x : {0, 1, 2, 100, 319}) {
            const int plain = PixelAt(Preview, x, 7);
            const int shown = c.alpha ? AllegroBlend(c.overlay, plain, c.alpha) : plain;
            // In modes 1 and 2 every sampled pixel must change, because the fixture pattern gives
            // neighbouring columns different colour indexes.
            if (c.smeared)
                EXPECT_NE(PixelAt(CRTpreview, x, 7), shown) << "crt " << c.crt << " column " << x;
            else
                EXPECT_EQ(PixelAt(CRTpreview, x, 7), shown)
                    << "crt " << c.crt << " brightness " << c.brightness;
        }
    }
}

TEST_F(PreviewTest, PrevDrawerCopiesTheLookToTheScreen) {
    PrevDrawer();
    EXPECT_EQ(
        Differences(CRTpreview, create_sub_bitmap(screen, PreviewPosX, PreviewPosY, FieldSizeX, FieldSizeY)),
        0);
}

TEST_F(PreviewTest, ZoomRectangleMarksTheViewedPartOnlyWhenZoomedIn) {
    ZoomRectCol = 0x123456;
    PrevDrawer();
    BITMAP *before = create_bitmap(screen->w, screen->h);
    blit(screen, before, 0, 0, 0, 0, screen->w, screen->h);
    // With MagnifyFactor at Mag_min the whole picture is in view, so the preview corner keeps its
    // pixel.
    ShowZoomLocation(); // the whole picture in view: no rectangle
    EXPECT_EQ(PixelAt(screen, PreviewPosX, PreviewPosY), PixelAt(before, PreviewPosX, PreviewPosY));

    MagnifyFactor = 4; // 160 x 100 picture pixels of the compact view
    GridInPosX = 40;
    GridInPosY = 30;
    PrevBlitter();
    ShowZoomLocation();
    // A 160 × 100 view from grid position (40, 30) puts the rectangle's far corner at (200, 130).
    // The pixel just inside the corner must still show the preview.
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 40, PreviewPosY + 30), 0x123456);
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 200, PreviewPosY + 130), 0x123456);
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 41, PreviewPosY + 31), PixelAt(CRTpreview, 41, 31));

    GridInPosX = 160; // the right side falls on column 320, outside the preview: clipped
    PrevBlitter();
    ShowZoomLocation();
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 160, PreviewPosY + 50), 0x123456);
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 320, PreviewPosY + 50),
              PixelAt(before, PreviewPosX + 320, PreviewPosY + 50));

    // At zoom 2 with cell 0 the window starts at (0, 0), so grid position (10, 20) lands at
    // preview (20, 40).
    PreviewZoom = 2; // the rectangle follows the magnified window
    ActChar = 0;
    GridInPosX = 10;
    GridInPosY = 20;
    PrevDrawer();
    EXPECT_EQ(PixelAt(screen, PreviewPosX + 20, PreviewPosY + 40), 0x123456);
    destroy_bitmap(before);
}
} // namespace
