#include "shell/Dispatcher.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/Undo.h"
#include "shell/ColourCommands.h"
#include "shell/ControlPanel.h"
#include "shell/DrawModeCommands.h"
#include "shell/Recovery.h"
#include "shell/Startup.h"
#include "shell/StatusTexts.h"
#include "shell/UndoCommands.h"
#include "shell/ViewCommands.h"
#include "tools/Pen.h"
#include "tools/Selection.h"
#include "tools/Shapes.h"
#include "tools/Symmetry.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>

const int ControlTimer = 20;
std::atomic<unsigned char> InputProcessing{0};
std::atomic<bool> GestureUnderWay{false};
int RepeatCounter = 0;
const int RepeatSpeed1 = 15;
const int RepeatSpeed2 = 3;
int ClashTimer = 0;
const int ClashBlinkSpeed = 70;
const int ClashBlinkRatio = 8;
int ZoomRectColCnt = 0;
const int ZoomRectSpeed = 60;
int TempPosX = 0, TempPosY = 0;

namespace {
std::mutex tickRunning;          // held for the whole of a tick
std::atomic<bool> paused{false}; // between StopDispatcher and SetTimer no tick acts

constexpr int LeftButton = 1, RightButton = 2, MiddleButton = 4;

bool PressEdge() {
    return MouseB != MButtBuf;
}
bool ShiftHeld() {
    return key_shifts & KB_SHIFT_FLAG;
}
bool CtrlHeld() {
    return key_shifts & KB_CTRL_FLAG;
}

// The clash marks blink: bright for 8 of every 71 ticks; the outline colour flips every 16 ticks.
void AdvanceBlink() {
    bool phaseChanged = false;
    if (ClashTimer < 0) {
        ClashTimer = ClashBlinkSpeed;
        BlinkOn = 1;
        phaseChanged = true;
    } else if (ClashTimer == ClashBlinkSpeed - ClashBlinkSpeed / ClashBlinkRatio) {
        BlinkOn = 0;
        phaseChanged = true;
    }
    if (phaseChanged && ClashTestMode == ClashMode::Test) {
        DetectClashes();
        GridDrawer(GridCol);
    }
    ClashTimer--;
    FlashingColor = (ClashTimer & 16) ? FlashBright : FlashDark;
}

void AnimateZoomRectangle() {
    if (ZoomRectColCnt > 0) {
        ZoomRectColCnt--;
        const int grey = std::abs(ZoomRectColCnt - ZoomRectSpeed / 2) * 8;
        ZoomRectCol = makecol(grey, grey, grey);
        ShowZoomLocation();
    } else {
        ZoomRectColCnt = ZoomRectSpeed;
    }
}

// Picks up a press on the preview: the zoomed view is centred on the clicked point.
void CentreViewOnPreviewClick() {
    if (!PressEdge() || PreviewZoom != 1 || MagnifyFactor <= Mag_min) return;
    GridInPosX = MouseX - PreviewPosX - (GridSizeX / MagnifyFactor) / 2;
    GridInPosY = MouseY - PreviewPosY - (GridSizeY / MagnifyFactor) / 2;
    SetBackRange();
    GridDrawer(GridCol);
    PrevBlitter();
    ShowZoomLocation();
}

void StartShapeDrag(bool rightButton) {
    ShapeDrawn = 1;
    ShapeRightButt = rightButton;
}

// A held tool-bar button repeats its action: at the press, 14 ticks later, then every 4 ticks.
bool RepeatDue() {
    return RepeatCounter == 0 || (PressEdge() && RepeatCounter == RepeatSpeed1 - 1);
}

void ToolBarClick(bool left) {
    const int column = (MouseX - TBPosX) / TButtSize;
    if (RepeatDue()) {
        if (column == 2) {
            if (DrawMode != Tool::Pen) {
                DrawMode = Tool::Pen;
                DispToolBar();
                GridBlitter();
            } else if (left) {
                IncPenDiameter();
            } else {
                DecPenDiameter();
            }
        } else if (column == 7) {
            if (left)
                Undoer();
            else
                Redoer();
        }
    }
    if (!PressEdge()) return;
    if (column == 0) F11er();
    if (left) {
        switch (column) {
        case 1:
            F9er();
            break;
        case 3:
            F5er();
            break;
        case 4:
            F6er();
            break;
        case 5:
            F7er();
            break;
        case 6:
            F8er();
            break;
        }
    } else if (column == 1) {
        F10er();
    }
}

// Drawing colour 2 becomes the colour under the pointer.
void PickColor2() {
    const int x = GetDataX(), y = GetDataY();
    if (x >= 0 && y >= 0 && x < FieldSizeX && y < FieldSizeY) DrawCol2 = BmpPixel(x, y);
    DispSelCol();
}

// The left button in the selection tool spans the selection from its press to the pointer.
void DragSelection() {
    StartShapeDrag(false);
    if (PressEdge()) {
        SelectionStartX = GetDataX();
        SelectionStartY = GetDataY();
    } else {
        SetSelectionEnd(GetDataX(), GetDataY());
    }
    SelectionPreview(0);
}

// The right button in the selection tool carries the clipboard; with Shift the press cuts the selection.
void CarrySelection() {
    StartShapeDrag(true);
    if (!PressEdge()) {
        SelectionPreview(1);
        return;
    }
    CursorInSelection();
    if (ShiftHeld()) CopyCutSelection(true);
    DisplayClipBoard();
}

// The left button works with drawing colour 1, the right one with drawing colour 2.
void ButtonInView(bool right) {
    const unsigned char colour = right ? DrawCol2 : DrawCol1;
    if (ShiftHeld() && DrawMode != Tool::Selection) {
        if (right)
            PickColor2();
        else
            PickColor1();
    } else if (CtrlHeld()) {
        SetBlockCol(colour);
    } else if (DrawMode == Tool::Pen) {
        ShapeRightButt = right; // the brush stamps its shape with the right button
        DrawBmpData(GetDataX(), GetDataY(), colour);
    } else if (IsShapeTool(DrawMode)) {
        StartShapeDrag(right);
        ShapePreview();
    } else if (DrawMode == Tool::Fill) {
        Filler();
    } else if (right) {
        CarrySelection();
    } else {
        DragSelection();
    }
}

// The middle button drags the view: the grabbed picture point stays under the pointer.
void PanView() {
    if (PressEdge()) {
        TempPosX = GetDataX();
        TempPosY = GetDataY();
    }
    GridInPosX -= GetDataX() - TempPosX;
    GridInPosY -= GetDataY() - TempPosY;
    SetBackRange();
    TempPosX = GetDataX();
    TempPosY = GetDataY();
    GridDrawer(GridCol);
    PrevBlitter();
    ShowZoomLocation();
}

// The selection ends under the pointer and is copied.
void EndSelection() {
    SetSelectionEnd(GetDataX(), GetDataY());
    GridDrawer(GridCol);
    CopyCutSelection(ShiftHeld());
}

// The release commits the line, rectangle or circle, the paste, or the selection.
void EndShapeDrag() {
    if (!ShapeDrawn) return;
    ShapeDrawn = 0;
    if (DrawMode != Tool::Selection)
        PaintingWithRight = ShapeRightButt; // no button is held now: the drag's chooses
    switch (DrawMode) {
    case Tool::Line:
        LineShape();
        break;
    case Tool::Rectangle:
        RectDraw();
        break;
    case Tool::Circle:
        CircleDraw();
        break;
    case Tool::Selection:
        if (ShapeRightButt)
            PasteMoveSelection();
        else
            EndSelection();
        break;
    default:
        break;
    }
    ShapeRightButt = 0;
}

// A tick without buttons: the wheel zooms, a drag ends, the outlines follow the pointer.
void NoButton() {
    if (MouseZ != WheelBuf) {
        Zoomer();
        return;
    }
    EndShapeDrag();
    if (DrawMode == Tool::Selection)
        SelectionPreview(0);
    else
        PenPreview();
    RepeatCounter = RepeatSpeed1;
    if (GUIregion == ViewRegion) {
        TempPosX2 = TempPosX = TempStartX = GetDataX();
        TempPosY2 = TempPosY = TempStartY = GetDataY();
        mousestartx = MouseX;
        mousestarty = MouseY;
    }
}
} // namespace

void StopDispatcher() {
    // Only the dispatcher: the dialog manager's double-click handler stays installed.
    remove_int(GetControls);
    paused = true;
    const std::lock_guard<std::mutex> waitForTheTickUnderWay(tickRunning);
    ReadMouse();
    KeepRecoveryWhileStopped(); // the command may open a dialog and keep the user there for long
}

void SetTimer() {
    paused = false;
    // the library's null system, started without a display, has no timer service to install
    if (system_driver && system_driver->id == SYSTEM_NONE) return;
    install_int_ex(GetControls, MSEC_TO_TIMER(ControlTimer));
}

void BuffPos() {
    WheelBuf = MouseZ;
    MButtBuf = MouseB;
    mouse_x_buf = MouseX;
    mouse_y_buf = MouseY;
    PrevGUIregion = GUIregion;
}

void GetControls() {
    const std::unique_lock<std::mutex> tick(tickRunning, std::try_to_lock);
    if (!tick.owns_lock() || paused) return; // a command runs between ticks
    if (InputProcessing.exchange(1)) {       // the previous tick still runs: only remember the mouse
        BuffPos();
        return;
    }
    poll_mouse();
    poll_keyboard();
    ReadMouse();
    CalcActChar();
    ShowInspector();
    AdvanceBlink();

    GUIregion = CheckRange();
    if (GUIregion == ViewRegion)
        ShowPixelPosition();
    else if (GUIregion != PrevGUIregion)
        GridBlitter(); // wipes outlines left on the view
    AnimateZoomRectangle();
    FollowUndoCount();
    FollowPenText();
    FollowWashLegend();

    const bool left = MouseB & LeftButton, right = MouseB & RightButton;
    if (PressEdge() || !(left || right)) BlockDragStored = false; // a Ctrl-drag starts wherever it is pressed
    if ((left || right) && GUIregion == ToolBarRegion)
        RepeatCounter = RepeatCounter > 0 ? RepeatCounter - 1 : RepeatSpeed2;

    if ((left || right) && PressEdge() && GUIregion == ViewRegion) GestureUnderWay = true;
    if (left || right) {
        if (GUIregion == ViewRegion) {
            ButtonInView(!left);
        } else if (GUIregion == PreviewRegion) {
            if (left)
                CentreViewOnPreviewClick();
            else if (PressEdge())
                PrevRightClick = 1;
        } else if (GUIregion == ToolBarRegion) {
            ToolBarClick(left);
        }
    } else if (MouseB & MiddleButton) {
        if (GUIregion == ViewRegion) PanView();
    } else {
        NoButton();
    }
    if (!(left || right) && !ShapeDrawn) GestureUnderWay = false; // released, and its shape drawn
    SymmetryAxesDrawer(); // over whatever this tick drew on the view, in the flashing colour of now

    BuffPos();
    colbuf = FlashingColor;
    InputProcessing = 0;
}
