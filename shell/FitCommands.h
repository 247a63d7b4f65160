// Conversion where the user points: fitting units that break the rule, and converting the underlay into
// the selection.
#pragma once

#include "picture/Budget.h"

/// The units = and + work on: in the selection tool those the selection touches, in the other tools the
/// unit of the active cell (the one under the pointer, or the last one it was over).
UnitSet PointedUnits();
/// =: the pointed units that break the rule get the best colours for their own pixels, as one undo step;
/// the notice says how many ("Fitted 12 cells"). With Shift (+) the underlay is converted into them.
int EqualsKey();
/// Fits the pointed units.
void FitPointed();
