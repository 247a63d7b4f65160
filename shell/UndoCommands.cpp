#include "shell/UndoCommands.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Preview.h"
#include "picture/Undo.h"
#include "shell/CurrentPicture.h"
#include "shell/StatusTexts.h"

#include <allegro.h>
#include <cstdio>

namespace {
constexpr int UndoTextCol = 0x004488;
int shownSteps = -1; // the count last printed

// Shows the picture after a step; a step over a load shows the file name and the border it brought back.
void ShowStep(bool stepped, bool load) {
    if (!stepped) return;
    if (load) {
        BorderDrawer();
        ShowFileName();
    }
    GridDrawer(GridCol);
    PrevDrawer();
    displayUndo();
}
} // namespace

void Undoer() {
    const bool stepped = StepBack();
    ShowStep(stepped, stepped && UndoLoad());
}

void Redoer() {
    const bool stepped = StepForward();
    ShowStep(stepped, stepped && RedoLoad());
}

void displayUndo() {
    shownSteps = UndoSteps();
    // C's "%3.d" prints no digit for 0, so the count is blank when there is nothing to undo; Allegro's own
    // formatter would print a 0, so the text is formatted here and printed as it is.
    char text[8];
    std::snprintf(text, sizeof text, "%3.d", shownSteps);
    DrawAt(AtUndoCount, UndoTextCol, GUIbgColor, text);
}

void FollowUndoCount() {
    if (UndoSteps() != shownSteps) displayUndo();
}

int Zeer() {
    if (KeyShifts & KB_CTRL_FLAG) (KeyShifts & KB_SHIFT_FLAG ? Redoer : Undoer)();
    return 0;
}

int Yeer() {
    if (KeyShifts & KB_CTRL_FLAG) Redoer();
    return 0;
}
