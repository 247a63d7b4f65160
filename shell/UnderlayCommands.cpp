#include "shell/UnderlayCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Underlay.h"
#include "files/Formats.h"
#include "files/ImageFile.h"
#include "shell/DrawModeCommands.h"
#include "shell/FileCommands.h"
#include "shell/StatusTexts.h"

#include <allegro.h>

#include <cstring>

char UnderlayPath[PathSize] = "";

namespace {
constexpr int Redraw = D_REDRAWME | D_WANTFOCUS;
constexpr int SelectorW = 400, SelectorH = 400;
constexpr int Half = 2; // the opacity a newly loaded underlay shows at when it was hidden

// The image format of a path's extension, or null when it names no image.
const Format *ImageFormat(const char *path) {
    const Format *format = FormatOfExtension(get_extension(path));
    return format && format->image ? format : nullptr;
}
} // namespace

int UKey() {
    if (KeyShifts & KB_SHIFT_FLAG) return LoadUnderlay();
    if (KeyShifts & KB_ALT_FLAG) {
        StepUnderlayOpacity();
        return D_O_K;
    }
    return ToggleTransPaste();
}

FileStatus ReadUnderlay(const char *path) {
    const Format *format = ImageFormat(path);
    if (!format) return FileNotDecoded;
    BITMAP *image = nullptr;
    const FileStatus status = ReadImage(path, std::strcmp(format->name, "png") == 0, image);
    if (status != FileOk) return status;
    SetUnderlay(image);
    destroy_bitmap(image);
    CopyPath(UnderlayPath, path);
    return FileOk;
}

int LoadUnderlay() {
    char path[PathSize];
    if (UnderlayPath[0])
        CopyPath(path, UnderlayPath);
    else
        replace_filename(path, SAVEpath, "", PathSize); // the current picture's folder
    if (FileSelector("Select an image (.bmp/.png) to trace over", path, "bmp;png", PathSize, SelectorW,
                     SelectorH)) {
        fix_filename_slashes(path);
        const FileStatus status = ReadUnderlay(path);
        if (status == FileOk) {
            if (UnderlayOpacity == 0) UnderlayOpacity = Half; // seen at once
            ShowNotice(UnderlayText());
        } else {
            FileAlert("Cannot load", path, status,
                      status == FileNotDecoded ? "An underlay is a .bmp or .png image." : nullptr);
        }
    }
    GridDrawer(GridCol); // the selector stood over the view
    return Redraw;
}

void StepUnderlayOpacity() {
    if (UnderlayImage) UnderlayOpacity = (UnderlayOpacity + 1) % 4; // hidden, 25, 50, 75 %, in a ring
    ShowNotice(UnderlayText());
    GridDrawer(GridCol);
}

std::string UnderlayText() {
    if (!UnderlayImage) return "No underlay";
    if (UnderlayOpacity == 0) return "Underlay hidden";
    return "Underlay " + std::to_string(25 * UnderlayOpacity) + "%";
}

void OpenStartUnderlay() {
    char path[PathSize]; // ReadUnderlay copies the path it reads into UnderlayPath
    CopyPath(path, UnderlayPath);
    if (!path[0]) return;
    const FileStatus status = ReadUnderlay(path);
    if (status == FileOk) return;
    UnderlayPath[0] = '\0'; // the next start does not look for it again
    ShowNotice(std::string("Underlay ") + get_filename(path) + " not loaded: " + FileStatusText(status));
}
