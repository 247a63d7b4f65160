// The colour budget of the picture's units (cells, or 8 x 1 slices): how many colours each may
// still take, which ones break the rule, and what a unit holds and where the C64 keeps each colour.
#pragma once

#include "picture/Picture.h"

#include <vector>

constexpr int BrokenRule = -1;                            ///< the room of a unit that breaks the rule
constexpr int NoOfUnits = NoOfChrX * NoOfChrY * ChrSizeY; ///< room for one entry per slice of every cell

/// Units of the current mode: the 1000 cells, or the 8000 slices in AFLI mode, numbered in reading order.
int UnitCount();
/// The unit holding picture pixel (x, y).
int UnitOf(int x, int y);
/// The picture pixel at the middle of unit u.
void UnitCentre(int u, int &x, int &y);
/// Pixel rows of a unit: a cell's eight, a slice's one in AFLI mode.
int UnitRows();

/// A choice of units of the current mode: one flag per unit, numbered as UnitOf counts.
using UnitSet = std::vector<bool>;
/// Every unit.
UnitSet AllUnits();
/// The units holding any pixel of the rectangle between two corners, each clamped into the picture.
UnitSet UnitsTouching(int x0, int y0, int x1, int y1);
/// Of the chosen units, those that break the rule; the colour counts of their cells are refreshed first.
UnitSet ClashingUnits(const UnitSet &units);
/// How many units are chosen.
int UnitsChosen(const UnitSet &units);

/// Refreshes the clash counts of the cells that hold pixels (x0, y0) to (x1, y1) and gives each of their
/// units the number of colours it may still take (hires and AFLI: 1 or 0, multicolour: 0 to 3; the FLI
/// strip 0) or BrokenRule, as rooms[cell * 8 + slice].
void WorkOutRooms(signed char rooms[NoOfUnits], int x0, int y0, int x1, int y1);
/// Refreshes the clash counts and gives the first unit that breaks the rule after unit `from` (step 1) or
/// before it (step -1), wrapping round; from -1 starts at the picture's first or last unit. -1 for none.
int NextClashUnit(int from, int step);

/// One colour of a unit: its pixels (wide pixels in multicolour mode) and its place.
struct UnitColour {
    unsigned char colour;
    Place place;
    int pixels;
};

/// What the unit holding a pixel holds, in the order of the C64 encoding.
struct UnitReport {
    int column, row; ///< the cell
    int line;        ///< AFLI: the slice's pixel row in the cell, else -1
    bool clash;      ///< the unit breaks the rule
    int count;       ///< entries in colours
    UnitColour colours[17];
};

/// Inspects the unit holding picture pixel (x, y) as the exporters encode it; changes nothing.
UnitReport InspectUnit(int x, int y);

/// The rooms of the modes' units (unit k of cell c, its counts fresh): a two-colour unit's 1 or 0 (the FLI
/// strip 0), a multicolour cell's 0 to 3; BrokenRule for one that breaks the rule.
signed char TwoColourRoom(int c, int k);
signed char MulticolourRoom(int c, int k);
/// The inspections of the modes' units: in a two-colour unit a 1-bit shows the ink, a 0-bit the paper, and
/// a colour that is neither has no place (pixels count as the C64 shows them, the FLI strip in its strip
/// colour); in a multicolour cell each wide pixel's bit pair names its place, B, a screen nybble or the
/// colour RAM.
void InspectTwoColourUnit(UnitReport &report, int x, int y, const UnitColours &unit);
void InspectMulticolourCell(UnitReport &report, int x, int y, const UnitColours &unit);
