#include "shell/CurrentPicture.h"

#include "picture/Undo.h"
#include "shell/PanelCommands.h"
#include "shell/Startup.h"

#include <cstdio>
#include <map>
#include <memory>

unsigned SavedVersion = 0;

namespace {
// What a load changed beside the pixels: the state before and after it, each without its pixels.
struct LoadSides {
    std::unique_ptr<PictureState> before, after;
    unsigned writes; ///< files written before the load
};
std::map<unsigned, LoadSides> loads; ///< by the number of the load's undo step
unsigned writes = 0;                 ///< files the picture was written to

// Drops the loads whose steps no longer stand in either page's undo ring.
void ForgetLostLoads() {
    std::map<unsigned, LoadSides> kept;
    for (const unsigned *serials : {UndoSerials, SpareUndo.serials})
        for (int slot = 0; slot < 256; slot++)
            if (const auto load = loads.find(serials[slot]); load != loads.end())
                kept.insert(loads.extract(load));
    loads.swap(kept);
}

// Puts back one side of a load: a side counts as saved only while no file was written since.
bool PutLoadSide(unsigned char slot, std::unique_ptr<PictureState> LoadSides::*side) {
    const auto load = loads.find(StepNumber(slot));
    if (load == loads.end()) return false;
    PictureState state = *(load->second.*side);
    state.drawCol1 = DrawCol1; // the drawing colours are the artist's, not the picture's
    state.drawCol2 = DrawCol2;
    state.saved = state.saved && load->second.writes == writes;
    PutState(state, false);
    return true;
}
} // namespace

bool PictureSaved() {
    return PictureVersion == SavedVersion;
}

void MarkSaved() {
    SavedVersion = PictureVersion;
}

void MarkWritten() {
    writes++;
    MarkSaved();
}

void MarkUnsaved() {
    SavedVersion = PictureVersion - 1; // the count of changes never goes back
}

void TakeState(PictureState &state, bool withPixels) {
    TakePicture(state.picture, withPixels);
    state.drawCol1 = DrawCol1;
    state.drawCol2 = DrawCol2;
    state.path = SAVEpath;
    state.saved = PictureSaved();
}

void PutState(const PictureState &state, bool withPixels) {
    StorePicture(state.picture, withPixels);
    BackgroundCol = state.picture.background; // kept in every mode, as the configuration keeps it
    SwitchPictureMode(state.picture.mode);
    DrawCol1 = state.drawCol1;
    DrawCol2 = state.drawCol2;
    std::snprintf(ExeCaption, sizeof ExeCaption, "%s", state.picture.caption.c_str());
    CopyPath(SAVEpath, state.path.c_str());
    if (state.saved)
        MarkSaved();
    else
        MarkUnsaved();
}

void NoteLoad(const PictureState &before) {
    ForgetLostLoads();
    LoadSides sides{std::make_unique<PictureState>(before), std::make_unique<PictureState>(), writes};
    TakeState(*sides.after, false);
    loads[StepNumber(static_cast<unsigned char>(UndoPointer - 1))] = std::move(sides);
}

bool UndoLoad() {
    return PutLoadSide(UndoPointer, &LoadSides::before);
}

bool RedoLoad() {
    return PutLoadSide(static_cast<unsigned char>(UndoPointer - 1), &LoadSides::after);
}
