#include "shell/PanelCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"

#include <allegro.h>

namespace {
constexpr int Redraw = D_REDRAWME | D_WANTFOCUS; // redraw the calling object and give it the focus

// A toggle steps backwards when clicked with the right button or with Shift held.
bool Backwards() {
    return RButt == 1 || (KeyShifts & KB_SHIFT_FLAG);
}

// The next value of a setting that runs 0 .. count - 1 round in a circle.
int Step(int value, int count, bool backwards) {
    return backwards ? (value + count - 1) % count : (value + 1) % count;
}

// Redraws the editing view, the state texts and (after grid-related changes) the grid brightness ratio.
void ViewAndTexts(bool gridRatio) {
    GridDrawer(GridCol);
    SettingDispl();
    if (gridRatio) dispGridBri();
}

int TakeSlider(int &setting, int entry) {
    StopDispatcher();
    setting = Pixolithdialog[entry].d2;
    GridDrawer(GridCol);
    PrevDrawer();
    SetTimer();
    return Redraw;
}

int ResetSlider(int entry, int value, int (*take)(void *, int)) {
    Pixolithdialog[entry].d2 = value;
    object_message(&Pixolithdialog[entry], MSG_DRAW, 0);
    return take(nullptr, 0);
}
} // namespace

int ToggleGrid() {
    StopDispatcher();
    GridMode = Step(GridMode, 3, Backwards());
    ViewAndTexts(true);
    SetTimer();
    return Redraw;
}

int ClashTest() {
    StopDispatcher();
    const bool backwards = Backwards();
    ClashTestMode = ClashModeOf(Step(ClashNumber(ClashTestMode), 5, backwards));
    // a wrap-around (to OFF forwards, to SET backwards) needs no new count of the clashes
    const bool wrapped = ClashTestMode == (backwards ? ClashMode::Set : ClashMode::Off);
    if (!wrapped) DetectClashes();
    ViewAndTexts(false);
    SetTimer();
    return Redraw;
}

int ToggleCRTemul() {
    StopDispatcher();
    CRTmode = Step(CRTmode, 4, Backwards());
    GridDrawer(GridCol);
    PrevDrawer();
    SettingDispl();
    SetTimer();
    return Redraw;
}

int ToggleBriGrid() {
    StopDispatcher();
    EnableBriGrid = EnableBriGrid ? 0 : 1;
    ViewAndTexts(true);
    SetTimer();
    return Redraw;
}

void SwitchPictureMode(PictureMode mode) {
    SetPictureMode(mode);
    ShowModeButtons();
    DetectClashes(); // the marks follow the rule in force
    DispSelCol();
}

namespace {
// A mode toggle: on switches to its mode, off back to hires.
int ToggleMode(PictureMode mode) {
    StopDispatcher();
    SwitchPictureMode(Mode == mode ? PictureMode::Hires : mode);
    ShowNotice(Rules().notice);
    ViewAndTexts(true);
    PrevDrawer();
    SetTimer();
    return Redraw;
}
} // namespace

int ToggleAFLImode() {
    return ToggleMode(PictureMode::AFLI);
}

int ToggleMCmode() {
    return ToggleMode(PictureMode::Multicolour);
}

int ToggleImport() {
    StopDispatcher();
    ImportMethod = Step(ImportMethod, 4, Backwards());
    SettingDispl();
    SetTimer();
    return Redraw;
}

int SetBrightness(void *, int) {
    return TakeSlider(Brightness, BrightSliderEntry);
}

int SetBlur(void *, int) {
    return TakeSlider(PALblur, BlurSliderEntry);
}

int ResetBrightness() {
    return ResetSlider(BrightSliderEntry, 128, SetBrightness);
}

int ResetPALblur() {
    return ResetSlider(BlurSliderEntry, DefaultBlur, SetBlur);
}

int Help() {
    static const char *const lines[] = {
        "mouse->left:colour 1, right:colour 2, middle:move, scroll:zoom",
        "0..9 A..F - select drawcolour, with SHIFT - drawcolour 2",
        "SPACE-zoomswitch, F1..F4-pendiameter, F5..F8-drawingmode",
        "M - multicolour mode; its background: SHIFT+ALT+colour",
        "J - swap with the spare page, SHIFT+J - copy onto it",
        "V - colour budget wash, . and , - next and previous clash",
        "I - how Load Picture imports BMP and PNG images: EDIT the",
        "editor's own import under the clash mode, BEST the best",
        "colours of each cell (and B in multicolour), ORDER, DIFF.",
        "them dithered. Dither photographs; EDIT, BEST pixel art",
        "F12 - brush: the clipboard is the pen (F1..F4: round pens)",
        "K - flip the clipboard (SHIFT: upside down), O - turn it",
        "clockwise (SHIFT: anticlockwise), U - transparent paste:",
        "pastes and the brush leave out the clipboard's drawcolour 2",
        "SHIFT+U - a BMP or PNG image as a tracing underlay over the",
        "view, never saved; ALT+U - its opacity: 0, 25, 50, 75%",
        "= - fit: the clashing cells under the mouse (selection tool:",
        "in the selection) take the best colours of their own pixels",
        "+ - the underlay converted into them by the import method",
        "W - symmetry: off, left-right, top-bottom, four-way (SHIFT:",
        "back); ALT+W - its axes after the pixel under the mouse",
        "L - load, S - save (SHIFT: the preview as PNG), P - palette",
        "CTRL+S - save to the picture's own .pxb at once, Q/ESC - quit",
        "CTRL+Z - undo, CTRL+Y or CTRL+SHIFT+Z - redo, H - this help",
    };
    constexpr int LineCount = sizeof lines / sizeof lines[0];
    constexpr int LinePitch = 12; // 4 pixels between the 8-pixel lines
    constexpr int TextWidth = 62 * 8, Margin = 24, ButtonY = 16 + LinePitch * LineCount + 8;
    constexpr int HelpFG = 0xFFFFFF; // white on the boxes' background reads well
    static DIALOG box[LineCount + 4];
    box[0] = {d_shadow_box_proc, 0,       0,      TextWidth + 2 * Margin, ButtonY + 28, 0, 0, 0, 0, 0, 0,
              nullptr,           nullptr, nullptr};
    for (int i = 0; i < LineCount; i++)
        box[1 + i] = {d_ctext_proc,
                      0,
                      16 + LinePitch * i,
                      TextWidth + 2 * Margin,
                      8,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      const_cast<char *>(lines[i]),
                      nullptr,
                      nullptr};
    const char *button = "Check out the README.txt for more details!";
    box[LineCount + 1] = {d_button_proc,
                          (TextWidth + 2 * Margin - 352) / 2,
                          ButtonY,
                          352,
                          16,
                          0,
                          0,
                          '\r',
                          D_EXIT,
                          0,
                          0,
                          const_cast<char *>(button),
                          nullptr,
                          nullptr};
    box[LineCount + 2] = {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr};
    box[LineCount + 3] = {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr};
    StopDispatcher();
    set_dialog_color(box, HelpFG, gui_bg_color);
    centre_dialog(box);
    popup_dialog(box, LineCount + 1);
    SetTimer();
    return Redraw;
}

// What "Clear Picture" does once its question is answered. Not static: the unit tests call it, as nobody
// answers an alert there.
void ClearAnswered(bool yes) {
    if (yes) {
        StoreUndo();
        InitBmp();
        GridDrawer(GridCol);
        PrevDrawer();
    } else {
        CloseButtState = 0;         // a close request made while the question was open is dropped
        position_mouse_z(WheelBuf); // and wheel turns made meanwhile are no zoom
    }
}

int ClearBmp() {
    StopDispatcher();
    ClearAnswered(alert("Really Clear the whole Bitmap?", nullptr, nullptr, "&Yes", "&No", 'y', 'n') == 1);
    SetTimer();
    return D_REDRAWME | D_WANTFOCUS;
}
