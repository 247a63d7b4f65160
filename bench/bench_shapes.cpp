// Committing filled shapes and flood fills by either route, beside the floor of what every commit writes.
#include "Headless.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "tools/Pen.h"
#include "tools/Shapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
// The left button pressed or released over picture pixel (x, y) after a drag from (x0, y0).
void DragTo(int x0, int y0, int x, int y) {
    TempStartX = x0;
    TempStartY = y0;
    mouse_x = GridPosX + 1 + 4 * x + 2;
    mouse_y = GridPosY + 1 + 4 * y + 2;
    mouse_b = 1;
    MButtBuf = 0; // every Filler call sees a new press
    ReadMouse();
}

// Magnification 4 with the start-up view settings, a picture of colour 12, no dither, drawing colours
// 1 and 12, a drag from (20, 20) to (300, 180) with the left button, the given clash mode and pen.
void SetUpShapes(ClashMode clashMode, int pen) {
    StartHeadlessLayout(4);
    MagnifyFactor = 4;
    GridInPosX = GridInPosY = 0;
    GridMode = 1;
    EnableBriGrid = 1;
    CRTmode = 1;
    PALblur = DefaultBlur;
    Brightness = 128;
    PreviewZoom = 1;
    BlinkOn = 0;
    SetPictureMode(PictureMode::Hires);
    ClashTestMode = clashMode;
    PenDiameter = pen;
    DitherMode = Dither2Col = 0;
    DrawCol1 = 1;
    DrawCol2 = 12;
    RButt = 0;
    RectFill = CircFill = 1;
    ShapeRightButt = 0;
    InitBmp();
    DragTo(20, 20, 300, 180);
}

// Swaps the drawing colour between 1 and 12, so that every commit repaints the shape.
void NextColour() {
    DrawCol1 = DrawCol1 == 1 ? 12 : 1;
}

// The floor: the undo snapshot, the picture, the true-size rendering and the three bitmaps of the redraw,
// each written once.
void BM_ShapeCommitFloor(benchmark::State &state) {
    SetUpShapes(ClashMode::Off, 4);
    for (auto _ : state) {
        CopyBmpToUndo();
        std::fill(std::begin(BmpData), std::end(BmpData), DrawCol1);
        clear_to_color(Preview, 0x123456);
        clear_to_color(DrawGrid, 0x123456);
        clear_to_color(CRTpreview, 0x123456);
        benchmark::ClobberMemory();
        NextColour();
    }
}

// Arguments: clash mode, pen diameter. Clash mode 0 takes the canvas route, 4 the pen.
void BM_FilledRectangle(benchmark::State &state) {
    SetUpShapes(ClashModeOf(static_cast<int>(state.range(0))), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        RectDraw();
        NextColour();
    }
}

// Radius 80 around (160, 100). Arguments: clash mode, pen diameter.
void BM_FilledCircle(benchmark::State &state) {
    SetUpShapes(ClashModeOf(static_cast<int>(state.range(0))), static_cast<int>(state.range(1)));
    DragTo(160, 100, 240, 100);
    for (auto _ : state) {
        CircleDraw();
        NextColour();
    }
}

// The whole picture refilled. Argument: clash mode; above 1 every pixel comes back through the colour rule.
void BM_FloodFill(benchmark::State &state) {
    SetUpShapes(ClashModeOf(static_cast<int>(state.range(0))), 4);
    for (auto _ : state) {
        Filler();
        NextColour();
    }
}
} // namespace

BENCHMARK(BM_ShapeCommitFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilledRectangle)->Args({0, 4})->Args({4, 4})->Args({4, 12})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilledCircle)->Args({0, 4})->Args({4, 4})->Args({4, 12})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFill)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
