// Clash detection and raster conversion beside their floors: one read pass over the picture, and the
// plain nearest-colour conversion of the same photograph.
#include "Headless.h"
#include "RoseImage.h"

#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"

#include <benchmark/benchmark.h>

namespace {
bool SetUpPicture(benchmark::State &state, int afli) {
    if (!SharedRose()) {
        state.SkipWithError("/usr/bin/convert could not make the rose picture");
        return false;
    }
    SetPictureMode((afli) ? PictureMode::AFLI : PictureMode::Hires);
    ClashTestMode = ClashMode::Off;
    ConvBackBMP(SharedRose());
    return true;
}

void BM_ReadPicture(benchmark::State &state) {
    if (!SetUpPicture(state, 0)) return;
    for (auto _ : state) {
        unsigned sum = 0;
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) sum += BmpPixel(x, y);
        benchmark::DoNotOptimize(sum);
    }
}

// Argument: AFLI mode.
void BM_DetectClashes(benchmark::State &state) {
    if (!SetUpPicture(state, static_cast<int>(state.range(0)))) return;
    for (auto _ : state) {
        DetectClashes();
        benchmark::ClobberMemory();
    }
}

// The import's floor: every pixel of the photograph read once with getpixel.
void BM_GetPixelPass(benchmark::State &state) {
    if (!SetUpPicture(state, 0)) return;
    for (auto _ : state) {
        unsigned sum = 0;
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) sum += static_cast<unsigned>(getpixel(SharedRose(), x, y));
        benchmark::DoNotOptimize(sum);
    }
}

// Importing the photograph. Arguments: clash mode, AFLI mode.
void BM_ConvBackBMP(benchmark::State &state) {
    if (!SetUpPicture(state, static_cast<int>(state.range(1)))) return;
    DrawCol2 = 12;
    ClashTestMode = ClashModeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ConvBackBMP(SharedRose());
        benchmark::ClobberMemory();
    }
    ClashTestMode = ClashMode::Set;
    SetPictureMode(PictureMode::Hires);
}
} // namespace

BENCHMARK(BM_ReadPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPixelPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectClashes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvBackBMP)
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);
