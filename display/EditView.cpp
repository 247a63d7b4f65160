#include "display/EditView.h"

#include "display/Navigation.h"
#include "picture/Picture.h"
#include "shell/Startup.h"

#include <allegro.h>
#include <algorithm>
#include <cstring>
#include <vector>

int GridMode = 1;
int Grid_treshold = 4;
int EnableBriGrid = 1;
float GridBrightness = 1.0f;
int GridCol = 0x202020;
int ChrRangeCol = 0xC0C0C0;
unsigned char BorderColWidth = 4;
int Brightness = 128;
int CRTmode = 1;
int CRTemu_treshold = 7;
int PALblur = 180;
int BlinkOn = 0;
int BlinkStrength = 60;
std::atomic<unsigned char> Displaying{0};

namespace {
constexpr int ClashOutlineCol = 0x804020;

int Red(int colour) { return (colour >> 16) & 0xFF; }
int Green(int colour) { return (colour >> 8) & 0xFF; }
int Blue(int colour) { return colour & 0xFF; }
int Pack(int red, int green, int blue) { return (red << 16) | (green << 8) | blue; }
int Limit(int channel) { return channel < 0 ? 0 : (channel > 255 ? 255 : channel); }
int Scale(int channel) { return static_cast<int>(channel * GridBrightness); }

// A channel brightened for the blink phase, or darkened when that would pass 254.
int Blink(int channel, int strength) {
    if (channel + strength <= 254) return channel + strength;
    return channel - static_cast<int>(strength * GridBrightness);
}

// The colours of one drawn picture pixel's square: its four quarters, or an outline on top.
struct Square {
    int topLeft, topRight, bottomLeft, bottomRight;
    bool outlined;
};

// The colour index the plain rendering shows: the C64 shows the FLI strip in its strip colours.
unsigned char ShownColour(int x, unsigned char k) {
    if (!AFLImode || x >= FLIstripWidth || k == 15) return k;
    if (x <= 7) return FLIbugCol1;
    if (x <= 15) return FLIbugCol2;
    return FLIbugCol3;
}

// A clash is marked in TEST mode where the cell (or slice) holds more than two colours.
// Pixels of the margin beyond the picture never belong to a counted cell.
bool MarkedClash(int x, int y) {
    if (ClashTestMode != 1 || x >= FieldSizeX || y >= FieldSizeY) return false;
    const int cell = x / 8 + (y / 8) * 40;
    return ClashCnt[cell * 8 + (AFLImode ? y % 8 : 0)] > 2;
}

inline void PutPixel24(unsigned char *line, int x, int colour) {
    unsigned char *p = line + 3 * x;
    p[0] = colour & 0xFF;
    p[1] = (colour >> 8) & 0xFF;
    p[2] = (colour >> 16) & 0xFF;
}

// Fills the rows [top, bottom) of a square with a left colour up to column split and a right colour after it.
void FillRows(BITMAP *bitmap, int x0, int split, int x1, int top, int bottom, int left, int right) {
    if (x1 > bitmap->w) x1 = bitmap->w;
    if (split > x1) split = x1;
    if (bottom > bitmap->h) bottom = bitmap->h;
    for (int y = top; y < bottom; y++) {
        unsigned char *line = bitmap->line[y];
        int x = x0;
        for (; x < split; x++) PutPixel24(line, x, left);
        for (; x < x1; x++) PutPixel24(line, x, right);
    }
}

void DrawSquare(BITMAP *bitmap, const Square &square, int x0, int y0, int m, int h, int s) {
    FillRows(bitmap, x0, x0 + h, x0 + m, y0, y0 + s, square.topLeft, square.topRight);
    FillRows(bitmap, x0, x0 + h, x0 + m, y0 + s, y0 + m, square.bottomLeft, square.bottomRight);
}

Square PlainSquare(int x, int y, bool marked) {
    const int colour = C64Palette[ShownColour(x, BmpPixel(x, y))];
    const int fill = marked ? ClashCol(colour) : BrightComp(colour);
    return {fill, fill, fill, fill, marked && (BlinkOn || GridMode == 0)};
}
} // namespace

int BrightComp(int colour) {
    return Pack(Limit(Scale(Red(colour))), Limit(Scale(Green(colour))), Limit(Scale(Blue(colour))));
}

int ClashCol(int colour) {
    int red = Scale(Red(colour)), green = Scale(Green(colour)), blue = Scale(Blue(colour));
    if (BlinkOn) {
        red = Blink(red, 2 * BlinkStrength);
        green = Blink(green, BlinkStrength);
        blue = Blink(blue, BlinkStrength);
    }
    return Pack(Limit(red), Limit(green), Limit(blue));
}

int MixCol(int a, int b) {
    const float r = (PALblur / 2) / 256.0f;
    const float t = 1 - r;
    const unsigned ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    const unsigned red = (static_cast<unsigned>(ua * t) + static_cast<unsigned>(ub * r)) & 0xFF0000;
    const unsigned green =
        (static_cast<unsigned>((ua & 0xFF00) * t) + static_cast<unsigned>((ub & 0xFF00) * r)) & 0xFF00;
    const unsigned blue = static_cast<unsigned>((ua & 0xFF) * t) + static_cast<unsigned>((ub & 0xFF) * r);
    return static_cast<int>(red | green | blue);
}

int HalfCol(int colour) {
    return ((colour & 0xFE0000) >> 1) + ((colour & 0xFE00) >> 1) + ((colour & 0xFF) >> 1);
}

void BmpDrawer() {
    const int m = MagnifyFactor;
    const int columns = std::min(GridSizeX / m + 1, FieldSizeX - GridInPosX + 1);
    const int rows = std::min(GridSizeY / m + 1, FieldSizeY - GridInPosY + 1);
    const bool emulated = (CRTmode == 2 || CRTmode == 3) && m <= CRTemu_treshold;
    // The television look splits each square into quarters; the plain one fills it whole.
    const int h = emulated ? (m + 1) / 2 : m;
    const int s = emulated ? static_cast<int>(m * 0.8f) : m;

    std::vector<Square> row(columns > 0 ? columns : 0);
    for (int i = 0; i < rows; i++) {
        const int y = GridInPosY + i, y0 = i * m;
        int previous = 0; // black to the left of each row
        for (int j = 0; j < columns; j++) {
            const int x = GridInPosX + j;
            const bool marked = MarkedClash(x, y);
            if (emulated && !marked) {
                const unsigned char k = BmpPixel(x, y);
                const int left = MixCol(BrightComp(C64Palette[k]), previous);
                const int right = MixCol(BrightComp(C64Palette[k]), C64Palette[BmpPixel(x + 1, y)]);
                row[j] = {left, right, HalfCol(left), HalfCol(right), false};
            } else {
                row[j] = PlainSquare(x, y, marked);
            }
            previous = C64Palette[BmpPixel(x, y)];
            DrawSquare(DrawGrid, row[j], j * m, y0, m, row[j].outlined ? m : h, row[j].outlined ? m : s);
        }
        // An outline's right and bottom edges lie on the next squares, which are drawn after it.
        for (int j = 0; j < columns; j++) {
            if (!row[j].outlined) continue;
            rect(DrawGrid, j * m, y0, j * m + m, y0 + m, ClashOutlineCol);
            if (j + 1 < columns && !row[j + 1].outlined)
                DrawSquare(DrawGrid, row[j + 1], (j + 1) * m, y0, m, h, s);
        }
    }
}

void DrawGridLines(BITMAP *bitmap) {
    if (GridMode == 0) return;
    const int m = MagnifyFactor, w = m * FieldSizeX, h = m * FieldSizeY;
    const bool pixelLines = m > Grid_treshold && GridMode == 1;
    for (int k = 0; k * m <= h; k++) {
        const int y = k * m;
        if ((GridInPosY + k) % 8 == 0) {
            if (AFLImode) {
                hline(bitmap, 0, y, w, static_cast<int>(ChrRangeCol * 0.75));
                // the FLI strip has no cells of its own
                if (GridInPosX <= 23) hline(bitmap, 0, y, m * (FLIstripWidth - GridInPosX), 0);
            } else {
                hline(bitmap, 0, y, w, ChrRangeCol);
            }
        } else if (pixelLines) {
            hline(bitmap, 0, y, w, GridCol);
        }
    }
    for (int k = 0; k * m <= w; k++) {
        const int x = k * m;
        if ((GridInPosX + k) % 8 == 0)
            vline(bitmap, x, 0, h, AFLImode && GridInPosX + k < FLIstripWidth ? 0 : ChrRangeCol);
        else if (pixelLines)
            vline(bitmap, x, 0, h, GridCol);
    }
}

void BrightnessOverlay(BITMAP *bitmap, int x2, int y2) {
    int alpha = 0, colour = 0;
    if (Brightness > 128) {
        alpha = Brightness - 128;
        colour = 0xFFFFFF;
    } else if (Brightness < 128) {
        alpha = 127 - Brightness;
    } else {
        return;
    }
    set_trans_blender(0, 0, 0, alpha);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(bitmap, 0, 0, x2, y2, colour);
    solid_mode();
}

void GridDrawer(int) {
    if (Displaying.exchange(1)) return; // a redraw is under way: this one is dropped
    const bool compensated = GridMode == 1 && EnableBriGrid && MagnifyFactor > Grid_treshold;
    GridBrightness = compensated ? static_cast<float>(MagnifyFactor) / (MagnifyFactor - 1) : 1.0f;
    BmpDrawer();
    BrightnessOverlay(DrawGrid, GridSizeX, GridSizeY);
    DrawGridLines(DrawGrid);
    GridBlitter();
    Displaying = 0;
}

void GridBlitter() { blit(DrawGrid, screen, 0, 0, GridPosX, GridPosY, GridSizeX, GridSizeY); }

void BorderDrawer() {
    const int w = BorderColWidth, colour = C64Palette[BorderCol];
    rectfill(screen, GridPosX - w, GridPosY - w, GridPosX + GridSizeX + w, GridPosY + GridSizeY + w, colour);
    rectfill(screen, PreviewPosX - w, PreviewPosY - w, PreviewPosX + FieldSizeX + w, PreviewPosY + FieldSizeY + w,
             colour);
}
