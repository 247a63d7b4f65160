#include "picture/Undo.h"

#include "display/EditView.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

unsigned char UndoStore[256 * 64000];
unsigned char UndoPointer = 0;
unsigned char UndoBase = 0;
unsigned char RedoMax = 0;
std::atomic<unsigned> PictureVersion{0};

namespace {
constexpr int UndoColumnSize = 200; // a snapshot keeps no margin below the picture
constexpr int UndoSlotSize = 64000; // one snapshot: 320 columns of 200 rows
constexpr int UndoTextCol = 0x004488;

unsigned char *UndoColumn(int x) {
    return UndoStore + UndoPointer * UndoSlotSize + x * UndoColumnSize;
}

// An undo or redo from the keyboard runs with the dispatcher stopped.
void KeyStep(void (*step)()) {
    StopDispatcher();
    step();
    SetTimer();
}
} // namespace

void StoreUndo() {
    PictureVersion++;
    CopyBmpToUndo();
    UndoPointer++;
    RedoMax = UndoPointer;
    if (UndoPointer == UndoBase) { // the ring is full: the oldest snapshot is given up
        UndoBase++;
        RedoMax = static_cast<unsigned char>(UndoBase - 1);
    }
    displayUndo();
}

void Undoer() {
    CopyBmpToUndo(); // so that redo can come back to the picture as it is now
    if (UndoPointer == UndoBase) return;
    UndoPointer--;
    PictureVersion++;
    GetBmpFromUndo();
}

void Redoer() {
    if (UndoPointer == RedoMax) return;
    UndoPointer++;
    PictureVersion++;
    GetBmpFromUndo();
}

void CopyBmpToUndo() {
    for (int x = 0; x < FieldSizeX; x++) std::memcpy(UndoColumn(x), &BmpPixel(x, 0), FieldSizeY);
}

void GetBmpFromUndo() {
    for (int x = 0; x < FieldSizeX; x++) std::memcpy(&BmpPixel(x, 0), UndoColumn(x), FieldSizeY);
    GridDrawer(GridCol);
    PrevDrawer();
    displayUndo();
}

void displayUndo() {
    const int steps = static_cast<unsigned char>(UndoPointer - UndoBase);
    // C's "%3.d" prints no digit for 0, so the count is blank when there is nothing to undo; Allegro's own
    // formatter would print a 0, so the text is formatted here and printed as it is.
    char text[8];
    std::snprintf(text, sizeof text, "%3.d", steps);
    textout_ex(screen, font, text, TBPosX + TBSizeX - 22, TBPosY + TBSizeY + 1, UndoTextCol, GUIbgColor);
}

int Zeer() {
    if (key_shifts & KB_CTRL_FLAG) KeyStep(key_shifts & KB_SHIFT_FLAG ? Redoer : Undoer);
    return 0;
}

int Yeer() {
    if (key_shifts & KB_CTRL_FLAG) KeyStep(Redoer);
    return 0;
}
