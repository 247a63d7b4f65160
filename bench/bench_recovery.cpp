// One write of the recovery file beside a Save Picture of the same picture: the recovery file holds the
// picture stream unpacked with a small trailer, so a write costs less than a save, which packs the
// stream. Both go to a folder of their own. Then the spare page: a write that keeps it whole beside one
// that keeps only its path, and a swap of the pages, which must fit in one 20 ms tick.
#include "display/Pointer.h"
#include "Headless.h"

#include "display/Layout.h"
#include "files/Formats.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/Dispatcher.h"
#include "shell/FileCommands.h"
#include "shell/Pages.h"
#include "shell/Recovery.h"
#include "shell/Startup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/pixolith-bench-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    return folder;
}

// The spare page saved (kept as its path) or unsaved (kept whole), page 1 current.
void SetUpSparePage(bool saved) {
    ClearSparePage();
    SparePage.saved = saved;
    CurrentPage = 1;
}

void SetUpPicture() {
    StartHeadless(64, 64);
    SetUpSparePage(true);
    for (int x = 0; x < FieldSizeX; x++)
        for (int y = 0; y < FieldSizeY; y++)
            BmpPixel(x, y) = static_cast<unsigned char>((x / 3 + y / 5 + x * y / 97) % 16);
    SetPictureMode(PictureMode::Hires);
    CopyPath(SAVEpath, (Folder() + "/picture.pxb").c_str());
    CopyPath(RecoveryPath, (Folder() + "/Pixolith.recovery").c_str());
    mouse_b = 0;
    MButtBuf = 0;
}

void BM_SavePicture(benchmark::State &state) {
    SetUpPicture();
    for (auto _ : state) WriteEditorPicture(*FormatNamed("pxb"), SAVEpath);
}

// Each round changes the picture (an undo step), so that the write is due, and writes at once; the
// argument 1 keeps an unsaved spare page whole in the file beside the current one.
void BM_RecoveryWrite(benchmark::State &state) {
    SetUpPicture();
    SetUpSparePage(state.range(0) == 0);
    for (auto _ : state) {
        state.PauseTiming();
        StoreUndo();
        state.ResumeTiming();
        if (!KeepRecovery(true)) state.SkipWithError("the recovery file was not written");
    }
    std::remove(RecoveryPath);
    std::remove(SAVEpath);
}

// j: the whole state of each page changes places, the undo rings by pointer.
void BM_PageSwap(benchmark::State &state) {
    SetUpPicture();
    SetUpSparePage(false);
    for (auto _ : state) SwapPages();
}
} // namespace

BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwap)->Unit(benchmark::kMillisecond); // floor: one tick, 20 ms
