#include "shell/ViewCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"
#include "tools/Selection.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

namespace {

// Sets the wheel position the dispatcher compares with WheelBuf; mouse_z also when there is no mouse driver,
// and the copy the running tick works on.
void SetWheel(int z) {
    position_mouse_z(z);
    mouse_z = z;
    MouseZ = z;
}

bool Held(int flag) {
    return KeyShifts & flag;
}

// The wheel over the editing view: the wheel position is the magnification, zoomed about the pointer.
void ZoomView() {
    if (MouseZ < Mag_min) {
        SetWheel(Mag_min);
        GridInPosX = GridInPosY = 0;
    } else if (MouseZ > Mag_max) {
        SetWheel(Mag_max);
    }
    const int x = GetDataX(), y = GetDataY();
    MagnifyFactor = MouseZ;
    GridInPosX -= GetDataX() - x;
    GridInPosY -= GetDataY() - y;
    SetBackRange();
    GridDrawer(GridCol);
    PrevDrawer();
    ZoomText();
    dispGridBri();
}

// The wheel over the preview steps the preview's magnification and leaves the editing view's alone.
void ZoomPreview() {
    if (MouseZ < WheelBuf) {
        if (PreviewZoom > 1) PreviewZoom--;
    } else if (PreviewZoom <= 3) {
        PreviewZoom++;
    }
    PrevDrawer();
    PrevText();
    SetWheel(WheelBuf);
}

// Keypad plus and minus: one zoom step of the editing view, or of the preview when the pointer is over it.
void ZoomStep(int step) {
    const int region = CheckRange();
    if (region == ViewRegion) {
        WheelBuf += step;
        SetWheel(WheelBuf);
    } else if (region == PreviewRegion) {
        SetWheel(WheelBuf + step); // the direction the preview steps in
    }
    Zoomer();
}

// Space: between the whole picture and the largest zoom (half of it with Shift or Ctrl).
void ZoomSwitch() {
    if (CheckRange() == ViewRegion) {
        const int top = Held(KB_SHIFT_FLAG | KB_CTRL_FLAG) ? Mag_max / 2 : Mag_max;
        WheelBuf = MagnifyFactor == top ? Mag_min : top;
    }
    SetWheel(WheelBuf);
    Zoomer();
}

// With Ctrl or Alt the navigation keys move an edge of the selection instead of the view, and copy it again.
void SetSelectionEdge(int &edge, int value) {
    edge = value;
    CopyCutSelection(Held(KB_SHIFT_FLAG));
}

// Home, End, Page Up and Page Down: with Alt a selection edge to the picture's edge, otherwise the view.
void EdgeKey(int &edge, int edgeValue, int &origin, int originValue) {
    if (Held(KB_ALT_FLAG))
        SetSelectionEdge(edge, edgeValue);
    else
        origin = originValue;
}

// The arrow keys: with Ctrl the selection's start edge moves one pixel (a wide one across), with Alt its end
// edge, staying within 0..field; otherwise the view scrolls one cell, up to the origin limit of the field.
void ArrowKey(int &startEdge, int &endEdge, int &origin, int step, int field, int viewSize) {
    if (Held(KB_CTRL_FLAG | KB_ALT_FLAG)) {
        int &edge = Held(KB_CTRL_FLAG) ? startEdge : endEdge;
        const bool room = step < 0 ? edge > 0 : edge < field;
        SetSelectionEdge(edge, room ? std::clamp(edge + step, 0, field) : edge);
    } else if (step < 0) {
        origin = origin < 9 ? 0 : origin - 8;
    } else {
        const int last = field - viewSize / MagnifyFactor;
        origin = origin < last - 8 ? origin + 8 : last;
    }
}

// A keyboard command: its action runs with the dispatcher stopped.
int KeyCommand(int key) {
    StopDispatcher();
    NavigationKey(key);
    SetTimer();
    return 0;
}
} // namespace

void Zoomer() {
    const int region = CheckRange();
    if (region == ViewRegion)
        ZoomView();
    else if (region == PreviewRegion)
        ZoomPreview();
}

void NavigationKey(int key) {
    switch (key) {
    case KEY_PLUS_PAD:
        ZoomStep(1);
        return;
    case KEY_MINUS_PAD:
        ZoomStep(-1);
        return;
    case KEY_SPACE:
        ZoomSwitch();
        return;
    case KEY_HOME:
        EdgeKey(SelectionStartX, 0, GridInPosX, 0);
        break;
    case KEY_END:
        EdgeKey(SelectionEndX, FieldSizeX - 1, GridInPosX, FieldSizeX - GridSizeX / MagnifyFactor);
        break;
    case KEY_PGUP:
        EdgeKey(SelectionStartY, 0, GridInPosY, 0);
        break;
    case KEY_PGDN:
        EdgeKey(SelectionEndY, FieldSizeY - 1, GridInPosY, FieldSizeY - GridSizeY / MagnifyFactor);
        break;
    case KEY_LEFT:
        ArrowKey(SelectionStartX, SelectionEndX, GridInPosX, -PixelWidth(), FieldSizeX, GridSizeX);
        break;
    case KEY_RIGHT:
        ArrowKey(SelectionStartX, SelectionEndX, GridInPosX, PixelWidth(), FieldSizeX, GridSizeX);
        break;
    case KEY_UP:
        ArrowKey(SelectionStartY, SelectionEndY, GridInPosY, -1, FieldSizeY, GridSizeY);
        break;
    case KEY_DOWN:
        ArrowKey(SelectionStartY, SelectionEndY, GridInPosY, 1, FieldSizeY, GridSizeY);
        break;
    default:
        return;
    }
    GridDrawer(GridCol);
    PrevBlitter();
    ShowZoomLocation();
}

int Pluser() {
    return KeyCommand(KEY_PLUS_PAD);
}
int Minuser() {
    return KeyCommand(KEY_MINUS_PAD);
}
int Spacer() {
    return KeyCommand(KEY_SPACE);
}
int Homer() {
    return KeyCommand(KEY_HOME);
}
int Ender() {
    return KeyCommand(KEY_END);
}
int PageUp() {
    return KeyCommand(KEY_PGUP);
}
int PageDn() {
    return KeyCommand(KEY_PGDN);
}
int Lefter() {
    return KeyCommand(KEY_LEFT);
}
int Righter() {
    return KeyCommand(KEY_RIGHT);
}
int Upper() {
    return KeyCommand(KEY_UP);
}
int Downer() {
    return KeyCommand(KEY_DOWN);
}
