#include "shell/Startup.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Underlay.h"
#include "files/ConfigText.h"
#include "files/FileBytes.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/ControlPanel.h"
#include "shell/CurrentPicture.h"
#include "shell/Dispatcher.h"
#include "shell/Pages.h"
#include "shell/Recovery.h"
#include "shell/UnderlayCommands.h"
#include "tools/Selection.h"
#include "tools/Symmetry.h"

#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

char ConfigPath[PathSize];
const char ConfigFile[] = "Pixolith.cfg";
char SAVEpath[PathSize] = "untitled.pxb";
const char DefaultVPLpath[] = "palettes/varkel.vpl";
char VPLpath[PathSize] = "palettes/varkel.vpl";
const char *IniPath = nullptr;

std::atomic<int> CloseButtState{0};
std::atomic<int> PrevRightClick{0};

// ---------------------------------------------------------------- start-up

std::string StartFailureReason(const char *allegroError, const char *display) {
    if (allegroError && *allegroError) return allegroError;
    if (!display || !*display) return "no X display is set (DISPLAY is empty); Pixolith needs an X11 desktop";
    return std::string("the X display \"") + display + "\" cannot be opened";
}

void StartWithoutDisplay(int w, int h) {
    static bool started = false;
    if (!started) {
        set_uformat(U_ASCII); // text is single bytes, as in the window
        install_allegro(SYSTEM_NONE, &errno, atexit);
        UseFileNamesAsBytes();
        started = true;
    }
    set_color_depth(24);
    // Without a window Allegro packs 24-bit colours as BGR; the editor writes 0xRRGGBB like the X11 window.
    _rgb_r_shift_24 = 16;
    _rgb_g_shift_24 = 8;
    _rgb_b_shift_24 = 0;
    DestroyBitmaps(); // the screen areas go with the screen
    if (screen) destroy_bitmap(screen);
    screen = create_bitmap(w, h);
    clear_to_color(screen, 0);
}

void UseFileNamesAsBytes() {
    set_filename_encoding(U_ASCII);
}

// ---------------------------------------------------------------- layout

int ChooseMagnification(int desktopW, int desktopH) {
    for (int m = 4; m > 2; m--) {
        SetMagnification(m);
        if (GuiSizeX < desktopW && GuiSizeY < desktopH - 45) return m;
    }
    SetMagnification(2); // the smallest layout is taken even when it does not fit
    return 2;
}

void ComputeLayout() {
    CRTemu_treshold = Mag_min + 4;
    ComputePlaces();
}

static void PlaceObject(int entry, const Rect &place) {
    DIALOG &object = Pixolithdialog[entry];
    object.x = place.x;
    object.y = place.y;
    object.w = place.w;
    object.h = place.h;
}

void PlacePanelObjects() {
    for (int i = 0; i < 16; i++)
        PlaceObject(PalButtEntry + i,
                    {PalButtPosX + i * PalButtSizeX, PalButtPosY, PalButtSizeX, PalButtSizeY});
    const std::pair<int, PanelPlace> objects[] = {
        {BrightSliderEntry, AtBrightnessSlider},
        {BlurSliderEntry, AtBlurSlider},
        {BrightResetEntry, AtBrightnessReset},
        {BlurResetEntry, AtBlurReset},
        {ImportEntry, AtToggle},
        {BrightGridEntry + 3, PanelPlace(AtToggle + 1)},
        {GridEntry, PanelPlace(AtToggle + 2)},
        {BrightGridEntry + 1, PanelPlace(AtToggle + 3)},
        {BrightGridEntry, PanelPlace(AtToggle + 4)},
        {AFLIEntry, AtModeButton},
        {MCEntry, PanelPlace(AtModeButton + 1)},
    };
    for (const auto &[entry, place] : objects) PlaceObject(entry, Places[place]);
    const bool compact = Mag_min < 3;
    for (int p = 0; p < 8; p++) {
        PlaceObject(MenuButtEntry + p, Places[AtMenu + p]);
        if (compact) Pixolithdialog[MenuButtEntry + p].dp = const_cast<char *>(shortButtName[p]);
    }
}

void SizeGUI() {
    remove_timer();
    int desktopW = 0, desktopH = 0;
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = desktopH = 0;
    ChooseMagnification(desktopW, desktopH);
    set_gfx_mode(GFX_AUTODETECT_WINDOWED, GuiSizeX, GuiSizeY, 0, 0);
    ComputeLayout();
    PlacePanelObjects();
}

// ---------------------------------------------------------------- configuration

void CopyPath(char *buffer, const char *path) {
    std::strncpy(buffer, path, PathSize - 1);
    buffer[PathSize - 1] = '\0';
}

namespace {
constexpr char ConfigHeader[] = "\n#Pixolith Configuration File (in Allegro format)\n\n";
std::string configText;           ///< the configuration file's text as read, its bytes as they are
FileStatus configStatus = FileOk; ///< what became of reading it: anything but FileOk leaves it alone
} // namespace

void CreateConfigIfMissing(const char *path) {
    if (FileExists(path)) return;
    const std::string header = ConfigHeader;
    // when it cannot be created start-up goes on; the settings are simply not kept
    WriteFileSafely(path, false, std::vector<unsigned char>(header.begin(), header.end()), Link::Replace);
}

void UseConfigText(const std::string &text) {
    configText = text;
    set_config_data(text.data(), static_cast<int>(text.size()));
}

FileStatus OpenConfigFile(const char *path) {
    CreateConfigIfMissing(path);
    std::vector<unsigned char> text;
    // never waiting for a FIFO, never reading more than a configuration can be
    configStatus = ReadFileBytes(path, false, text, LargestConfigFile);
    if (configStatus == FileCannotOpen && !FileExists(path)) configStatus = FileOk; // a folder not writable
    // The library reads the settings from memory; the paths are taken from the bytes themselves.
    UseConfigText(configStatus == FileOk ? std::string(text.begin(), text.end()) : "");
    return configStatus;
}

// An integer setting: the default when the key is missing or not a number, else clamped into its range.
static int ReadSetting(const char *key, int fallback, int low, int high) {
    IniPath = get_config_string("settings", key, nullptr);
    if (!IniPath) return fallback;
    char *end = nullptr;
    const long value = std::strtol(IniPath, &end, 0);
    if (end == IniPath) return fallback;
    if (value < low) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}

// The bytes of a path an earlier version wrote, each byte as the UTF-8 of the character of that number;
// empty when the text is no such thing.
static std::string Undoubled(const std::string &text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= text.size() || (text[i + 1] & 0xC0) != 0x80) return "";
        bytes += static_cast<char>((c & 3) << 6 | (text[++i] & 63));
    }
    return bytes;
}

// A path replaces the whole buffer, cut to its size; a missing key leaves the buffer as it is. It is the
// bytes written in the file; a path the file holds as each byte made a character of its own (as earlier
// versions wrote them) is found as well.
static void ReadPath(const char *key, char *buffer) {
    std::string path;
    if (!ConfigValue(configText, "paths", key, path)) return;
    const std::string earlier = Undoubled(path);
    if (!FileExists(path.c_str()) && !earlier.empty() && FileExists(earlier.c_str())) path = earlier;
    CopyPath(buffer, path.c_str());
}

void ReadConfig() {
    GridMode = ReadSetting("gridmode", 1, 0, 2);
    SetPictureMode(ModeStoredAs(ReadSetting("AFLImode", 0, INT32_MIN, INT32_MAX) != 0,
                                ReadSetting("multicolour", 0, INT32_MIN, INT32_MAX) != 0));
    BackgroundCol = static_cast<unsigned char>(ReadSetting("background", 0, 0, 15));
    ClashTestMode = ClashModeOf(ReadSetting("clashtestmode", 4, 0, 4));
    EnableBriGrid = ReadSetting("enablebrigrid", 1, 0, 1);
    BudgetWash = ReadSetting("budgetwash", 0, 0, 1);
    UnderlayOpacity = ReadSetting("underlayopacity", 0, 0, 3);
    CRTmode = ReadSetting("CRTmode", 1, 0, 3);
    PALblur = ReadSetting("palblur", 180, 0, 255);
    Pixolithdialog[BlurSliderEntry].d2 = PALblur;
    Brightness = ReadSetting("brightness", 128, 0, 255);
    Pixolithdialog[BrightSliderEntry].d2 = Brightness;
    const int method = ReadSetting("importmethod", 0, INT32_MIN, INT32_MAX);
    ImportMethod = method >= 0 && method <= 3 ? method : 0; // a method this editor does not know: its own
    PasteTransparent = ReadSetting("transparentpaste", 0, 0, 1);
    SymmetryMode = ReadSetting("symmetry", 0, 0, 3);
    SymmetryAxisX = ReadSetting("symmetryaxisx", FieldSizeX / 2 - 1, 0, FieldSizeX - 1);
    SymmetryAxisY = ReadSetting("symmetryaxisy", FieldSizeY / 2 - 1, 0, FieldSizeY - 1);
    ReadPath("savepath", SAVEpath);
    ReadPath("vplpath", VPLpath);
    ReadPath("underlay", UnderlayPath);
}

FileStatus WriteConfig(const char *path) {
    if (configStatus != FileOk) return configStatus; // warned at start: the file is left as it is
    std::string text = configText.empty() ? ConfigHeader : configText;
    const auto setting = [&text](const char *key, int value) {
        SetConfigValue(text, "settings", key, std::to_string(value));
    };
    setting("gridmode", GridMode);
    setting("AFLImode", Rules().afliFlag ? 1 : 0);
    setting("multicolour", Rules().wideFlag ? 1 : 0);
    setting("background", BackgroundCol);
    setting("clashtestmode", ClashNumber(ClashTestMode));
    setting("enablebrigrid", EnableBriGrid);
    setting("budgetwash", BudgetWash ? 1 : 0);
    setting("underlayopacity", UnderlayOpacity);
    setting("CRTmode", CRTmode);
    setting("palblur", PALblur);
    setting("brightness", Brightness);
    setting("importmethod", ImportMethod);
    setting("transparentpaste", PasteTransparent);
    setting("symmetry", SymmetryMode);
    setting("symmetryaxisx", SymmetryAxisX);
    setting("symmetryaxisy", SymmetryAxisY);
    SetConfigValue(text, "paths", "savepath", SAVEpath);
    SetConfigValue(text, "paths", "vplpath", VPLpath);
    SetConfigValue(text, "paths", "underlay", UnderlayPath);
    const FileStatus status =
        WriteFileSafely(path, false, std::vector<unsigned char>(text.begin(), text.end()), Link::Replace);
    if (status == FileOk) UseConfigText(text);
    return status;
}

// ---------------------------------------------------------------- quitting

int FileSelector(const char *message, char *path, const char *extensions, int size, int w, int h) {
    // The selector's names are UTF-8 as the system's are: typed and listed names reach the path as their
    // bytes.
    set_uformat(U_UTF8);
    set_filename_encoding(U_UTF8);
    const int chosen = file_select_ex(message, path, extensions, size, w, h);
    UseFileNamesAsBytes();
    set_uformat(U_ASCII);
    return chosen;
}

void CloseButton() {
    CloseButtState = -1;
}

int Quit() {
    StopDispatcher();
    const char *lines[2] = {};
    int line = 0;
    if (!PictureSaved())
        lines[line++] = SpareUnsaved() ? "Neither page is saved." : "The picture is not saved.";
    else if (SpareUnsaved())
        lines[line++] = "The spare page is not saved.";
    if (RecoveryFailing()) lines[line++] = "The picture could not be kept for recovery.";
    if (alert("Really Quit?", lines[0], lines[1], "&Yes", "&No", 'y', 'n') == 1) return D_CLOSE;
    CloseButtState = 0;
    position_mouse_z(WheelBuf); // wheel turns made while the question was open are no zoom
    SetTimer();
    return D_REDRAWME | D_WANTFOCUS;
}
