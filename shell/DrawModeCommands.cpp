// The drawing-mode and pen commands of the F-keys, [ and ], also used by the tool bar.
#include "display/KeyPress.h"
#include "shell/DrawModeCommands.h"

#include "display/EditView.h"
#include "display/Navigation.h"
#include "shell/StatusTexts.h"
#include "tools/Brush.h"
#include "tools/Pen.h"
#include "tools/Selection.h"
#include "tools/Shapes.h"
#include "tools/Symmetry.h"

#include <allegro.h>

#include <string>

// Shows the new tool on the tool bar and wipes an outline left by the previous one.
static int ToolChanged() {
    DispToolBar();
    GridBlitter();
    return 0;
}

static int ChoosePen(int diameter) {
    DrawMode = Tool::Pen;
    PenBrush = 0;
    PenDiameter = diameter;
    return ToolChanged();
}

static bool ShiftHeld() {
    return KeyShifts & KB_SHIFT_FLAG;
}

// The brush over the view shows the clipboard as it is now.
static int ClipboardChanged() {
    ShowPenOutline();
    return 0;
}

// Chooses the tool, or switches its filled and outline shapes when it is chosen already.
static int ChooseShape(Tool tool, std::atomic<int> &fill) {
    if (DrawMode == tool)
        fill = fill == 1 ? 0 : 1;
    else
        DrawMode = tool;
    return ToolChanged();
}

static int ChooseTool(Tool tool) {
    DrawMode = tool;
    return ToolChanged();
}

int F1er() {
    return ChoosePen(4);
}
int F2er() {
    return ChoosePen(8);
}
int F3er() {
    return ChoosePen(16);
}
int F4er() {
    return ChoosePen(32);
}
int F5er() {
    return ChooseTool(Tool::Line);
}
int F6er() {
    return ChooseShape(Tool::Rectangle, RectFill);
}
int F7er() {
    return ChooseShape(Tool::Circle, CircFill);
}
int F8er() {
    return ChooseTool(Tool::Fill);
}

int F9er() {
    DitherMode = DitherMode > 1 ? 0 : DitherMode + 1;
    DispToolBar();
    return 0;
}

int F10er() {
    Dither2Col = Dither2Col == 1 ? 0 : 1;
    DispToolBar();
    return 0;
}

int F11er() {
    return ChooseTool(Tool::Selection);
}

int F12er() {
    DrawMode = Tool::Pen;
    PenBrush = 1;
    ToolChanged();
    return ClipboardChanged(); // the brush shows at the pointer at once
}

int Flipper() {
    FlipClipboard(ShiftHeld());
    return ClipboardChanged();
}

int Turner() {
    if (!TurnClipboard(!ShiftHeld())) ShowNotice("The clipboard is too large to turn");
    return ClipboardChanged();
}

int ToggleTransPaste() {
    PasteTransparent = PasteTransparent == 1 ? 0 : 1;
    ShowNotice(PasteTransparent == 1 ? "Transparent paste on" : "Transparent paste off");
    return ClipboardChanged();
}

// The axes go after the pixel under the pointer; nothing when the pointer is not over the picture.
static void MoveSymmetryAxes() {
    if (CheckRange() != ViewRegion) return;
    SetSymmetryAxes(GetDataX(), GetDataY());
    ShowNotice("Symmetry axes after X" + std::to_string(SymmetryAxisX) + " Y" +
               std::to_string(SymmetryAxisY));
}

int SymmetryKey() {
    if (KeyShifts & KB_ALT_FLAG) {
        MoveSymmetryAxes();
    } else {
        SymmetryMode = (SymmetryMode + (ShiftHeld() ? 3 : 1)) % 4; // four states in a ring
        ShowNotice(SymmetryName());
    }
    GridBlitter(); // wipes the axes drawn before
    SymmetryAxesDrawer();
    return 0;
}

int IncPenDiameter() {
    if (PenDiameter <= 31) PenDiameter += 4;
    DispToolBar();
    return 0;
}

int DecPenDiameter() {
    if (PenDiameter >= 5) PenDiameter -= 4;
    DispToolBar();
    if (PenDiameter == 4) GridBlitter(); // no outline at diameter 4: wipe the last one
    return 0;
}
