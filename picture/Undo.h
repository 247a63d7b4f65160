// Undo and redo: a ring of 256 picture snapshots.
#pragma once

#include <atomic>

extern unsigned char UndoStore[256 * 64000]; ///< snapshot s holds pixel (x, y) at s * 64000 + x * 200 + y
extern unsigned char UndoPointer;            ///< slot standing for the picture now shown
extern unsigned char UndoBase;               ///< oldest slot undo can return to
extern unsigned char RedoMax;                ///< newest slot redo can return to
extern std::atomic<unsigned> PictureVersion; ///< counts the picture's changes: steps stored, undone, redone

/// Stores a snapshot of the picture before a change.
void StoreUndo();
/// One step back.
void Undoer();
/// One step forward.
void Redoer();
/// Copies the picture into slot UndoPointer.
void CopyBmpToUndo();
/// Copies slot UndoPointer into the picture and redraws.
void GetBmpFromUndo();
/// Prints the number of undo steps beside the tool bar.
void displayUndo();
/// Z key: Ctrl+Z undo, Ctrl+Shift+Z redo.
int Zeer();
/// Y key: Ctrl+Y redo.
int Yeer();
