#include "shell/BudgetCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Budget.h"
#include "shell/StatusTexts.h"
#include "tools/Selection.h"

#include <allegro.h>

#include <string>

int LastClashUnit = -1;

namespace {

// Puts the pointer on the middle of picture pixel (x, y), which the view shows; mouse_x and mouse_y also
// when there is no mouse driver, and the copy the dispatcher works on.
void PointAt(int x, int y) {
    const int m = MagnifyFactor;
    MouseX = GridPosX + GetDataScreenX(x) + m / 2 + 1;
    MouseY = GridPosY + GetDataScreenY(y) + m / 2 + 1;
    position_mouse(MouseX, MouseY);
    mouse_x = MouseX;
    mouse_y = MouseY;
}
} // namespace

int Veer() {
    if (KeyShifts & KB_CTRL_FLAG) return Paster();
    ToggleBudgetWash();
    return D_O_K;
}

void ToggleBudgetWash() {
    BudgetWash = !BudgetWash;
    GridDrawer(GridCol);
}

void JumpToClash(int step) {
    const bool overView = CheckRange() == ViewRegion;
    const int from = overView ? UnitOf(GetDataX(), GetDataY()) : LastClashUnit;
    const int u = NextClashUnit(from, step);
    if (u < 0) {
        ShowNotice("No clash");
        return;
    }
    LastClashUnit = u;
    int x, y;
    UnitCentre(u, x, y);
    ShowNotice("Clash at " + std::to_string(x) + ", " + std::to_string(y));
    if (MagnifyFactor > Mag_min) {
        GridInPosX = x - GridSizeX / MagnifyFactor / 2;
        GridInPosY = y - GridSizeY / MagnifyFactor / 2;
        SetBackRange();
        GridDrawer(GridCol);
        PrevBlitter();
        ShowZoomLocation();
    }
    if (overView || MagnifyFactor == Mag_min) PointAt(x, y);
}

int NextClash() {
    JumpToClash(1);
    return D_O_K;
}

int PreviousClash() {
    JumpToClash(-1);
    return D_O_K;
}
