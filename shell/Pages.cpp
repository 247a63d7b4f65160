#include "shell/Pages.h"

#include "display/KeyPress.h"
#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Undo.h"
#include "shell/CurrentPicture.h"
#include "shell/StatusTexts.h"
#include "shell/UndoCommands.h"

#include <allegro.h>

#include <utility>

int CurrentPage = 1;
PictureState SparePage;
unsigned SpareVersion = 0;

namespace {
// The editor shows the page now current: the view, the preview, the colours and the texts.
void ShowPage() {
    BorderDrawer();
    GridDrawer(GridCol);
    PrevDrawer();
    DispSelCol();
    ShowFileName();
    displayUndo();
}
} // namespace

void ClearSparePage() {
    static PictureState current; // 64 KB: not on the stack
    TakeState(current);
    SparePage = current;
    for (int x = 0; x < FieldSizeX; x++) // as Clear Picture fills it
        for (unsigned char &pixel : SparePage.picture.pixels[x]) pixel = NewPixelColour(x, current.drawCol2);
    SparePage.picture.caption.clear();
    SparePage.path.clear();
    SparePage.saved = true;
    ClearSpareUndo();
    SpareVersion++;
}

void SwapPages() {
    static PictureState current; // 64 KB: not on the stack
    TakeState(current);
    PictureVersion++; // another picture is shown
    PutState(SparePage);
    SparePage = std::move(current);
    SwapUndo();
    CurrentPage = 3 - CurrentPage;
    SpareVersion++;
}

void CopyPageToSpare() {
    TakeState(SparePage);
    SparePage.path.clear(); // a copy of the picture, not of its file: in no file yet
    SparePage.saved = false;
    ClearSpareUndo();
    SpareVersion++;
}

bool SpareUnsaved() {
    return !SparePage.saved;
}

int PageKey() {
    if (!(KeyShifts & KB_SHIFT_FLAG)) {
        SwapPages();
        ShowPage();
    } else if (!SpareUnsaved() ||
               alert("Replace the spare page?", nullptr, nullptr, "&Yes", "&No", 'y', 'n') == 1) {
        CopyPageToSpare();
    }
    PrevText();
    return D_REDRAWME | D_WANTFOCUS;
}
