#include "picture/Undo.h"

unsigned char UndoPointer = 0;
unsigned char UndoBase = 0;
unsigned char RedoMax = 0;

void StoreUndo() {}
void Undoer() {}
void Redoer() {}
void CopyBmpToUndo() {}
void GetBmpFromUndo() {}
void displayUndo() {}
int Zeer() { return 0; }
int Yeer() { return 0; }
