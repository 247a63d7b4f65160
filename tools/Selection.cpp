// The rectangular selection with its clipboard, the one-cell copy buffer and clearing the picture.
#include "display/KeyPress.h"
#include "tools/Selection.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Pointer.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/Plotting.h"
#include "picture/Undo.h"

#include <allegro.h>

#include <algorithm>

int SelectionStartX = 0, SelectionStartY = 0;
int SelectionEndX = FieldSizeX - 1, SelectionEndY = FieldSizeY - 1;
unsigned char BmpClipBoard[FieldSizeX * ClipBoardColumn];
int ClipBoardSizeX = 0, ClipBoardSizeY = 0;
int CursorInSelX = -1, CursorInSelY = -1;
unsigned char MovingSelectiON = 0;
std::atomic<int> PasteTransparent = 0;

namespace {
constexpr int CellPixels = ChrSizeX * ChrSizeY;

bool Held(int flag) {
    return KeyShifts & flag;
}

unsigned char &ClipPixel(int i, int j) {
    return BmpClipBoard[i * ClipBoardColumn + j];
}

// The picture positions a copy walks along one axis: from the drag's start toward its end, both included,
// as far as they lie inside the picture.
struct Walk {
    int first; ///< the first position inside the picture
    int step;  ///< 1 toward a larger end, -1 toward a smaller one
    int count; ///< how many positions lie inside the picture
};

Walk WalkFromTo(int start, int end, int size) {
    const int low = std::max(std::min(start, end), 0);
    const int high = std::min(std::max(start, end), size - 1);
    const int step = end < start ? -1 : 1;
    return {step > 0 ? low : high, step, std::max(high - low + 1, 0)};
}

// True when the right button went down inside the selection.
bool Grabbed() {
    return CursorInSelX != -1 && CursorInSelY != -1;
}

// Where the clipboard goes: clipboard column skipX and row skipY land on (x, y); the columns and rows
// before them would fall left of or above the edge and are left out.
struct Placement {
    int x, y;
    int skipX, skipY;
};

// A negative start on one axis skips that many clipboard columns or rows and starts at 0.
void ClipAtEdge(int &position, int &skip) {
    skip = position < 0 ? -position : 0;
    position = std::max(position, 0);
}

// The clipboard with its grabbed pixel at (x, y), clipped at the left and top edges; without a grab its
// top-left pixel goes to (x, y), unclipped.
Placement PlaceAt(int x, int y) {
    Placement at{x, y, 0, 0};
    if (!Grabbed()) return at;
    at.x -= CursorInSelX;
    at.y -= CursorInSelY;
    ClipAtEdge(at.x, at.skipX);
    ClipAtEdge(at.y, at.skipY);
    return at;
}

// Calls visit(dx, dy, colour) for every clipboard pixel from the placement's first column and row on whose
// offset (dx, dy) from that first pixel lies within width x height, and columnDone(i) after every
// clipboard column i.
template <class Visit, class ColumnDone>
void EachClipPixel(const Placement &at, int width, int height, Visit visit, ColumnDone columnDone) {
    for (int i = at.skipX; i < ClipBoardSizeX; i++) {
        const int dx = i - at.skipX;
        for (int j = at.skipY; j < ClipBoardSizeY; j++) {
            const int dy = j - at.skipY;
            if (dx < width && dy < height) visit(dx, dy, ClipPixel(i, j));
        }
        columnDone(i);
    }
}

// Calls paint(x, y, colour) for every clipboard pixel that the placement puts inside the picture.
template <class Paint, class ColumnDone>
void EachTarget(const Placement &at, Paint paint, ColumnDone columnDone) {
    EachClipPixel(
        at, FieldSizeX - at.x, FieldSizeY - at.y,
        [&](int dx, int dy, unsigned char colour) { paint(at.x + dx, at.y + dy, colour); }, columnDone);
}

// For the steps of a paste that show no progress.
void NoProgress(int) {}

// Clash modes OFF and TEST: the clipboard's pixels go into the picture as they are.
void CopyClipboard(const Placement &at) {
    EachTarget(
        at,
        [](int x, int y, unsigned char colour) {
            if (!ClipPixelLeftOut(colour)) BmpPixel(x, y) = colour;
        },
        NoProgress);
}

// The clash modes that enforce the colour rule paint the clipboard pixel by pixel; SET first blanks the
// target with drawing colour 2, so the cells take the clipboard's colours rather than a mixture. What
// transparent paste leaves out is neither blanked nor painted.
void PaintClipboard(const Placement &at) {
    if (ClashTestMode == ClashMode::Set)
        EachTarget(
            at,
            [](int x, int y, unsigned char colour) {
                if (!ClipPixelLeftOut(colour)) BmpPixel(x, y) = DrawCol2;
            },
            NoProgress);
    EachTarget(
        at,
        [](int x, int y, unsigned char colour) {
            if (!ClipPixelLeftOut(colour)) CarefulPixel(x, y, colour);
        },
        [&](int i) { ShowProgress((i - at.skipX) * 100 / (ClipBoardSizeX - at.skipX)); });
}

// True when neither the pointer nor the flashing colour changed since the previous tick.
bool OutlineUnchanged() {
    return MouseX == mouse_x_buf && MouseY == mouse_y_buf && colbuf == FlashingColor;
}

// The view offsets, along one axis, of the rectangle's sides through the start and the end corner: the
// edge of each corner pixel that faces away from the other corner.
void OuterEdges(int start, int end, int (*toView)(int), int &first, int &second) {
    const bool backwards = end < start;
    first = toView(backwards ? start + 1 : start);
    second = toView(backwards ? end : end + 1);
}

// Pixel k of the active cell, numbered as in the cell buffer: column k / 8, row k % 8.
unsigned char &CellPixel(int k) {
    return BmpPixel(SelChrPosX(ActChar) + k / ChrSizeY, SelChrPosY(ActChar) + k % ChrSizeY);
}

bool CellHolds(const unsigned char (&cell)[CellPixels]) {
    for (int k = 0; k < CellPixels; k++)
        if (CellPixel(k) != cell[k]) return false;
    return true;
}

// Writes the colours into the active cell directly, as one undo step; when the cell holds them already,
// nothing happens and no snapshot is taken.
void PutCell(const unsigned char (&cell)[CellPixels]) {
    if (CellHolds(cell)) return;
    StoreUndo();
    for (int k = 0; k < CellPixels; k++) CellPixel(k) = cell[k];
    GridDrawer(GridCol);
    PrevDrawer();
}
} // namespace

bool ClipPixelLeftOut(unsigned char colour) {
    return PasteTransparent == 1 && colour == DrawCol2;
}

void SelectionPreview(int withClipboard) {
    if (OutlineUnchanged()) return;
    GridBlitter();
    int x1, y1, x2, y2;
    OuterEdges(SelectionStartX, SelectionEndX, GetDataScreenX, x1, x2);
    OuterEdges(SelectionStartY, SelectionEndY, GetDataScreenY, y1, y2);
    rect(ViewOnScreen, x1, y1, x2, y2, FlashingColor);
    if (withClipboard == 1) DisplayClipBoard();
}

void SetSelectionEnd(int x, int y) {
    SelectionEndX = x;
    SelectionEndY = y;
    if (PixelWidth() == 1) return;
    const bool backwards = WideX(SelectionEndX) < WideX(SelectionStartX);
    SelectionStartX = backwards ? SelectionStartX | 1 : WideX(SelectionStartX); // x | 1: the right pixel
    SelectionEndX = backwards ? WideX(SelectionEndX) : SelectionEndX | 1;
}

void CopyCutSelection(bool cut) {
    MovingSelectiON = cut ? 1 : 0;
    if (cut) StoreUndo();
    const Walk across = WalkFromTo(SelectionStartX, SelectionEndX, FieldSizeX);
    const Walk down = WalkFromTo(SelectionStartY, SelectionEndY, FieldSizeY);
    ClipBoardSizeX = across.count;
    ClipBoardSizeY = down.count;
    for (int i = 0; i < across.count; i++)
        for (int j = 0; j < down.count; j++) {
            unsigned char &pixel = BmpPixel(across.first + i * across.step, down.first + j * down.step);
            ClipPixel(i, j) = pixel;
            if (cut) pixel = DrawCol2; // directly, whatever the clash mode
        }
    if (!cut) return;
    GridDrawer(GridCol);
    PrevDrawer();
}

void CursorInSelection() {
    const int x = GetDataX(), y = GetDataY();
    const int left = std::min(SelectionStartX, SelectionEndX),
              right = std::max(SelectionStartX, SelectionEndX);
    const int top = std::min(SelectionStartY, SelectionEndY),
              bottom = std::max(SelectionStartY, SelectionEndY);
    const bool inside = left <= x && x <= right && top <= y && y <= bottom;
    CursorInSelX = inside ? x - left : -1;
    CursorInSelY = inside ? y - top : -1;
}

void DisplayClipBoard() {
    const int m = MagnifyFactor;
    // the zoomed picture pixel under the pointer, in view pixels divided by the magnification
    const Placement at = PlaceAt((MouseX - GridPosX - 1) / m, (MouseY - GridPosY - 1) / m);
    // with transparent paste the pixels left out show the view beneath
    const int leftOut = bitmap_mask_color(ClipboardSprite);
    EachClipPixel(
        at, (GridSizeX + m - 1) / m, (GridSizeY + m - 1) / m,
        [m, leftOut](int dx, int dy, unsigned char colour) {
            rectfill(ClipboardSprite, dx * m, dy * m, dx * m + m, dy * m + m,
                     ClipPixelLeftOut(colour) ? leftOut : C64Palette[colour]);
        },
        NoProgress);
    const int w = (ClipBoardSizeX - at.skipX) * m, h = (ClipBoardSizeY - at.skipY) * m;
    if (w <= 0 || h <= 0) return;
    if (PasteTransparent == 1)
        masked_blit(ClipboardSprite, ViewOnScreen, 0, 0, at.x * m, at.y * m, w, h);
    else
        blit(ClipboardSprite, ViewOnScreen, 0, 0, at.x * m, at.y * m, w, h);
}

void PasteMoveSelection() {
    const Placement at = PlaceAt(GetDataX(), GetDataY());
    const bool completesMove = MovingSelectiON == 1;
    MovingSelectiON = 0; // a move ends with its paste: any later paste is an undo step of its own
    if (at.x < 0 || at.y < 0) return; // without a grab: the target lies left of or above the picture
    if (!completesMove) StoreUndo();  // a move's paste belongs to the undo step of its cut
    if (!RuleEnforced())
        CopyClipboard(at);
    else
        PaintClipboard(at);
    GridDrawer(GridCol);
    PrevDrawer();
}

int CopyChar() {
    for (int k = 0; k < CellPixels; k++) CopyBuffer[k] = CellPixel(k);
    return D_O_K;
}

int Paster() {
    if (Held(KB_CTRL_FLAG)) PutCell(CopyBuffer);
    return D_O_K;
}

int Cutter() {
    CopyChar();
    return Deleter();
}

int Deleter() {
    unsigned char fill[CellPixels];
    std::fill_n(fill, CellPixels, Held(KB_SHIFT_FLAG) ? DrawCol1 : DrawCol2);
    PutCell(fill);
    return D_O_K;
}
