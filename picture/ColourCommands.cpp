#include "picture/ColourCommands.h"

#include "display/EditView.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/Undo.h"
#include "shell/Dispatcher.h"
#include "shell/StatusTexts.h"

#include <allegro.h>

static bool InsidePicture(int x, int y) {
    return x >= 0 && y >= 0 && x < FieldSizeX && y < FieldSizeY;
}

int PickColor1() {
    const int x = GetDataX(), y = GetDataY();
    if (InsidePicture(x, y)) {
        DrawCol1 = BmpPixel(x, y);
        DispSelCol();
    }
    return 0;
}

void SetBlockCol(unsigned char colour) {
    const int cx = SelChrPosX(ActChar), cy = SelChrPosY(ActChar);
    if (AFLImode && cx < FLIstripWidth) {
        // the strip shows one chosen colour per cell column
        if (cx <= 7)
            FLIbugCol1 = colour;
        else if (cx > 15)
            FLIbugCol3 = colour;
        else
            FLIbugCol2 = colour;
    } else {
        const int x = GetDataX(), y = GetDataY();
        if (!InsidePicture(x, y)) return;
        const unsigned char under = BmpPixel(x, y);
        if (under == colour) return;
        if (MouseB != MButtBuf) StoreUndo(); // the first tick of the click
        SetBlkCol(cx, cy, under, colour);
    }
    GridDrawer(GridCol);
    PrevDrawer();
}
