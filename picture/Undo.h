// The undo store: a ring of 256 picture snapshots for each of the two pages.
#pragma once

#include <atomic>

/// A page's undo history that is not the current one: its ring and where it stands in it.
struct UndoRing {
    unsigned char *store;
    unsigned *serials;
    unsigned char pointer, base, redoMax;
};

extern unsigned char *UndoStore;             ///< snapshot s holds pixel (x, y) at s * 64000 + x * 200 + y
extern unsigned char UndoPointer;            ///< slot standing for the picture now shown
extern unsigned char UndoBase;               ///< oldest slot undo can return to
extern unsigned char RedoMax;                ///< newest slot redo can return to
extern unsigned *UndoSerials;                ///< the number of the step stored from each slot onward
extern UndoRing SpareUndo;                   ///< the spare page's history, in a ring of its own
extern std::atomic<unsigned> PictureVersion; ///< counts the picture's changes: steps stored, undone, redone

/// Stores a snapshot of the picture before a change.
void StoreUndo();
/// The picture one step back; false when there is none.
bool StepBack();
/// The picture one step forward; false when there is none.
bool StepForward();
/// Copies the picture into slot UndoPointer.
void CopyBmpToUndo();
/// Copies slot UndoPointer into the picture.
void CopyUndoToBmp();
/// The number of the step from slot s to the next one: every stored step has a number of its own, in both
/// pages, so that what a layer above keeps beside a step knows whether the step is still there.
unsigned StepNumber(unsigned char slot);
/// The number of steps undo can go back.
int UndoSteps();
/// The spare page's history becomes the current one and the current one the spare's.
void SwapUndo();
/// The spare page's history starts afresh, with nothing to undo.
void ClearSpareUndo();
