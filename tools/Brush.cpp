// The clipboard as the pen's brush: stamped along strokes and outlines, flipped and turned in place.
#include "tools/Brush.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "tools/Selection.h"
#include "tools/Symmetry.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

namespace {
constexpr int ClipBoardCapacity = FieldSizeX * ClipBoardColumn;
unsigned char Scratch[ClipBoardCapacity]; ///< the clipboard as it was before a flip or a turn

unsigned char &ClipPixel(int i, int j) {
    return BmpClipBoard[i * ClipBoardColumn + j];
}

// The clipboard counted in units: wide pixels across in multicolour mode, else pixels. A unit shows the
// colour of its left pixel, as the C64 shows a bit pair.
struct Units {
    int across, down;
    int width; ///< pixels a unit
};

Units ClipUnits() {
    const int width = PixelWidth();
    return {(ClipBoardSizeX + width - 1) / width, ClipBoardSizeY, width};
}

// The clipboard becomes across x down units; unit (i, j) takes the colour of the unit from(i, j) of the
// clipboard as it was, in both pixels of a wide pixel.
template <class From> void Rearrange(int across, int down, From from) {
    const Units before = ClipUnits();
    std::copy(BmpClipBoard, BmpClipBoard + ClipBoardCapacity, Scratch);
    for (int i = 0; i < across; i++)
        for (int j = 0; j < down; j++) {
            const std::pair<int, int> source = from(i, j);
            const unsigned char colour =
                Scratch[source.first * before.width * ClipBoardColumn + source.second];
            for (int k = 0; k < before.width; k++) ClipPixel(i * before.width + k, j) = colour;
        }
    ClipBoardSizeX = across * before.width;
    ClipBoardSizeY = down;
}

// The brush's top left picture pixel when its middle lands on (x, y): with wide pixels the middle column and
// the point are both the left pixels of their wide pixels.
void BrushCorner(int x, int y, int &left, int &top) {
    left = PixelStart(x) - PixelStart(ClipBoardSizeX / 2);
    top = y - ClipBoardSizeY / 2;
}
} // namespace

void StampBrush(int x, int y, int shapeColour) {
    const CellCountBatch batch; // a large brush would convert a cell for each of its pixels
    int left, top;
    BrushCorner(x, y, left, top);
    const int width = PixelWidth(); // a whole wide pixel is painted from its left pixel
    for (int i = 0; i < ClipBoardSizeX; i += width)
        for (int j = 0; j < ClipBoardSizeY; j++) {
            const unsigned char own = ClipPixel(i, j);
            if (ClipPixelLeftOut(own)) continue;
            MirroredPixel(left + i, top + j, shapeColour == BrushOwnColours ? own : shapeColour);
        }
}

void FlipClipboard(bool topToBottom) {
    const Units u = ClipUnits();
    if (topToBottom)
        Rearrange(u.across, u.down, [&](int i, int j) { return std::make_pair(i, u.down - 1 - j); });
    else
        Rearrange(u.across, u.down, [&](int i, int j) { return std::make_pair(u.across - 1 - i, j); });
}

bool TurnClipboard(bool clockwise) {
    const Units u = ClipUnits();
    // turned, the rows become units across and the units across rows
    if (u.down * u.width > FieldSizeX || u.across > ClipBoardColumn) return false;
    if (clockwise) // the top row becomes the right column
        Rearrange(u.down, u.across, [&](int i, int j) { return std::make_pair(j, u.down - 1 - i); });
    else // the top row becomes the left column, read upwards
        Rearrange(u.down, u.across, [&](int i, int j) { return std::make_pair(u.across - 1 - j, i); });
    return true;
}

void BrushPreview() {
    int left, top;
    BrushCorner(GetDataX(), GetDataY(), left, top);
    const int m = MagnifyFactor, width = PixelWidth();
    // only the pixels inside the view are drawn: a whole-picture brush at magnification 32 stays quick
    const int firstI = std::max(0, GridInPosX - left),
              lastI = std::min(ClipBoardSizeX, GridInPosX - left + GridSizeX / m + 2);
    const int firstJ = std::max(0, GridInPosY - top),
              lastJ = std::min(ClipBoardSizeY, GridInPosY - top + GridSizeY / m + 1);
    for (int i = firstI - firstI % width; i < lastI; i += width)
        for (int j = firstJ; j < lastJ; j++) {
            const unsigned char colour = ClipPixel(i, j);
            if (ClipPixelLeftOut(colour)) continue;
            const int x = GetDataScreenX(left + i), y = GetDataScreenY(top + j);
            rectfill(ViewOnScreen, x, y, x + width * m - 1, y + m - 1, C64Palette[colour]);
        }
    rect(ViewOnScreen, GetDataScreenX(left), GetDataScreenY(top), GetDataScreenX(left + ClipBoardSizeX),
         GetDataScreenY(top + ClipBoardSizeY), FlashingColor);
}
