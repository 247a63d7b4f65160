#include "shell/FileCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "files/FileBytes.h"
#include "files/FilePicture.h"
#include "files/Formats.h"
#include "files/ImageFile.h"
#include "files/PaletteFile.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/CurrentPicture.h"
#include "shell/Recovery.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

DIALOG EditCaption[5] = {
    {d_shadow_box_proc, 0, 0, 230, 60, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_edit_proc, 0, 0, 200, 8, 0xFFFFFF, 0x000000, 0, D_EXIT, 24, 0, ExeCaption, nullptr, nullptr},
    {d_ctext_proc, 0, 0, 1, 1, 0xFFFFFF, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

namespace {
constexpr int Redraw = D_REDRAWME | D_WANTFOCUS;
constexpr int SelectorW = 400, SelectorH = 400;
constexpr int CaptionLength = 24; // characters the viewers show

// Where a palette file went wrong: the line of a bad entry, or how many entries there were.
void PaletteAlert(FileStatus status, int problemLine) {
    FileAlert("Cannot load", VPLpath, status, PaletteProblemText(status, problemLine).c_str());
}

void ConversionNotice() {
    const int cx = GridSizeX / 2, cy = GridSizeY / 2;
    rectfill(screen, cx - 160, cy - 40, cx + 160, cy + 50, 0x000032);
    textprintf_ex(screen, font, cx - 160, cy, 0xFFFFC0, 0, " *** PICTURE CONVERSION IN PROGRESS *** ");
}

// A BMP or PNG image converted by the import method (under the clash mode in force, or by the best pair of
// colours of each cell); the border becomes 11.
FileStatus ImportImage(const char *path, bool png) {
    BITMAP *image = nullptr;
    const FileStatus status = ReadImage(path, png, image);
    if (status != FileOk) return status;
    ExeCaption[0] = '\0';
    StoreUndo();
    ConversionNotice();
    ConvImage(image, AllUnits(), ImportBackground);
    destroy_bitmap(image);
    BorderCol = DefaultBorderCol;
    BorderDrawer();
    return FileOk;
}

void LoadingNotice() {
    const int cx = GridSizeX / 2, cy = GridSizeY / 2;
    rectfill(screen, cx - 130, cy - 40, cx + 130, cy + 50, 0x000032);
    textprintf_ex(screen, font, cx - 120, cy, 0xFFFFC0, 0, " *** LOADING IN PROGRESS *** ");
}

// The whole picture at the smallest magnification, everything redrawn, the clash counts cleared.
void ResetView() {
    MagnifyFactor = WheelBuf = Mag_min;
    position_mouse_z(Mag_min);
    GridInPosX = GridInPosY = 0;
    BorderDrawer();
    GridDrawer(GridCol);
    PrevDrawer();
    DispSelCol();
    std::memset(ClashCnt, 0, NoOfChrX * NoOfChrY * 8);
}

// The Load Picture selector's filter: every extension a picture is read by, ";" between.
std::string SelectorFilter() {
    std::string filter;
    for (const std::string &extension : ReadExtensions()) filter += (filter.empty() ? "" : ";") + extension;
    return filter;
}

// The save selector's title: "Give a name and path for the .koa file".
std::string NameAndPath(const Format &format) {
    return "Give a name and path for the ." + WrittenExtension(format) + " file";
}

void OpenCaptionEditor() {
    DefaultCaption();
    set_dialog_color(EditCaption, gui_fg_color, gui_bg_color);
    EditCaption[1].fg = 0xFFFFFF;
    EditCaption[1].bg = 0x000000;
    EditCaption[2].fg = 0xFFFFFF;
    EditCaption[2].dp = const_cast<char *>("Edit caption, press Enter.");
    const int place[3][2] = {{245, 100}, {230, 70}, {130, 90}};
    for (int i = 0; i < 3; i++) {
        EditCaption[i].x = GuiSizeX - place[i][0];
        EditCaption[i].y = GuiSizeY - place[i][1];
    }
    popup_dialog(EditCaption, 1); // Enter or Esc closes it; the text stays as edited either way
}

// The format of a picture file the editor reads by its extension (an image too), or null.
const Format *ReadFormat(const char *path) {
    const Format *format = FormatOfExtension(get_extension(path));
    return format && IsRead(*format) ? format : nullptr;
}

// Reads a file by its extension into scratch; false when no decoder claims the extension.
bool ReadByExtension(const char *path, FilePicture &scratch, FileStatus &status) {
    const Format *format = ReadFormat(path);
    if (!format || !format->decode) return false;
    status = ReadPictureFile(*format, path, scratch);
    return true;
}

// The cells of the picture whose pixels differ in the file read back, or -1 when it cannot be read back
// or its colours differ.
int CellsChanged(const char *path) {
    static FilePicture picture, file; // 64 KB each: not on the stack
    TakePicture(picture);
    TakePicture(file); // what the file does not hold stays as the picture has it
    FileStatus status = FileOk;
    if (!ReadByExtension(path, file, status) || status != FileOk) return -1;
    if (file.border != picture.border || file.mode != picture.mode || file.background != picture.background ||
        !std::equal(file.fliCol, file.fliCol + 3, picture.fliCol))
        return -1;
    int changed = 0;
    for (int cell = 0; cell < NoOfChrX * NoOfChrY; cell++) {
        const int x0 = cell % NoOfChrX * ChrSizeX, y0 = cell / NoOfChrX * ChrSizeY;
        bool differs = false;
        for (int x = x0; x < x0 + ChrSizeX && !differs; x++)
            differs =
                !std::equal(file.pixels[x] + y0, file.pixels[x] + y0 + ChrSizeY, picture.pixels[x] + y0);
        changed += differs;
    }
    return changed;
}

// What a written file is to the picture: Save Picture's file holds it; an export's file holds it exactly
// when it reads back the same (then it counts as a save), else it changed cells to fit the C64; the
// preview image never holds it.
enum class Written { Saved, Export, Preview };

// Says what was written: Save and an exact export make it the current file, after which the picture is
// saved; a lossy export and the preview leave the picture as unsaved as it was, under its own path.
void Report(Written kind, const char *previousPath) {
    const std::string name = get_filename(SAVEpath);
    const int changed = kind == Written::Export ? CellsChanged(SAVEpath) : 0;
    if (kind == Written::Saved || (kind == Written::Export && changed == 0)) {
        MarkWritten();
        ShowNotice((kind == Written::Saved ? "Saved " : "Exported ") + name);
        ShowFileName();
        return;
    }
    CopyPath(SAVEpath, previousPath);
    if (kind == Written::Preview || changed < 0)
        ShowNotice("Exported " + name);
    else
        ShowNotice("Exported " + name + ": " + std::to_string(changed) + " cells changed to fit the C64");
}

// The loop that Save and the exports share: the extension forced on the path, the selector, the overwrite
// question (No asks again), the writer, and an alert when the file cannot be written. An export that does
// not count as a save leaves the current path as it was.
int SaveDialogLoop(const Format &format, const std::string &title, bool caption, Written kind) {
    StopDispatcher();
    const std::string written = WrittenExtension(format);
    const char *extension = written.c_str();
    char previous[PathSize];
    CopyPath(previous, SAVEpath);
    if (!SAVEpath[0]) CopyPath(SAVEpath, "untitled"); // a picture of no file yet gets a name to change
    for (;;) {
        if (!SetExtension(SAVEpath, extension)) {
            FileAlert("Cannot save", SAVEpath, FilePathTooLong);
            break;
        }
        if (caption) OpenCaptionEditor();
        if (!FileSelector(title.c_str(), SAVEpath, extension, PathSize, SelectorW, SelectorH)) break;
        fix_filename_slashes(SAVEpath);
        if (!ForceExtension(SAVEpath, extension)) {
            FileAlert("Cannot save", SAVEpath, FilePathTooLong);
            break;
        }
        if (FileExists(SAVEpath) &&
            alert("File exists. Overwrite?", nullptr, nullptr, "&Yes", "&No", 'y', 'n') != 1)
            continue;
        const FileStatus status = WriteEditorPicture(format, SAVEpath);
        GridDrawer(GridCol); // the selector and the caption editor stood over the view
        if (status == FileOk) {
            Report(kind, previous);
            SetTimer();
            return Redraw;
        }
        FileAlert("Cannot save", SAVEpath, status);
        break;
    }
    if (kind != Written::Saved) CopyPath(SAVEpath, previous);
    SetTimer();
    return Redraw;
}
// Whether the file holds the picture exactly as the editor has it once read: a format the editor also
// writes, not an image it converts.
bool HoldsThePicture(const char *path) {
    const Format *format = ReadFormat(path);
    return format && format->decode && format->encode;
}

// Asks before a file replaces a picture that holds unsaved changes; a missing file replaces nothing.
bool LoadAnyway(const char *path) {
    return !FileExists(path) || PictureSaved() ||
           alert("The picture is not saved.", "Load anyway?", nullptr, "&Yes", "&No", 'y', 'n') == 1;
}
} // namespace

void FileAlert(const char *what, const char *path, FileStatus status, const char *detail) {
    char line[80];
    std::snprintf(line, sizeof line, "%s \"%.40s\"", what, get_filename(path));
    alert(line, FileStatusText(status), detail, "&OK", nullptr, 'o', 0);
}

bool PictureExtensionRead(const char *path) {
    return ReadFormat(path) != nullptr;
}

FileStatus LoadPictureFile(const char *path) {
    const Format *format = ReadFormat(path);
    if (format && format->image) return ImportImage(path, std::string(format->name) == "png");
    static FilePicture scratch; // 64 KB: not on the stack
    TakePicture(scratch);
    StartReading(scratch);
    FileStatus status = FileOk;
    const bool read = ReadByExtension(path, scratch, status);
    if (status != FileOk) return status;
    ExeCaption[0] = '\0';
    StoreUndo();
    if (read) {
        if (std::strcmp(get_extension(path), "prg") == 0) InitBmp(); // a C64 file starts from a new picture
        StorePicture(scratch);
    }
    return FileOk;
}

bool LoadFile(const char *chosen) {
    char path[PathSize];
    CopyPath(path, chosen);
    fix_filename_slashes(path);
    if (!FileExists(path)) { // a new file: the picture will be saved there
        CopyPath(SAVEpath, path);
        return true;
    }
    static PictureState before; // 64 KB: not on the stack
    TakeState(before, false);
    LoadingNotice();
    const FileStatus status = LoadPictureFile(path);
    if (status != FileOk) {
        FileAlert("Cannot load", path, status);
        return false;
    }
    CopyPath(SAVEpath, path);
    if (HoldsThePicture(path))
        MarkSaved();
    else
        MarkUnsaved(); // an image converted is in no file yet
    NoteLoad(before);
    ShowModeButtons(); // a multicolour file switches the mode
    ShowFileName();
    return true;
}

void OpenStartPicture(const char *argument) {
    if (argument && std::strlen(argument) >= static_cast<size_t>(PathSize)) {
        FileAlert("Cannot load", argument, FilePathTooLong);
        argument = nullptr; // the picture of the last session opens instead, under its own path
    }
    char path[PathSize];
    CopyPath(path, argument ? argument : SAVEpath);
    if (!LoadFile(path) && !argument) replace_filename(SAVEpath, SAVEpath, "untitled.pxb", PathSize);
}

int Load() {
    if (KeyShifts & (KB_LWIN_FLAG | KB_RWIN_FLAG | KB_MENU_FLAG)) return D_O_K;
    StopDispatcher();
    char chosen[PathSize];
    CopyPath(chosen, SAVEpath);
    if (FileSelector("Select File (.pxb/.prg/.bmp/.png) to open", chosen, SelectorFilter().c_str(), PathSize,
                     SelectorW, SelectorH) &&
        LoadAnyway(chosen))
        LoadFile(chosen); // a file that could not be read changes nothing, its path included
    ResetView();
    SetTimer();
    return Redraw;
}

int Save() {
    if (KeyShifts & KB_SHIFT_FLAG) return SavePNG();
    return SaveDialogLoop(*FormatNamed("pxb"), NameAndPath(*FormatNamed("pxb")), false, Written::Saved);
}

int QuickSave() {
    if (!(KeyShifts & KB_CTRL_FLAG)) return D_O_K;
    if (std::strcmp(get_extension(SAVEpath), "pxb") != 0 || !FileExists(SAVEpath)) return Save();
    StopDispatcher();
    const FileStatus status = WriteEditorPicture(*FormatNamed("pxb"), SAVEpath);
    if (status == FileOk)
        Report(Written::Saved, SAVEpath);
    else
        FileAlert("Cannot save", SAVEpath, status);
    SetTimer();
    return Redraw;
}

int ExportC64() {
    const Format &format = ExportFormat(Mode);
    return SaveDialogLoop(format, NameAndPath(format), false, Written::Export);
}

int ExportExe() {
    return SaveDialogLoop(*FormatNamed("exe"), NameAndPath(*FormatNamed("exe")), true, Written::Export);
}

int SavePNG() {
    PrevRightClick = 0;
    return SaveDialogLoop(*FormatNamed("png"), "You can now save a bitmap, give name and path.", false,
                          Written::Preview);
}

FileStatus WriteEditorPicture(const Format &format, const char *path) {
    if (format.preview) return SavePNGfile(path);
    static FilePicture picture; // 64 KB: not on the stack
    TakePicture(picture);
    return WritePictureFile(format, path, picture);
}

bool LoadPalette() {
    fix_filename_slashes(VPLpath);
    if (!FileExists(VPLpath)) return true;
    int colours[16], problemLine = 0;
    const FileStatus status = ReadPalette(VPLpath, colours, problemLine);
    if (status != FileOk) {
        PaletteAlert(status, problemLine);
        return false;
    }
    std::copy(colours, colours + 16, C64Palette);
    for (int i = 0; i < 16; i++) {
        Pixolithdialog[PalButtEntry + i].bg = C64Palette[i];
        object_message(&Pixolithdialog[PalButtEntry + i], MSG_DRAW, 0);
    }
    ShowPaletteName();
    return true;
}

int LoadVPL() {
    StopDispatcher();
    char current[PathSize];
    CopyPath(current, VPLpath);
    if (FileSelector("Select Palette File (.vpl) to open", VPLpath, "vpl", PathSize, SelectorW, SelectorH) &&
        !LoadPalette())
        CopyPath(VPLpath, current); // a palette that was refused does not become the current one
    BorderDrawer();
    GridDrawer(GridCol);
    PrevDrawer();
    DispSelCol();
    SetTimer();
    return Redraw;
}

FileStatus SavePNGfile(const char *path) {
    return SavePNGImage(path, CRTmode ? CRTpreview : Preview);
}

bool SetExtension(char *path, const char *extension) {
    const char *dot = std::strrchr(get_filename(path), '.');
    const size_t stem = dot ? static_cast<size_t>(dot - path) : std::strlen(path);
    if (stem + 1 + std::strlen(extension) >= static_cast<size_t>(PathSize)) return false;
    replace_extension(path, path, extension, PathSize);
    return true;
}

bool ForceExtension(char *path, const char *extension) {
    if (std::strcmp(get_extension(path), extension) == 0) return true;
    if (std::strlen(path) + 1 + std::strlen(extension) >= static_cast<size_t>(PathSize)) return false;
    std::strcat(path, ".");
    std::strcat(path, extension);
    return true;
}

void DefaultCaption() {
    if (ExeCaption[0]) return;
    std::snprintf(ExeCaption, sizeof ExeCaption, "%.*s", CaptionLength, get_filename(SAVEpath));
}
