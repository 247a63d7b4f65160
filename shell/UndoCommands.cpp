#include "shell/UndoCommands.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Preview.h"
#include "picture/Undo.h"
#include "shell/StatusTexts.h"

#include <allegro.h>
#include <cstdio>

namespace {
constexpr int UndoTextCol = 0x004488;
int shownSteps = -1; // the count last printed

void ShowStep(bool stepped) {
    if (!stepped) return;
    GridDrawer(GridCol);
    PrevDrawer();
    displayUndo();
}
} // namespace

void Undoer() {
    ShowStep(StepBack());
}

void Redoer() {
    ShowStep(StepForward());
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
    if (key_shifts & KB_CTRL_FLAG) (key_shifts & KB_SHIFT_FLAG ? Redoer : Undoer)();
    return 0;
}

int Yeer() {
    if (key_shifts & KB_CTRL_FLAG) Redoer();
    return 0;
}
