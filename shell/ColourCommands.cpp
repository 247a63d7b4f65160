#include "shell/ColourCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/Dispatcher.h"
#include "shell/StatusTexts.h"
#include "tools/Pen.h"
#include "tools/Selection.h"

#include <allegro.h>

bool BlockDragStored = false;

namespace {
bool InsidePicture(int x, int y) {
    return x >= 0 && y >= 0 && x < FieldSizeX && y < FieldSizeY;
}

constexpr int RightButton = 1, MiddleButton = 2; // values of RButt

bool Held(int flag) {
    return KeyShifts & flag;
}

int ChooseColour(unsigned char colour) {
    SelCol = colour;
    return ChangeCol();
}
} // namespace

int ChangeCol() {
    StopDispatcher();
    const bool shared = Rules().background == BackgroundKind::Picture;
    if (shared && Held(KB_ALT_FLAG) && Held(KB_SHIFT_FLAG)) { // the picture's B, not an undo step
        BackgroundCol = SelCol & 15;
        DetectClashes();
        GridDrawer(GridCol);
        PrevDrawer();
    } else if (RButt == MiddleButton || Held(KB_ALT_FLAG)) {
        BorderCol = SelCol;
        BorderDrawer();
        GridDrawer(GridCol);
        PrevDrawer();
    } else if (RButt == RightButton) {
        DrawCol2 = SelCol;
    } else if (Held(KB_CTRL_FLAG)) {
        ChangeFullCol();
        GridDrawer(GridCol);
        PrevDrawer();
        DrawCol1 = SelCol;
    } else if (Held(KB_SHIFT_FLAG)) {
        DrawCol2 = SelCol;
    } else {
        DrawCol1 = SelCol;
    }
    DispSelCol();
    SetTimer();
    return D_REDRAWME | D_WANTFOCUS;
}

void ChangeFullCol() {
    StoreUndo();
    for (int x = 0; x < FieldSizeX; x += PixelWidth())
        for (int y = 0; y < FieldSizeY; y++)
            if (BmpPixel(x, y) == DrawCol1) PaintWhole(x, y, SelCol & 15);
}

int SelCol0() {
    return ChooseColour(0);
}
int SelCol1() {
    return ChooseColour(1);
}
int SelCol2() {
    return ChooseColour(2);
}
int SelCol3() {
    return ChooseColour(3);
}
int SelCol4() {
    return ChooseColour(4);
}
int SelCol5() {
    return ChooseColour(5);
}
int SelCol6() {
    return ChooseColour(6);
}
int SelCol7() {
    return ChooseColour(7);
}
int SelCol8() {
    return ChooseColour(8);
}
int SelCol9() {
    return ChooseColour(9);
}
int SelColA() {
    return ChooseColour(10);
}
int SelColB() {
    return ChooseColour(11);
}
int SelColC() {
    if (!Held(KB_CTRL_FLAG)) return ChooseColour(12);
    // Ctrl+C copies (Shift+Ctrl+C cuts) the selection in the selection tool, else the active cell
    if (DrawMode != Tool::Selection) return CopyChar();
    StopDispatcher();
    CopyCutSelection(Held(KB_SHIFT_FLAG));
    SetTimer();
    return D_O_K;
}
int SelColD() {
    return ChooseColour(13);
}
int SelColE() {
    return ChooseColour(14);
}
int SelColF() {
    return ChooseColour(15);
}

int SwapColor12() {
    const unsigned char colour1 = DrawCol1;
    DrawCol1 = DrawCol2.load();
    DrawCol2 = colour1;
    DispSelCol();
    return D_O_K;
}

int PickColor1() {
    const int x = GetDataX(), y = GetDataY();
    if (InsidePicture(x, y)) {
        DrawCol1 = BmpPixel(x, y);
        DispSelCol();
    }
    return 0;
}

void SetBlockCol(unsigned char colour) {
    const int cx = SelChrPosX(ActChar), cy = SelChrPosY(ActChar);
    if (cx < Rules().stripWidth) {
        // the strip shows one chosen colour per cell column
        if (cx <= 7)
            FLIbugCol1 = colour;
        else if (cx > 15)
            FLIbugCol3 = colour;
        else
            FLIbugCol2 = colour;
    } else {
        // the whole drag is one undo step, taken before its first change, wherever that happens
        const int x = GetDataX(), y = GetDataY();
        if (!InsidePicture(x, y)) return;
        const unsigned char under = BmpPixel(x, y);
        if (under == colour) return;
        if (!BlockDragStored) StoreUndo();
        BlockDragStored = true;
        SetBlkCol(cx, cy, under, colour);
    }
    GridDrawer(GridCol);
    PrevDrawer();
}
