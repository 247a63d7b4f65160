#include "picture/Undo.h"

#include "picture/Picture.h"

#include <cstring>
#include <utility>

namespace {
constexpr int UndoColumnSize = 200;         // a snapshot keeps no margin below the picture
constexpr int UndoSlotSize = 64000;         // one snapshot: 320 columns of 200 rows
unsigned char Rings[2][256 * UndoSlotSize]; // the two pages' rings
unsigned Serials[2][256];                   // the numbers of the steps in the two rings
unsigned lastSerial = 0;                    // the number of the step stored last

unsigned char *UndoColumn(int x) {
    return UndoStore + UndoPointer * UndoSlotSize + x * UndoColumnSize;
}
} // namespace

unsigned char *UndoStore = Rings[0];
unsigned *UndoSerials = Serials[0];
unsigned char UndoPointer = 0;
unsigned char UndoBase = 0;
unsigned char RedoMax = 0;
UndoRing SpareUndo = {Rings[1], Serials[1], 0, 0, 0};
std::atomic<unsigned> PictureVersion{0};

void StoreUndo() {
    PictureVersion++;
    CopyBmpToUndo();
    UndoSerials[UndoPointer] = ++lastSerial;
    UndoPointer++;
    RedoMax = UndoPointer;
    if (UndoPointer == UndoBase) { // the ring is full: the oldest snapshot is given up
        UndoBase++;
        RedoMax = static_cast<unsigned char>(UndoBase - 1);
    }
}

bool StepBack() {
    CopyBmpToUndo(); // so that redo can come back to the picture as it is now
    if (UndoPointer == UndoBase) return false;
    UndoPointer--;
    PictureVersion++;
    CopyUndoToBmp();
    return true;
}

bool StepForward() {
    if (UndoPointer == RedoMax) return false;
    UndoPointer++;
    PictureVersion++;
    CopyUndoToBmp();
    return true;
}

void CopyBmpToUndo() {
    for (int x = 0; x < FieldSizeX; x++) std::memcpy(UndoColumn(x), &BmpPixel(x, 0), FieldSizeY);
}

void CopyUndoToBmp() {
    for (int x = 0; x < FieldSizeX; x++) std::memcpy(&BmpPixel(x, 0), UndoColumn(x), FieldSizeY);
}

unsigned StepNumber(unsigned char slot) {
    return UndoSerials[slot];
}

int UndoSteps() {
    return static_cast<unsigned char>(UndoPointer - UndoBase);
}

void SwapUndo() {
    std::swap(UndoStore, SpareUndo.store);
    std::swap(UndoSerials, SpareUndo.serials);
    std::swap(UndoPointer, SpareUndo.pointer);
    std::swap(UndoBase, SpareUndo.base);
    std::swap(RedoMax, SpareUndo.redoMax);
}

void ClearSpareUndo() {
    SpareUndo.pointer = SpareUndo.base = SpareUndo.redoMax = 0;
}
