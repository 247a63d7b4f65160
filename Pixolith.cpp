// Pixolith: a picture editor for the Commodore 64's high-resolution bitmap mode.
// The entry point: start-up, the control panel's loop, shutdown.

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "display/Underlay.h"
#include "files/FileStatus.h"
#include "picture/Picture.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/FileCommands.h"
#include "shell/CurrentPicture.h"
#include "shell/Pages.h"
#include "shell/Recovery.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"
#include "shell/UnderlayCommands.h"
#include "tools/Selection.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

extern "C" {
extern void *allegro_icon; // the X11 window icon, read when the library starts
}

// The X display went away (closed, or its server ended): the picture goes to the recovery file and the
// editor ends at once, before the library's threads, which still talk to the display, can crash.
static int DisplayGone(Display *) {
    static std::atomic<bool> gone{false};
    if (gone.exchange(true))
        for (;;) pause(); // another thread ends the editor
    KeepRecoveryAtExit();
    static const char message[] = "Pixolith: the X display went away; the picture is kept for recovery\n";
    const ssize_t told = write(STDERR_FILENO, message, sizeof message - 1); // safe here, unlike stdio
    static_cast<void>(told);
    _exit(1);
}

static FileStatus OpenedConfig = FileOk; ///< what became of reading the configuration at start

static void UseBuiltInGuiColours() {
    gui_bg_color = C64Palette[6];
    gui_mg_color = C64Palette[3];
    gui_fg_color = C64Palette[14];
}

static void MainLoop() {
    for (;;) {
        if (GestureUnderWay) { // keys wait while a drag is under way: they act from its end on
            rest(1);
            continue;
        }
        ForgetReadPresses();
        if (!update_dialog(player)) break;
        if (CloseButtState && Quit() == D_CLOSE) break;
        if (PrevRightClick) SavePNG();
        KeepRecovery();
        UpdateNotice();
    }
    KeepRecovery(true); // a quit without saving keeps the picture for the next start
    ReleaseRecovery();
}

// Tells, in an alert and on the standard error, that the configuration file is not used or not written.
static void ConfigAlert(const char *what, FileStatus status, const char *consequence) {
    std::fprintf(stderr, "Pixolith: %s %s: %s %s\n", what, ConfigPath, FileStatusText(status), consequence);
    char line[80];
    std::snprintf(line, sizeof line, "%s \"%s\"", what, ConfigFile);
    alert(line, FileStatusText(status), consequence, "&OK", nullptr, 'o', 0);
}

static void ShutDown() {
    remove_timer(); // no tick may draw with a bitmap released below
    const FileStatus written = WriteConfig(ConfigPath);
    if (written != FileOk && written != OpenedConfig)
        ConfigAlert("Cannot write", written, "The settings of this session are lost.");
    show_mouse(nullptr);
    DestroyBitmaps();
    SetUnderlay(nullptr);
    shutdown_dialog(player); // its result is the object that closed the panel, not an exit status
}

int main(int argc, char *argv[]) {
    allegro_icon = PixolithIcon;
    set_uformat(U_ASCII);
    if (allegro_init() != 0) {
        std::fprintf(stderr, "Pixolith: cannot start: %s\n",
                     StartFailureReason(allegro_error, std::getenv("DISPLAY")).c_str());
        return 1;
    }
    UseFileNamesAsBytes();
    XSetIOErrorHandler(DisplayGone);
    set_close_button_callback(CloseButton);
    install_keyboard();
    RecordKeyPresses();
    install_mouse();
    enable_hardware_cursor();
    install_timer();
    clear_keybuf();

    get_executable_name(ConfigPath, PathSize);
    replace_filename(ConfigPath, ConfigPath, ConfigFile, PathSize);
    OpenedConfig = OpenConfigFile(ConfigPath);
    SetRecoveryPath(ConfigPath);
    ReadConfig();
    ModeButtonColours();
    set_window_title("Pixolith 1.29 - Hires Bitmap Editor for C64 - Tolvane");
    set_color_depth(24);
    SizeGUI();
    position_mouse_z(MagnifyFactor);
    WheelBuf = MagnifyFactor;
    set_color_conversion(COLORCONV_TOTAL);
    InitBmp();
    CreateBitmaps();
    UseBuiltInGuiColours();
    PalButtColours();
    player = init_dialog(Pixolithdialog, -1);
    update_dialog(player);
    show_mouse(screen);
    if (OpenedConfig != FileOk)
        ConfigAlert("Cannot use", OpenedConfig, "The settings start from their defaults.");

    const bool restore = OfferRecovery();
    if (!LoadPalette()) CopyPath(VPLpath, DefaultVPLpath); // the next start does not stumble over it again
    MarkSaved(); // a new picture; the start picture's load says whether it is as its file holds it
    OpenStartPicture(argc == 2 ? argv[1] : nullptr);
    ClearSparePage();
    if (restore) RestoreRecovery();
    CopyCutSelection(false); // the clipboard starts with the whole picture
    OpenStartUnderlay();

    BorderDrawer();
    GridDrawer(GridCol);
    PrevDrawer();
    DrawPanelTexts();
    InputProcessing = 0;
    SetTimer();

    MainLoop();
    ShutDown();
    return 0;
}
END_OF_MAIN()
