// The control panel's own commands: the mode toggles, the sliders with their reset buttons, the help box.
#pragma once

#include "picture/Picture.h"

/// Grid: none, cells and pixels, cells only. Backwards with the right button or Shift.
int ToggleGrid();
/// Clash mode: OFF, TEST, DENY, REUSE, SET. Backwards with the right button or Shift.
int ClashTest();
/// Television look: off, preview, both, editing view only. Backwards with the right button or Shift.
int ToggleCRTemul();
/// Brightness compensation of the pixel grid on or off.
int ToggleBriGrid();
/// Switches the picture's mode and shows it: the mode toggles, the clash marks of its rule, B's swatch.
void SwitchPictureMode(PictureMode mode);
/// What a mode toggle says on the notice line it switched to: "Hires mode", "AFLI mode", "Multicolour mode".
/// Two colours per cell, or per 8x1 slice with the FLI strip (AFLI); AFLI on leaves multicolour mode.
int ToggleAFLImode();
/// Multicolour mode on or off (m): wide pixels, three colours a cell besides B; on, it leaves AFLI mode.
int ToggleMCmode();
/// Import method of Load Picture: the editor's own, best pair, best pair with ordered dither, with diffusion.
/// Backwards with the right button or Shift.
int ToggleImport();
/// Brightness slider callback: takes the slider's value (the arguments the slider passes are not used).
int SetBrightness(void *unused = nullptr, int value = 0);
/// PAL-blur slider callback: takes the slider's value likewise.
int SetBlur(void *unused = nullptr, int value = 0);
/// "R" of the brightness slider: back to 128.
int ResetBrightness();
/// "R" of the PAL-blur slider: back to the default blur.
int ResetPALblur();
/// The help box: the mouse, the colour keys, the zoom and pen keys, and the import methods.
int Help();
/// "Clear Picture": the whole picture cleared after a question.
int ClearBmp();
/// What follows the clear question: Yes clears the picture as one undo step; No leaves it and drops a
/// pending close request and the wheel turns made meanwhile.
void ClearAnswered(bool yes);
