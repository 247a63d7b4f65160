/*
 * The = key's two actions on the units under the pointer or in the selection: fitting those that
 * clash with the mode's rule to their own pixels' best colours, or converting the underlay there.
 * Each change stores one undo step first, then recounts clashes, redraws view and preview, and
 * reports the count in a notice.
 */
#include "shell/FitCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Preview.h"
#include "display/Underlay.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "picture/Undo.h"
#include "shell/StatusTexts.h"
#include "tools/Pen.h"
#include "tools/Selection.h"

#include <allegro.h>

#include <string>

namespace {
// "12 cells", "1 slice": units counted by the mode's name for them.
std::string UnitsText(int n) {
    // A count of 1 gives "1 cell"; any other count, zero included, adds "s": "0 cells".
    return std::to_string(n) + " " + Rules().unitName + (n == 1 ? "" : "s");
}

// The picture changed in the pointed units: the colour counts, the view and the preview follow.
void ShowConverted() {
    DetectClashes();
    GridDrawer(GridCol);
    PrevDrawer();
}
} // namespace

UnitSet PointedUnits() {
    if (DrawMode == Tool::Selection)
        return UnitsTouching(SelectionStartX, SelectionStartY, SelectionEndX, SelectionEndY);
    const int x = SelChrPosX(ActChar), y = SelChrPosY(ActChar) + ActLine;
    // A one-point rectangle picks the active cell's unit alone.
    return UnitsTouching(x, y, x, y);
}

void FitPointed() {
    const UnitSet clashing = ClashingUnits(PointedUnits());
    const int fitted = UnitsChosen(clashing);
    // With nothing clashing no undo step is stored, yet the notice still says "Fitted 0 cells".
    if (fitted > 0) {
        StoreUndo();
        FitUnits(clashing);
        ShowConverted();
    }
    ShowNotice("Fitted " + UnitsText(fitted));
}

bool ConvertUnderlay() {
    if (!UnderlayImage) {
        alert("Load an underlay first (Shift+U).", nullptr, nullptr, "&OK", nullptr, 'o', 0);
        return false;
    }
    const UnitSet units = PointedUnits();
    StoreUndo();
    ConvImage(UnderlayImage, units, BackgroundCol);
    ShowConverted();
    ShowNotice("Converted " + UnitsText(UnitsChosen(units)));
    return true;
}

int EqualsKey() {
    if (!(KeyShifts & KB_SHIFT_FLAG)) {
        FitPointed();
        return D_O_K;
    }
    // Only the missed underlay asks for a redraw after its alert.
    return ConvertUnderlay() ? D_O_K : D_REDRAWME | D_WANTFOCUS;
}
