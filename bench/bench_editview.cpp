// Editing-view redraw against the memory-write floor of the same bitmap.
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Underlay.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <benchmark/benchmark.h>

namespace {
void SetUpView(int magnification, int crtMode) {
    StartHeadlessLayout(4);
    InitBmp();
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            BmpPixel(x, y) = static_cast<unsigned char>((x / 3 + y / 5) % 16);
    MagnifyFactor = magnification;
    GridInPosX = GridInPosY = 0;
    CRTmode = crtMode;
    GridMode = 1;
    EnableBriGrid = 1;
    Grid_treshold = 4;
    Brightness = 128;
    PALblur = 180;
    SetPictureMode(PictureMode::Hires);
    ClashTestMode = ClashMode::Off;
    BlinkOn = 0;
}

void BM_ClearDrawGrid(benchmark::State &state) {
    SetUpView(4, 0);
    for (auto _ : state) clear_to_color(DrawGrid, 0x123456);
}

// Arguments: magnification, CRT mode (0 plain, 2 emulated), budget wash (0 off, 1 on). The view looks like
// a television only up to magnification 8 (the layout of magnification 4); above it, CRT mode 2 draws the
// plain view. The wash should cost at most half a redraw more.
void BM_GridDrawer(benchmark::State &state) {
    SetUpView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BudgetWash = state.range(2) != 0;
    for (auto _ : state) GridDrawer(GridCol);
    BudgetWash = false;
}

// Arguments: magnification, CRT mode, underlay opacity (0: no underlay). The underlay costs one blend a
// square (four in the television look); at magnification 4 it should cost at most half a redraw more.
void BM_GridDrawerUnderlay(benchmark::State &state) {
    SetUpView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int opacity = static_cast<int>(state.range(2));
    BITMAP *image = create_bitmap_ex(24, FieldSizeX, FieldSizeY);
    for (int y = 0; y < FieldSizeY; y++)
        for (int x = 0; x < FieldSizeX; x++)
            putpixel(image, x, y, (x & 0xFF) << 16 | y << 8 | ((x ^ y) & 0xFF));
    SetUnderlay(opacity ? image : nullptr);
    destroy_bitmap(image);
    UnderlayOpacity = opacity;
    for (auto _ : state) GridDrawer(GridCol);
    SetUnderlay(nullptr);
    UnderlayOpacity = 0;
}
} // namespace

BENCHMARK(BM_ClearDrawGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridDrawer)
    ->Args({4, 0, 0})
    ->Args({4, 0, 1})
    ->Args({4, 2, 0})
    ->Args({4, 2, 1})
    ->Args({8, 2, 0})
    ->Args({32, 0, 0})
    ->Args({32, 0, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridDrawerUnderlay)
    ->Args({4, 0, 0})
    ->Args({4, 0, 2})
    ->Args({4, 2, 0})
    ->Args({4, 2, 2})
    ->Args({32, 0, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
