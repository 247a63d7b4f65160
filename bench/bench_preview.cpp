// Preview redraw and one painting tick's full redraw, each beside the memory-write floor of its bitmaps.
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <benchmark/benchmark.h>

namespace {
void SetUpPreview(int previewZoom) {
    StartHeadlessLayout(4);
    InitBmp();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            BmpPixel(x, y) = static_cast<unsigned char>((x / 3 + y / 5) % 16);
    MagnifyFactor = Mag_min;
    GridInPosX = GridInPosY = 0;
    GridMode = 1;
    EnableBriGrid = 1;
    SetPictureMode(PictureMode::Hires);
    ClashTestMode = ClashMode::Off;
    BlinkOn = 0;
    CRTmode = 1;
    PALblur = DefaultBlur;
    Brightness = 140;
    PreviewZoom = static_cast<unsigned char>(previewZoom);
    ActChar = 500;
}

void BM_ClearPreviewBitmaps(benchmark::State &state) {
    SetUpPreview(1);
    for (auto _ : state) {
        clear_to_color(Preview, 0x123456);
        clear_to_color(CRTpreview, 0x123456);
    }
}

// The plain rendering alone. Argument: preview zoom.
void BM_DrawPrv(benchmark::State &state) {
    SetUpPreview(static_cast<int>(state.range(0)));
    for (auto _ : state) DrawPrv();
}

// Argument: preview zoom, CRT mode 1 (smear and scan lines).
void BM_PrevDrawer(benchmark::State &state) {
    SetUpPreview(static_cast<int>(state.range(0)));
    for (auto _ : state) PrevDrawer();
}

void BM_ClearTickBitmaps(benchmark::State &state) {
    SetUpPreview(1);
    for (auto _ : state) {
        clear_to_color(DrawGrid, 0x123456);
        clear_to_color(Preview, 0x123456);
        clear_to_color(CRTpreview, 0x123456);
    }
}

// The redraw of one painting tick at magnification 4: editing view and preview. Argument: brightness
// (128 draws no overlay).
void BM_TickRedraw(benchmark::State &state) {
    SetUpPreview(1);
    Brightness = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GridDrawer(GridCol);
        PrevDrawer();
    }
}
} // namespace

BENCHMARK(BM_ClearPreviewBitmaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPrv)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrevDrawer)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearTickBitmaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickRedraw)->Arg(128)->Arg(140)->Unit(benchmark::kMicrosecond);
