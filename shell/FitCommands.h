// Conversion where the user points: fitting units that break the rule, and converting the underlay into
// the selection.
#pragma once

#include "picture/Budget.h"

/// The units = and + work on: in the selection tool those the selection touches, in the other tools the
/// unit of the active cell (the one under the pointer, or the last one it was over).
UnitSet PointedUnits();
/// =: FitPointed; with Shift (+) ConvertUnderlay.
int EqualsKey();
/// The pointed units that break the rule get the best colours for their own pixels, as one undo step; the
/// notice says how many ("Fitted 12 cells").
void FitPointed();
/// The pointed units become the conversion of the underlay's pixels there, by the import method and mode
/// with the picture's B, as the whole picture's import would make them; one undo step, and the notice says
/// how many ("Converted 12 cells"). Without an underlay an alert says so and nothing changes; false then.
bool ConvertUnderlay();
