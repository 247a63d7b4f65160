// Status texts around the editing view and the tool bar.
#pragma once

#include "display/Layout.h"
#include "picture/Budget.h"
#include "picture/Picture.h"

#include <string>

extern const char HexChar[17];   ///< the digits of a colour index in hexadecimal
extern int TBCol;                ///< tool-bar background
extern int TBFGCol;              ///< icons of tools and settings not chosen
extern int TBSelCol;             ///< icon of the chosen tool, and the mark of the second dither colour
extern const char *CRTtext[4];   ///< names of the television modes
extern const char *GridTxt[7];   ///< names of the grid modes, from the mode's first one on
extern const char *ClashTxt[5];  ///< names of the clash modes
extern const char *ImportTxt[4]; ///< names of the import methods

/// Draws a status text in its place, cut or padded with spaces to the place's width: an empty text clears
/// the place in the background colour.
void DrawAt(PanelPlace place, int colour, int background, const std::string &text);
/// What the budget wash's tints mean in a mode: red, yellow, green and, in multicolour mode, blue.
/// Redraws the wash's legend when what it says changed: the legend while the wash is on, nothing when off.
/// Called by every dispatcher tick.
void FollowWashLegend();
/// Redraws the line below the tool bar when what it shows changed: "Brush" and the clipboard's size while
/// the pen is the brush, and how pastes go, "SOLID" or "TRANS".
void FollowPenText();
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
/// Redraws the view's magnification.
void ZoomText();
/// Redraws the position of the pixel under the pointer.
void ShowPixelPosition();
/// Redraws the palette's file name.
void ShowPaletteName();
/// Draws the panel's texts and the tool bar as they stand at start: the slider labels, the palette's and the
/// current file's names, the colours, the preview's magnification and the toggles' states (the view's
/// magnification and the grid ratio come with the first zoom).
void DrawPanelTexts();
/// Finds the cell under the pointer and redraws its line when it changed.
void CalcActChar();
/// The cell inspector's text for a unit, in full ("Cell 12,7: 6 ink 41  14 paper 23") or, for the compact
/// layout, short ("C12,7: 6i41 Ep23", colours in hexadecimal).
std::string InspectorText(const UnitReport &report, bool compact);
/// While the pointer is over the editing view, shows what the unit under it holds (redrawn when that
/// changes), short where the full text does not fit its line; off the view the line is withdrawn. Called by
/// every dispatcher tick.
void ShowInspector();
/// Redraws the current file's name beside the menu with the page shown ("Page 1", "Page 2"); in the compact
/// layout only when no notice, warning or inspector stands there.
void ShowFileName();
/// Says for a few seconds what a command did ("Saved photo.pxb"), in a line of its own below the palette
/// (in the compact layout in place of the file name).
void ShowNotice(const std::string &text);
/// Says in the warning colour, for as long as it holds, what went wrong; an empty text withdraws it. A
/// notice covers it for its few seconds.
void ShowWarning(const std::string &text);
/// From the main loop: a notice whose time is over goes, and a warning comes back in its place.
void UpdateNotice();
