#include "shell/CurrentPicture.h"

#include "picture/Undo.h"
#include "shell/PanelCommands.h"
#include "shell/Startup.h"

#include <cstdio>

unsigned SavedVersion = 0;

void MarkSaved() {
    SavedVersion = PictureVersion;
}

void TakeState(PictureState &state, bool withPixels) {
    TakePicture(state.picture, withPixels);
    state.drawCol1 = DrawCol1;
    state.drawCol2 = DrawCol2;
    state.path = SAVEpath;
    state.saved = PictureVersion == SavedVersion;
}

void PutState(const PictureState &state) {
    StorePicture(state.picture);
    BackgroundCol = state.picture.background; // kept in every mode, as the configuration keeps it
    SwitchPictureMode(state.picture.mode);
    DrawCol1 = state.drawCol1;
    DrawCol2 = state.drawCol2;
    std::snprintf(ExeCaption, sizeof ExeCaption, "%s", state.picture.caption.c_str());
    CopyPath(SAVEpath, state.path.c_str());
    const unsigned version = PictureVersion;
    SavedVersion = state.saved ? version : version - 1; // the count of changes never goes back
}
