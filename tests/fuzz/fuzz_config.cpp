// libFuzzer target: arbitrary texts as the configuration file, read as the editor reads Pixolith.cfg at
// start. Whatever the text holds, every setting ends inside its range, the sliders show the values read,
// and both paths stay terminated inside their buffers.
#include "display/EditView.h"
#include "display/Layout.h"
#include "picture/Picture.h"
#include "shell/ControlPanel.h"
#include "shell/Startup.h"
#include "tools/Selection.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// A setting and the values the editor can work with.
struct Range {
    int setting;
    int low, high;
};

bool Terminated(const char (&path)[PathSize]) {
    return std::memchr(path, '\0', PathSize) != nullptr;
}

bool SlidersShowTheSettings() {
    return Pixolithdialog[BlurSliderEntry].d2 == PALblur &&
           Pixolithdialog[BrightSliderEntry].d2 == Brightness;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static bool started = false;
    if (!started) {
        StartWithoutDisplay(1, 1);
        started = true;
    }
    UseConfigText(std::string(reinterpret_cast<const char *>(data), size));
    ReadConfig();
    const Range ranges[] = {{GridMode, 0, 2},      {ClashNumber(ClashTestMode), 0, 4},
                            {EnableBriGrid, 0, 1}, {CRTmode, 0, 3},
                            {PALblur, 0, 255},     {Brightness, 0, 255}};
    for (const Range &range : ranges)
        if (range.setting < range.low || range.setting > range.high) std::abort();
    if (static_cast<int>(Mode) > static_cast<int>(PictureMode::Multicolour) || !SlidersShowTheSettings())
        std::abort();
    if (PasteTransparent != 0 && PasteTransparent != 1) std::abort();
    if (!Terminated(SAVEpath) || !Terminated(VPLpath)) std::abort();
    return 0;
}
