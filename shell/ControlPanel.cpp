#include "shell/ControlPanel.h"

#include "display/EditView.h"
#include "display/KeyPress.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/BudgetCommands.h"
#include "shell/ColourCommands.h"
#include "shell/Dispatcher.h"
#include "shell/DrawModeCommands.h"
#include "shell/FileCommands.h"
#include "shell/FitCommands.h"
#include "shell/Pages.h"
#include "shell/PanelCommands.h"
#include "shell/Startup.h"
#include "shell/UnderlayCommands.h"
#include "shell/UndoCommands.h"
#include "shell/ViewCommands.h"
#include "tools/Selection.h"

#include <utility>

DIALOG_PLAYER *player = nullptr;
int RButt = 0;
const char *shortButtName[8] = {"&Load Pic.", "Load &Pal.", "Clear Pic.", "&Help",
                                "&Save Pic",  "Export C64", "Export Exe", "&Quit"};

namespace {
using Command = int (*)();
using SliderCallback = int (*)(void *, int);
constexpr int NoColour = 16; // d1 of every button that is not a palette button

void *CommandOf(Command command) {
    return reinterpret_cast<void *>(command);
}

// A key's command runs between ticks: a tick never sees a setting or the screen half changed. A command
// that closes the panel leaves the dispatcher stopped.
template <Command command> int BetweenTicks() {
    StopDispatcher();
    const int result = command();
    if (result != D_CLOSE) SetTimer();
    return result;
}

void *CallbackOf(SliderCallback callback) {
    return reinterpret_cast<void *>(callback);
}

int QuitCommand() {
    return Quit();
}
} // namespace

#define PALBUTT(caption, fg, flags, index)                                                                   \
    { my_button_proc, 0, 0, 0, 0, fg, 0, 0, flags, index, 0, (void *)caption, nullptr, CommandOf(ChangeCol) }
#define SLIDER(value, callback)                                                                              \
    {                                                                                                        \
        d_slider_proc, 0, 0, 0, 0, 0x8090a0, GUIbgColor, 0, D_DIRTY, 255, value, nullptr,                    \
            CallbackOf(callback), nullptr                                                                    \
    }
#define RESETBUTT(command)                                                                                   \
    {                                                                                                        \
        my_button_proc, 0, 0, 0, 0, 0x8090a0, GUIbgColor, 0, D_EXIT | D_DIRTY, NoColour, 0, (void *)"R",     \
            nullptr, CommandOf(command)                                                                      \
    }
#define MENUBUTT(caption, key, command)                                                                      \
    {                                                                                                        \
        my_button_proc, 0, 0, 0, 0, 0xf0f0f0, 0x808080, key, D_EXIT | D_DIRTY, NoColour, 0, (void *)caption, \
            nullptr, command                                                                                 \
    }
#define KEYOBJ(scancode, command)                                                                            \
    {                                                                                                        \
        KeyCommandProc, 0, 0, 0, 0, 0, 0, 0, 0, scancode, 0, CommandOf(BetweenTicks<command>), nullptr,      \
            nullptr                                                                                          \
    }

DIALOG Pixolithdialog[] = {
    {d_clear_proc, 0, 0, 0, 0, 0, GUIbgColor, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    PALBUTT("0&0", 0xffffff, D_EXIT, 0),
    PALBUTT("0&1", 0, D_EXIT | D_DIRTY, 1),
    PALBUTT("0&2", 0, D_EXIT | D_DIRTY, 2),
    PALBUTT("0&3", 0, D_EXIT | D_DIRTY, 3),
    PALBUTT("0&4", 0, D_EXIT | D_DIRTY, 4),
    PALBUTT("0&5", 0, D_EXIT | D_DIRTY, 5),
    PALBUTT("0&6", 0, D_EXIT | D_DIRTY, 6),
    PALBUTT("0&7", 0, D_EXIT | D_DIRTY, 7),
    PALBUTT("0&8", 0, D_EXIT | D_DIRTY, 8),
    PALBUTT("0&9", 0, D_EXIT | D_DIRTY, 9),
    PALBUTT("0&A", 0, D_EXIT | D_DIRTY, 10),
    PALBUTT("0&B", 0, D_EXIT | D_DIRTY, 11),
    PALBUTT("0&C", 0, D_EXIT | D_DIRTY, 12),
    PALBUTT("0&D", 0, D_EXIT | D_DIRTY, 13),
    PALBUTT("0&E", 0, D_EXIT | D_DIRTY, 14),
    PALBUTT("0&F", 0, D_EXIT | D_DIRTY, 15),
    SLIDER(128, SetBrightness),
    SLIDER(180, SetBlur),
    RESETBUTT(ResetBrightness),
    RESETBUTT(ResetPALblur),
    MENUBUTT("&Load Picture", 'l', CommandOf(Load)),
    MENUBUTT("Load &Palette", 'p', CommandOf(LoadVPL)),
    MENUBUTT("Clear Picture", 0, CommandOf(ClearBmp)),
    MENUBUTT("&Help", 'h', CommandOf(Help)),
    MENUBUTT("&Save Picture", 's', CommandOf(Save)),
    MENUBUTT("Export C64bmp", 0, CommandOf(ExportC64)),
    MENUBUTT("Export C64exe", 0, CommandOf(ExportExe)),
    MENUBUTT("&Quit", 'q', CommandOf(QuitCommand)),
    MENUBUTT("BrightGrid", 0, CommandOf(ToggleBriGrid)),
    MENUBUTT("&TestClash", 't', CommandOf(ClashTest)),
    MENUBUTT("&Grid", 'g', CommandOf(ToggleGrid)),
    MENUBUTT("C&RT emul.", 'r', CommandOf(ToggleCRTemul)),
    MENUBUTT("AFLI", 0, CommandOf(ToggleAFLImode)),
    MENUBUTT("&Import", 'i', CommandOf(ToggleImport)),
    MENUBUTT("MC", 0, CommandOf(ToggleMCmode)),
    KEYOBJ(KEY_ESC, QuitCommand),
    KEYOBJ(KEY_M, ToggleMCmode),
    KEYOBJ(KEY_J, PageKey),
    KEYOBJ(KEY_PLUS_PAD, Pluser),
    KEYOBJ(KEY_MINUS_PAD, Minuser),
    KEYOBJ(KEY_SPACE, Spacer),
    KEYOBJ(KEY_DEL, Deleter),
    KEYOBJ(KEY_BACKSPACE, Deleter),
    KEYOBJ(KEY_V, Veer),
    KEYOBJ(KEY_STOP, NextClash),
    KEYOBJ(KEY_COMMA, PreviousClash),
    KEYOBJ(KEY_X, Cutter),
    KEYOBJ(KEY_HOME, Homer),
    KEYOBJ(KEY_END, Ender),
    KEYOBJ(KEY_PGUP, PageUp),
    KEYOBJ(KEY_PGDN, PageDn),
    KEYOBJ(KEY_LEFT, Lefter),
    KEYOBJ(KEY_RIGHT, Righter),
    KEYOBJ(KEY_UP, Upper),
    KEYOBJ(KEY_DOWN, Downer),
    KEYOBJ(KEY_Z, Zeer),
    KEYOBJ(KEY_Y, Yeer),
    KEYOBJ(KEY_TAB, PickColor1),
    KEYOBJ(KEY_TILDE, SwapColor12),
    KEYOBJ(KEY_0, SelCol0),
    KEYOBJ(KEY_1, SelCol1),
    KEYOBJ(KEY_2, SelCol2),
    KEYOBJ(KEY_3, SelCol3),
    KEYOBJ(KEY_4, SelCol4),
    KEYOBJ(KEY_5, SelCol5),
    KEYOBJ(KEY_6, SelCol6),
    KEYOBJ(KEY_7, SelCol7),
    KEYOBJ(KEY_8, SelCol8),
    KEYOBJ(KEY_9, SelCol9),
    KEYOBJ(KEY_A, SelColA),
    KEYOBJ(KEY_B, SelColB),
    KEYOBJ(KEY_C, SelColC),
    KEYOBJ(KEY_D, SelColD),
    KEYOBJ(KEY_E, SelColE),
    KEYOBJ(KEY_F, SelColF),
    KEYOBJ(KEY_F1, F1er),
    KEYOBJ(KEY_F2, F2er),
    KEYOBJ(KEY_F3, F3er),
    KEYOBJ(KEY_F4, F4er),
    KEYOBJ(KEY_F5, F5er),
    KEYOBJ(KEY_F6, F6er),
    KEYOBJ(KEY_F7, F7er),
    KEYOBJ(KEY_F8, F8er),
    KEYOBJ(KEY_F9, F9er),
    KEYOBJ(KEY_F10, F10er),
    KEYOBJ(KEY_F11, F11er),
    KEYOBJ(KEY_F12, F12er),
    KEYOBJ(KEY_K, Flipper),
    KEYOBJ(KEY_O, Turner),
    KEYOBJ(KEY_U, UKey),
    KEYOBJ(KEY_W, SymmetryKey),
    KEYOBJ(KEY_EQUALS, EqualsKey),
    KEYOBJ(KEY_S, QuickSave),
    KEYOBJ(KEY_OPENBRACE, DecPenDiameter),
    KEYOBJ(KEY_CLOSEBRACE, IncPenDiameter),
    {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

static_assert(sizeof(Pixolithdialog) / sizeof(Pixolithdialog[0]) == 98, "the panel has 98 objects");

int KeyCommandProc(int msg, DIALOG *d, int c) {
    if (msg == MSG_XCHAR && ((c >> 8) == d->d1 || (c >> 8) == d->d2)) TakeModifiersOf(c);
    return d_keyboard_proc(msg, d, c);
}

int my_button_proc(int msg, DIALOG *d, int c) {
    if (msg == MSG_KEY) TakeModifiersOf(c); // its shortcut key
    if (msg == MSG_CLICK) TakeModifiersNow();
    if (mouse_b & 2)
        RButt = 1;
    else if (mouse_b & 4)
        RButt = 2;
    else
        RButt = 0;
    const int result = d_button_proc(msg, d, c);
    if (msg == MSG_DRAW) MarkBackgroundButton(d);
    if (result != D_CLOSE) return result;
    if (!d->dp3) return D_O_K; // only a confirmed quit may close the panel
    SelCol = static_cast<unsigned char>(d->d1);
    return reinterpret_cast<Command>(d->dp3)();
}

void ModeButtonColours() {
    for (const auto &[entry, mode] : ModeButtons) {
        const bool on = mode == Mode;
        DIALOG &button = Pixolithdialog[entry];
        button.fg = on ? 0xf0f0f0 : 0x404040; // greyed while the mode is off
        button.bg = on ? 0x808080 : 0x000000;
    }
}

void ShowModeButtons() {
    ModeButtonColours();
    for (const ModeButton &button : ModeButtons) object_message(&Pixolithdialog[button.entry], MSG_DRAW, 0);
}

void MarkBackgroundButton(const DIALOG *d) {
    const bool palette = d >= &Pixolithdialog[PalButtEntry] && d < &Pixolithdialog[PalButtEntry + 16];
    if (!palette || Rules().background != BackgroundKind::Picture || d->d1 != BackgroundCol) return;
    // a white dot framed in black shows on every colour
    rectfill(gui_get_screen(), d->x + 3, d->y + 3, d->x + 8, d->y + 8, 0x000000);
    rectfill(gui_get_screen(), d->x + 4, d->y + 4, d->x + 7, d->y + 7, 0xFFFFFF);
}

void RedrawBackgroundMark() {
    static int marked = -1; // the palette button marked as B, -1 for none
    const int now = Rules().background == BackgroundKind::Picture ? BackgroundCol : -1;
    if (now == marked) return;
    for (int button : {marked, now})
        if (button >= 0) object_message(&Pixolithdialog[PalButtEntry + button], MSG_DRAW, 0);
    marked = now;
}

void PalButtColours() {
    for (int i = 0; i < 16; i++) Pixolithdialog[PalButtEntry + i].bg = C64Palette[i];
}
