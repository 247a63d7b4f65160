// The drawing-mode and pen commands of the F-keys, [ and ], also used by the tool bar.
#pragma once

/// F1..F4: the round pen with diameter 4, 8, 16, 32.
int F1er();
int F2er();
int F3er();
int F4er();
/// F5: the line tool.
int F5er();
/// F6: the rectangle tool, or filled and outline rectangles in turn.
int F6er();
/// F7: the circle tool, or filled and outline circles in turn.
int F7er();
/// F8: the flood fill.
int F8er();
/// F9: the next dither pattern.
int F9er();
/// F10: the second dither colour on or off.
int F10er();
/// F11: the selection tool.
int F11er();
/// F12: the pen tool with the clipboard as the brush.
int F12er();
/// k: the clipboard flipped left to right; with Shift top to bottom.
int Flipper();
/// o: the clipboard turned 90 degrees clockwise; with Shift anticlockwise.
int Turner();
/// u: transparent paste on or off.
int ToggleTransPaste();
/// w: the next symmetry (off, left-right, top-bottom, four-way); with Shift the one before; with Alt its
/// axes go after the pixel under the pointer.
int SymmetryKey();
/// ]: pen diameter + 4.
int IncPenDiameter();
/// [: pen diameter - 4.
int DecPenDiameter();
