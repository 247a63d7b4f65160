// Two pages: the picture being worked on and a spare one, each a whole picture with its own mode, colours,
// caption, path, saved state and undo history. One key swaps them; the clipboard serves both.
#pragma once

#include "files/PictureState.h"

extern int CurrentPage;        ///< the page shown: 1 or 2
extern PictureState SparePage; ///< the page not shown, as it was when it was put aside
extern unsigned SpareVersion;  ///< counts the spare page's changes: swaps, copies, restores

/// The spare page becomes a cleared picture of the current mode, saved, without a path or undo steps.
void ClearSparePage();
/// The spare page becomes the current one and the current one the spare, undo histories with them.
void SwapPages();
/// The current page is copied onto the spare one, which starts a history of its own; the copy belongs to
/// no file and is unsaved.
void CopyPageToSpare();
/// Whether the spare page holds changes not saved.
bool SpareUnsaved();
/// Key j: swaps the pages; Shift+j copies the current page onto the spare, asking "Replace the spare
/// page?" first when the spare holds unsaved changes.
int PageKey();
