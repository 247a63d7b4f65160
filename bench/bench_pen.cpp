// One painting tick of the pen against the memory-write floor of the bitmaps it redraws.
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "shell/Startup.h"
#include "tools/Pen.h"
#include "tools/Symmetry.h"
#include "tools/Selection.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {
// Magnification 4 with the start-up settings: grid on, television look on the preview, clash mode SET.
void SetUpPainting() {
    StartHeadlessLayout(4);
    MagnifyFactor = 4;
    GridInPosX = GridInPosY = 0;
    GridMode = 1;
    EnableBriGrid = 1;
    CRTmode = 1;
    PALblur = 180;
    Brightness = 128;
    PreviewZoom = 1;
    BlinkOn = 0;
    ClashTestMode = ClashMode::Set;
    SetPictureMode(PictureMode::Hires);
    DitherMode = 0;
    Dither2Col = 0;
    PenDiameter = 8;
    DrawCol2 = 12;
    InitBmp();
}

// The floor: every pixel of the three bitmaps a painting tick renders, written once.
void BM_RedrawFloor(benchmark::State &state) {
    SetUpPainting();
    for (auto _ : state) {
        clear_to_color(DrawGrid, 0x123456);
        clear_to_color(Preview, 0x123456);
        clear_to_color(CRTpreview, 0x123456);
    }
}

// A pen-8 segment of ten pixels in alternating colours, so that every tick changes the picture.
void StampSegment(int tick) {
    DrawBmpLine(100, 100, 110, 104, static_cast<unsigned char>(1 + tick % 2));
}

// The pen segment's floor: the pixels it paints, stored straight into the picture without the colour rules.
void BM_PenSegmentFloor(benchmark::State &state) {
    SetUpPainting();
    StampSegment(0);
    std::vector<std::pair<int, int>> painted;
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) != 12) painted.push_back({x, y});
    int tick = 0;
    for (auto _ : state) {
        const unsigned char colour = static_cast<unsigned char>(1 + tick++ % 2);
        for (const auto &p : painted) BmpPixel(p.first, p.second) = colour;
        benchmark::ClobberMemory();
    }
}

void BM_PenSegment(benchmark::State &state) {
    SetUpPainting();
    int tick = 0;
    for (auto _ : state) StampSegment(tick++);
}

void BM_PaintingTick(benchmark::State &state) {
    SetUpPainting();
    int tick = 0;
    for (auto _ : state) {
        StampSegment(tick++);
        GridDrawer(GridCol);
        PrevDrawer();
    }
}
// A brush of w x h cut from a picture of two colours a cell, as an artist's brush would be.
void SetUpBrush(int w = 64, int h = 64) {
    ClipBoardSizeX = w;
    ClipBoardSizeY = h;
    PasteTransparent = 0;
    for (int i = 0; i < w; i++)
        for (int j = 0; j < h; j++) {
            const int cell = i / 8 + j / 8;
            BmpClipBoard[i * ClipBoardColumn + j] = static_cast<unsigned char>((i + j) % 3 ? cell % 16 : 1);
        }
}

// One tick of a stroke under SET that moves ten pixels: its stamps and the redraw of the view and the
// preview. The round pen of diameter 32 beside the 64 x 64 brush; a tick has 20 ms.
void StrokeTick(benchmark::State &state, bool brush) {
    SetUpPainting();
    SetUpBrush();
    PenDiameter = 32;
    PenBrush = brush ? 1 : 0;
    int tick = 0;
    for (auto _ : state) {
        StampSegment(tick++);
        GridDrawer(GridCol);
        PrevDrawer();
    }
    PenBrush = 0;
}

void BM_StrokeTickRoundPen32(benchmark::State &state) {
    StrokeTick(state, false);
}

void BM_StrokeTickBrush64(benchmark::State &state) {
    StrokeTick(state, true);
}

// The whole picture as the brush with four-way symmetry under SET: one stamp of the stroke's ten (each
// 64000 pixels, four times), beside its floor, the same pixels stored straight into the picture.
void SetUpBigBrush() {
    SetUpPainting();
    SetUpBrush(FieldSizeX, FieldSizeY);
    SymmetryMode = 3;
    SymmetryAxisX = FieldSizeX / 2 - 1;
    SymmetryAxisY = FieldSizeY / 2 - 1;
    PenBrush = 1;
    ShapeRightButt = 0;
}

void TearDownBigBrush() {
    SymmetryMode = 0;
    PenBrush = 0;
}

void BM_BigBrushSymmetricStamp(benchmark::State &state) {
    SetUpBigBrush();
    int tick = 0;
    for (auto _ : state) {
        const int x = 100 + tick++ % 2;
        DrawSymmetric([&] { DrawBmpPixel(x, 100, 1); });
    }
    TearDownBigBrush();
}

void BM_BigBrushSymmetricStampFloor(benchmark::State &state) {
    SetUpBigBrush();
    int tick = 0;
    for (auto _ : state) {
        const int shift = tick++ % 2;
        for (int pass = 0; pass < 4; pass++)
            for (int i = 0; i < ClipBoardSizeX; i++)
                for (int j = 0; j < ClipBoardSizeY; j++)
                    BmpPixel((i + shift) % FieldSizeX, j) = BmpClipBoard[i * ClipBoardColumn + j];
        benchmark::ClobberMemory();
    }
    TearDownBigBrush();
}
} // namespace

BENCHMARK(BM_RedrawFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenSegmentFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintingTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeTickRoundPen32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeTickBrush64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigBrushSymmetricStampFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigBrushSymmetricStamp)->Unit(benchmark::kMicrosecond);
