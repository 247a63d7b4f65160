// The best-pair conversion of a photograph beside its floor, every pixel read and converted to L*a*b* once,
// and the best multicolour conversion of the same photograph beside the hires one.
// The editor's import of the same photograph is BM_ConvBackBMP (bench_colourrules.cpp).
#include "Headless.h"
#include "RoseImage.h"

#include "picture/BestPair.h"
#include "picture/Picture.h"

#include <benchmark/benchmark.h>

namespace {
// Pins what the conversion reads besides the photograph: the modes and the FLI strip colours.
bool SetUpRose(benchmark::State &state, int afli) {
    if (!SharedRose()) {
        state.SkipWithError("/usr/bin/convert could not make the rose picture");
        return false;
    }
    SetPictureMode(afli ? PictureMode::AFLI : PictureMode::Hires);
    FLIbugCol1 = FLIbugCol2 = FLIbugCol3 = 0;
    return true;
}

// The floor: every pixel of the photograph read with getpixel and converted to L*a*b*.
void BM_RoseToLab(benchmark::State &state) {
    if (!SetUpRose(state, 0)) return;
    for (auto _ : state) {
        float sum = 0;
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) sum += ToLab(getpixel(SharedRose(), x, y)).L;
        benchmark::DoNotOptimize(sum);
    }
}

// Arguments: dither (0 none, 1 ordered, 2 diffusion), AFLI mode.
void BM_ConvBestPair(benchmark::State &state) {
    if (!SetUpRose(state, static_cast<int>(state.range(1)))) return;
    const auto dither = static_cast<Dither>(state.range(0));
    for (auto _ : state) {
        ConvBestPair(SharedRose(), dither);
        benchmark::ClobberMemory();
    }
    SetPictureMode(PictureMode::Hires);
}

// Arguments: dither (0 none, 1 ordered, 2 diffusion), B (-1 searched over all 16, else that colour).
void BM_ConvBestMulticolour(benchmark::State &state) {
    if (!SetUpRose(state, 0)) return;
    SetPictureMode(PictureMode::Multicolour);
    const auto dither = static_cast<Dither>(state.range(0));
    for (auto _ : state) {
        ConvBestMulticolour(SharedRose(), dither, static_cast<int>(state.range(1)));
        benchmark::ClobberMemory();
    }
    SetPictureMode(PictureMode::Hires);
}
} // namespace

BENCHMARK(BM_RoseToLab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvBestPair)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvBestMulticolour)->ArgsProduct({{0, 1, 2}, {-1, 0}})->Unit(benchmark::kMicrosecond);
