// Status texts around the editing view and the tool bar.
#pragma once

extern const char HexChar[17]; ///< the digits of a colour index in hexadecimal

/// Redraws the whole tool bar.
void DispToolBar();
/// Redraws the drawing colours and the border colour with their swatches.
void DispSelCol();
/// Redraws the state texts of the toggle buttons.
void SettingDispl();
/// Redraws the preview magnification.
void PrevText();
/// Redraws the grid brightness ratio.
void dispGridBri();
/// Finds the cell under the pointer and redraws its line when it changed.
void CalcActChar();
/// Draws the progress line of a slow operation.
void ShowProgress(int percent);
