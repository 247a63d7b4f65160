// Converting the underlay into a selection of the whole picture beside the whole picture's import of the
// same photograph by the same method: the choice of units should cost at most a fifth more.
#include "Headless.h"
#include "RoseImage.h"

#include "display/Layout.h"
#include "display/Underlay.h"
#include "picture/Budget.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/FitCommands.h"
#include "tools/Pen.h"
#include "tools/Selection.h"

#include <benchmark/benchmark.h>

namespace {
// Pins what both conversions read: the photograph, the mode, the method, the clash mode, the colours, and
// for the conversion into the selection the underlay and a selection of the whole picture.
bool SetUpConversion(benchmark::State &state) {
    if (!SharedRose()) {
        state.SkipWithError("/usr/bin/convert could not make the rose picture");
        return false;
    }
    StartHeadlessLayout(4);
    SetPictureMode(state.range(1) ? PictureMode::Multicolour : PictureMode::Hires);
    ImportMethod = static_cast<int>(state.range(0));
    ClashTestMode = ClashMode::Set;
    DrawCol2 = 12;
    BackgroundCol = 6;
    ImportBackground = BackgroundCol;
    FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
    SetUnderlay(SharedRose());
    DrawMode = Tool::Selection;
    SelectionStartX = SelectionStartY = 0;
    SelectionEndX = FieldSizeX - 1, SelectionEndY = FieldSizeY - 1;
    return true;
}

// Arguments: import method (0 the editor's own, 1 best, 2 ordered, 3 diffusion), multicolour mode.
void BM_ImportWholePicture(benchmark::State &state) {
    if (!SetUpConversion(state)) return;
    for (auto _ : state) {
        ConvImage(SharedRose(), AllUnits(), ImportBackground);
        benchmark::ClobberMemory();
    }
    SetUnderlay(nullptr);
}

// The conversion as + makes it with the whole picture selected: the selection's units, then the underlay
// converted into them. The undo step and the redraw, which the import has too, are left out.
void BM_ConvertUnderlayWholePicture(benchmark::State &state) {
    if (!SetUpConversion(state)) return;
    for (auto _ : state) {
        ConvImage(UnderlayImage, PointedUnits(), BackgroundCol);
        benchmark::ClobberMemory();
    }
    SetUnderlay(nullptr);
}

// The whole + key for comparison: the conversion with its undo step, the colour counts and the redraw.
void BM_PlusKeyWholePicture(benchmark::State &state) {
    if (!SetUpConversion(state)) return;
    for (auto _ : state) {
        ConvertUnderlay();
        benchmark::ClobberMemory();
    }
    SetUnderlay(nullptr);
}
} // namespace

BENCHMARK(BM_ImportWholePicture)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertUnderlayWholePicture)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusKeyWholePicture)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
