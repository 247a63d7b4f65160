// Symmetric drawing: the drawing tools paint their mirror images across a vertical axis, a horizontal
// axis or both.
#include "tools/Symmetry.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"

#include <allegro.h>

std::atomic<int> SymmetryMode{0};
std::atomic<int> SymmetryAxisX{FieldSizeX / 2 - 1};
std::atomic<int> SymmetryAxisY{FieldSizeY / 2 - 1};

namespace {
constexpr int AcrossColumns = 1, AcrossRows = 2; ///< the bits of a mirror and of the symmetry mode

// The mirror a drawing goes through: which axes it flips across, and where they were at its start.
struct Mirror {
    int across = 0;
    int axisX = 0, axisY = 0;
};
Mirror Active; ///< the mirror of the drawing under way; the drawing thread's own

// The vertical axis as the mode needs it: a wide pixel is mirrored whole, so the axis lies after the right
// pixel of a pair.
int ColumnAxis() {
    return SymmetryAxisX | (PixelWidth() - 1);
}
} // namespace

void DrawSymmetric(const std::function<void()> &draw) {
    const int mode = SymmetryMode;
    const int axisX = ColumnAxis(), axisY = SymmetryAxisY;
    for (int across = 0; across <= (AcrossColumns | AcrossRows); across++) {
        if ((across & ~mode) != 0) continue; // a mirror the symmetry does not ask for
        Active = {across, axisX, axisY};
        draw();
    }
    Active = {};
}

int MirrorColumn(int x) {
    return Active.across & AcrossColumns ? 2 * Active.axisX + 1 - x : x;
}

int MirrorRow(int y) {
    return Active.across & AcrossRows ? 2 * Active.axisY + 1 - y : y;
}

void MirroredPixel(int x, int y, unsigned char colour) {
    CarefulPixel(MirrorColumn(x), MirrorRow(y), colour);
}

std::vector<std::pair<int, int>> SymmetricPoints(int x, int y) {
    std::vector<std::pair<int, int>> points;
    DrawSymmetric([&] { points.push_back({MirrorColumn(x), MirrorRow(y)}); });
    return points;
}

void SetSymmetryAxes(int x, int y) {
    SymmetryAxisX = x | (PixelWidth() - 1);
    SymmetryAxisY = y;
}

const char *SymmetryName() {
    static const char *const names[] = {"Symmetry off", "Symmetry left-right", "Symmetry top-bottom",
                                        "Symmetry four-way"};
    return names[SymmetryMode & 3];
}

int SymmetryAxisColour() {
    return FlashingColor == FlashBright ? 0xff00ff : 0x00c0ff;
}

void SymmetryAxesDrawer() {
    const int mode = SymmetryMode;
    if (mode == 0) return;
    const int left = GetDataScreenX(0), right = GetDataScreenX(FieldSizeX) - 1;
    const int top = GetDataScreenY(0), bottom = GetDataScreenY(FieldSizeY) - 1;
    const int colour = SymmetryAxisColour();
    if (mode & AcrossColumns) {
        const int x = GetDataScreenX(ColumnAxis() + 1);
        rectfill(ViewOnScreen, x - 1, top, x, bottom, colour);
    }
    if (mode & AcrossRows) {
        const int y = GetDataScreenY(SymmetryAxisY + 1);
        rectfill(ViewOnScreen, left, y - 1, right, y, colour);
    }
}
