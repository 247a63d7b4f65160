#include "display/Navigation.h"

#include "display/Layout.h"
#include "display/Pointer.h"
#include "picture/Picture.h"

int MagnifyFactor = 3;
int Mag_min = 3;
int Mag_max = 32;
int GridInPosX = 0;
int GridInPosY = 0;
int WheelBuf = 3;

namespace {} // namespace

int GetDataX() {
    const int x = (MouseX - GridPosX - 1) / MagnifyFactor + GridInPosX;
    return x >= 0 ? PixelStart(x) : x; // a wide pixel's left column
}
int GetDataY() {
    return (MouseY - GridPosY - 1) / MagnifyFactor + GridInPosY;
}
int GetDataScreenX(int x) {
    return (x - GridInPosX) * MagnifyFactor;
}
int GetDataScreenY(int y) {
    return (y - GridInPosY) * MagnifyFactor;
}

void SetBackRange() {
    if (GridInPosX < 0) GridInPosX = 0;
    if (GridInPosY < 0) GridInPosY = 0;
    if ((FieldSizeX - GridInPosX) * MagnifyFactor < GridSizeX)
        GridInPosX = FieldSizeX - GridSizeX / MagnifyFactor;
    if ((FieldSizeY - GridInPosY) * MagnifyFactor < GridSizeY)
        GridInPosY = FieldSizeY - GridSizeY / MagnifyFactor;
    if (MagnifyFactor == Mag_min) GridInPosX = GridInPosY = 0;
}

int CheckRange() {
    const int x = MouseX, y = MouseY;
    if (GridPosX < x && x < GridPosX + GridSizeX && GridPosY < y && y < GridPosY + GridSizeY &&
        x < (FieldSizeX - GridInPosX) * MagnifyFactor + GridPosX &&
        y < (FieldSizeY - GridInPosY) * MagnifyFactor + GridPosY)
        return ViewRegion;
    if (PreviewPosX < x && x < PreviewPosX + FieldSizeX && PreviewPosY < y && y < PreviewPosY + FieldSizeY)
        return PreviewRegion;
    if (TBPosX < x && x < TBPosX + TBSizeX && TBPosY < y && y < TBPosY + TBSizeY) return ToolBarRegion;
    return NoRegion;
}

void SetMagnification(int m) {
    MagnifyFactor = m;
    Mag_min = m;
    GridSizeX = m * FieldSizeX;
    GridSizeY = m * FieldSizeY;
    PreviewPosX = GridBorder;
    PreviewPosY = GridPosY + GridSizeY + GridBorder;
    GuiSizeX = m * FieldSizeX + 2 * GridBorder;
    GuiSizeY = PreviewPosY + FieldSizeY + GridBorder;
}
