// One write of the recovery file beside a Save Picture of the same picture: the recovery file holds the
// picture stream unpacked with a small trailer, so a write costs less than a save, which packs the
// stream. Both go to a folder of their own.
#include "display/Pointer.h"
#include "Headless.h"

#include "display/Layout.h"
#include "files/Formats.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/Dispatcher.h"
#include "shell/FileCommands.h"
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

void SetUpPicture() {
    StartHeadless(64, 64);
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

// Each round changes the picture (an undo step), so that the write is due, and writes at once.
void BM_RecoveryWrite(benchmark::State &state) {
    SetUpPicture();
    for (auto _ : state) {
        state.PauseTiming();
        StoreUndo();
        state.ResumeTiming();
        if (!KeepRecovery(true)) state.SkipWithError("the recovery file was not written");
    }
    std::remove(RecoveryPath);
    std::remove(SAVEpath);
}
} // namespace

BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryWrite)->Unit(benchmark::kMillisecond);
