// The picture being worked on as one PictureState: taken whole from the editor, put back whole.
#pragma once

#include "files/PictureState.h"

extern unsigned SavedVersion; ///< PictureVersion when the picture was last loaded or saved

/// The picture now is what its file holds (after a load or a save).
void MarkSaved();
/// The editor's picture, mode, colours, caption, path and whether it is saved; without the pixels (left as
/// they are in state) when a tick may be painting them.
void TakeState(PictureState &state, bool withPixels = true);
/// Makes the state the editor's picture, with its mode, colours, caption, path and saved or not; the
/// panel, the texts and the view are left to the caller to redraw.
void PutState(const PictureState &state);
