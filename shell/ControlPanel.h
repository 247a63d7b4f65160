// The control panel: one Allegro dialog of buttons, sliders and keyboard objects.
#pragma once

#include "picture/Modes.h"

#include <allegro.h>

// Entries of the control panel that the layout and the commands address by number.
constexpr int PalButtEntry = 1;       ///< palette buttons: entries 1..16
constexpr int BrightSliderEntry = 17; ///< brightness slider
constexpr int BlurSliderEntry = 18;   ///< PAL-blur slider
constexpr int BrightResetEntry = 19;  ///< "R" of the brightness slider
constexpr int BlurResetEntry = 20;    ///< "R" of the PAL-blur slider
constexpr int MenuButtEntry = 21;     ///< menu buttons: entries 21..28
constexpr int BrightGridEntry = 29;   ///< the toggles, BrightGrid, TestClash, Grid, CRT emul.: 29..32
constexpr int GridEntry = 31;         ///< the Grid toggle
constexpr int AFLIEntry = 33;         ///< the AFLI toggle
constexpr int ImportEntry = 34;       ///< the import-method toggle
constexpr int MCEntry = 35;           ///< the multicolour toggle

/// A mode toggle of the panel: its entry and the mode it switches to.
struct ModeButton {
    int entry;
    PictureMode mode;
};
constexpr ModeButton ModeButtons[] = {{AFLIEntry, PictureMode::AFLI}, {MCEntry, PictureMode::Multicolour}};

extern DIALOG Pixolithdialog[];      ///< the control panel
extern DIALOG_PLAYER *player;        ///< the running control panel
extern const char *shortButtName[8]; ///< menu captions of the compact layout
extern int RButt;                    ///< mouse button seen by the buttons: 1 right, 2 middle, 0 otherwise

/// Procedure of every key object: its command sees the modifiers held when its key was pressed.
int KeyCommandProc(int msg, DIALOG *d, int c);
/// Procedure of every button: records the mouse button, then runs the button's command when clicked.
int my_button_proc(int msg, DIALOG *d, int c);
/// Colours the mode toggles for the current mode (without redrawing them).
void ModeButtonColours();
/// Colours the mode toggles for the current mode and redraws them.
void ShowModeButtons();
/// Gives each palette button its colour from the palette.
void PalButtColours();
/// Multicolour: marks the palette button of B, when d is that button, with a small dot (its drawing does).
void MarkBackgroundButton(const DIALOG *d);
/// Redraws the palette buttons whose mark changed since the last call (B chosen, multicolour mode left).
void RedrawBackgroundMark();
