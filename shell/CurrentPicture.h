// The picture being worked on as one PictureState: taken whole from the editor, put back whole.
#pragma once

#include "files/PictureState.h"

extern unsigned SavedVersion; ///< PictureVersion when the picture was last loaded or saved

/// Whether the picture is what its file holds.
bool PictureSaved();
/// The picture now is what its file holds (after a load or a save).
void MarkSaved();
/// The picture was written to its file: it is saved, and a state that undo or redo brings back no longer
/// counts as saved, since a file may hold another picture now.
void MarkWritten();
/// The picture differs from what its file holds (an image converted on loading).
void MarkUnsaved();
/// The editor's picture, mode, colours, caption, path and whether it is saved; without the pixels (left as
/// they are in state) when a tick may be painting them.
void TakeState(PictureState &state, bool withPixels = true);
/// Makes the state the editor's picture, with its mode, colours, caption, path and saved or not (without
/// the pixels, left as they are, when withPixels is false); the panel, the texts and the view are left to
/// the caller to redraw.
void PutState(const PictureState &state, bool withPixels = true);

/// The step just stored replaced the whole picture with a file's (a load, a restore): undoing it brings back
/// the state before beside the pixels (path, mode, colours, caption, saved or not), redoing it the state
/// now.
void NoteLoad(const PictureState &before);
/// Undo has just stepped back over the step from slot UndoPointer: when that was a load, the state before
/// it is put back; returns whether it was one.
bool UndoLoad();
/// Redo has just stepped forward over the step from slot UndoPointer - 1: when that was a load, the state
/// after it is put back; returns whether it was one.
bool RedoLoad();
