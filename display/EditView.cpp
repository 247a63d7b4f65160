#include "display/EditView.h"

#include "display/Blend.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Underlay.h"
#include "picture/Budget.h"
#include "picture/Conversion.h"
#include "picture/Picture.h"

#include <allegro.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

int GridMode = 1;
int FlashingColor = 0;
int colbuf = 0;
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
std::atomic<bool> BudgetWash{false};

namespace {
constexpr int ClashOutlineCol = 0x804020;
constexpr int WashAlpha = 96;                                        // strength of the budget wash
constexpr int WashCol[4] = {0xFF0000, 0xFFF060, 0x60FF80, 0x60C0FF}; // broken rule, room 1, 2, 3
constexpr int Washes = 5;                                            // none, room 1, 2, 3, broken rule

int Red(int colour) {
    return (colour >> 16) & 0xFF;
}
int Green(int colour) {
    return (colour >> 8) & 0xFF;
}
int Blue(int colour) {
    return colour & 0xFF;
}
int Pack(int red, int green, int blue) {
    return (red << 16) | (green << 8) | blue;
}
int Limit(int channel) {
    return channel < 0 ? 0 : (channel > 255 ? 255 : channel);
}
int Scale(int channel) {
    return static_cast<int>(channel * GridBrightness);
}

// A channel brightened for the blink phase, or darkened when that would pass 254.
int Blink(int channel, int strength) {
    if (channel + strength <= 254) return channel + strength;
    return channel - static_cast<int>(strength * GridBrightness);
}

// A clash is marked in TEST mode where the cell (or slice) holds more than two colours.
// Pixels of the margin beyond the picture never belong to a counted cell.
bool MarkedClash(int x, int y) {
    return ClashTestMode == ClashMode::Test && x < FieldSizeX && y < FieldSizeY && CountedClash(x, y);
}

inline void PutPixel24(unsigned char *line, int x, int colour) {
    unsigned char *p = line + 3 * x;
    p[0] = colour & 0xFF;
    p[1] = (colour >> 8) & 0xFF;
    p[2] = (colour >> 16) & 0xFF;
}

void FillRun(unsigned char *line, int from, int to, int colour) {
    for (int x = from; x < to; x++) PutPixel24(line, x, colour);
}

// Fills the rows [top, bottom) of a square with a left colour up to column split and a right colour after it.
void FillRows(BITMAP *bitmap, int x0, int split, int x1, int top, int bottom, int left, int right) {
    if (x1 > bitmap->w) x1 = bitmap->w;
    if (split > x1) split = x1;
    if (bottom > bitmap->h) bottom = bitmap->h;
    for (int y = top; y < bottom; y++) {
        FillRun(bitmap->line[y], x0, split, left);
        FillRun(bitmap->line[y], split, x1, right);
    }
}

// Four pixels of one colour as they lie in a 24-bit line (B, G, R, B, G, R, ...): 12 bytes, and 4 spare
// bytes so that they go in one 16-byte store.
struct Four {
    std::uint32_t word[4];
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Four lays 0xRRGGBB out as B, G, R");

Four FourOf(int colour) {
    const std::uint32_t c = colour & 0xFFFFFF;
    return {{c | c << 24, c >> 8 | c << 16, c >> 16 | c << 8, c}};
}

int ColourOf(const Four *four) {
    return static_cast<int>(four->word[0] & 0xFFFFFF);
}

// Geometry and switches of one redraw.
struct Style {
    int m, h, s; // square size; the television look splits it at column h and row s
    bool emulated, testing, outlining;
    const signed char *rooms; // every unit's room while the budget wash is on, else null
    int underlay;             // the underlay's opacity in quarters, 0 when none is shown
    bool brightened;          // the brightness slider's fill is drawn
};

Style WorkOutStyle(const signed char *rooms) {
    Style style;
    style.rooms = rooms;
    style.underlay = UnderlayImage ? UnderlayOpacity.load() : 0;
    style.brightened = BrightnessAlpha() != 0;
    style.m = MagnifyFactor;
    style.emulated = (CRTmode == 2 || CRTmode == 3) && style.m <= CRTemu_treshold;
    style.h = style.emulated ? (style.m + 1) / 2 : style.m;
    style.s = style.emulated ? static_cast<int>(style.m * 0.8f) : style.m;
    style.testing = ClashTestMode == ClashMode::Test;
    style.outlining = BlinkOn || GridMode == 0;
    return style;
}

// The colours one redraw gives every colour index, worked out once.
// Every colour carries the brightness slider's fill already: the result of a translucent fill over a pixel
// depends only on the pixel's colour.
// Each comes once for every wash (the first, none, alone while the wash is off).
struct Shades {
    int outline;                    // outline of a marked square
    Four plain[Washes][16];         // compensated
    Four clash[Washes][16];         // marked as a clash
    Four mixed[Washes][17][16];     // television look: [neighbour's index, 16 for black][own index]
    Four mixedHalf[Washes][17][16]; // the same, on the square's lower, darker lines
};

// The room a wash shows: BrokenRule for wash Washes - 1, else the wash's number.
int RoomOfWash(int wash) {
    return wash == Washes - 1 ? BrokenRule : wash;
}

Four ShadeOf(int colour, int wash) {
    return FourOf(BrightnessShade(Washed(colour, RoomOfWash(wash))));
}

void WorkOutShades(Shades &shades, const Style &style) {
    shades.outline = BrightnessShade(ClashOutlineCol);
    for (int w = 0; w < (style.rooms ? Washes : 1); w++) {
        for (int k = 0; k < 16; k++) {
            shades.plain[w][k] = ShadeOf(BrightComp(C64Palette[k]), w);
            shades.clash[w][k] = ShadeOf(ClashCol(C64Palette[k]), w);
        }
        if (!style.emulated) continue;
        for (int n = 0; n <= 16; n++)
            for (int k = 0; k < 16; k++) {
                const int mixed = MixCol(BrightComp(C64Palette[k]), n < 16 ? C64Palette[n] : 0);
                shades.mixed[w][n][k] = ShadeOf(mixed, w);
                shades.mixedHalf[w][n][k] = ShadeOf(HalfCol(mixed), w);
            }
    }
}

// The wash of picture pixel (x, y): none while the wash is off and on the margin beyond the picture.
int WashOf(int x, int y, const Style &style) {
    if (!style.rooms || x >= FieldSizeX || y >= FieldSizeY) return 0;
    const int room = style.rooms[CellOf(x, y) * 8 + UnitEntry(y)];
    return room == BrokenRule ? Washes - 1 : room;
}

// The colours of one drawn picture pixel's square: its four quarters, or an outline on top.
struct Square {
    const Four *topLeft, *topRight, *bottomLeft, *bottomRight;
    bool outlined;
};

// The square of picture pixel (x, y); `previous` is the colour index left of it, 16 (black) at a row's start.
inline Square SquareOf(int x, int y, int previous, const Style &style, const Shades &shades) {
    const unsigned char k = PixelColour(x, y);
    const bool marked = style.testing && MarkedClash(x, y);
    const int w = WashOf(x, y, style);
    if (style.emulated && !marked) {
        const int next = PixelColour(x + 1, y);
        return {&shades.mixed[w][previous][k], &shades.mixed[w][next][k], &shades.mixedHalf[w][previous][k],
                &shades.mixedHalf[w][next][k], false};
    }
    const Four *fill = marked ? &shades.clash[w][ShownColour(x, k)] : &shades.plain[w][ShownColour(x, k)];
    return {fill, fill, fill, fill, marked && style.outlining};
}

// The square with the underlay's pixel (x, y) over its colours, which `blended` then holds; as it was while
// no underlay is shown and on the margin beyond the picture. The brightness slider's fill lies over the
// underlay as over the picture.
Square Underlaid(const Square &square, int x, int y, const Style &style, Four blended[4]) {
    if (!style.underlay || x >= FieldSizeX || y >= FieldSizeY) return square;
    int over = UnderlayColour(x, y);
    if (style.brightened) over = BrightnessShade(over);
    const auto blend = [over, &style](const Four *quarter, Four &into) {
        into = FourOf(UnderlayBlend(ColourOf(quarter), over, style.underlay));
        return &into;
    };
    if (square.topLeft == square.bottomRight) { // plain or marked: one colour (a television square has four)
        const Four *all = blend(square.topLeft, blended[0]);
        return {all, all, all, all, square.outlined};
    }
    return {blend(square.topLeft, blended[0]), blend(square.topRight, blended[1]),
            blend(square.bottomLeft, blended[2]), blend(square.bottomRight, blended[3]), square.outlined};
}

void DrawSquare(BITMAP *bitmap, const Square &square, int x0, int y0, const Style &style) {
    const int m = style.m, h = style.h, s = style.s;
    FillRows(bitmap, x0, x0 + h, x0 + m, y0, y0 + s, ColourOf(square.topLeft), ColourOf(square.topRight));
    FillRows(bitmap, x0, x0 + h, x0 + m, y0 + s, y0 + m, ColourOf(square.bottomLeft),
             ColourOf(square.bottomRight));
}

// Fills pixels [from, to) of a line buffer, four pixels to a store. The last store may reach up to
// 15 bytes past `to`: onto pixels written afterwards, or onto the buffer's spare end.
inline void FillLineRun(unsigned char *line, int from, int to, const Four *four) {
    for (unsigned char *p = line + 3 * from, *end = line + 3 * to; p < end; p += 12) std::memcpy(p, four, 16);
}

// Screen lines of one row of squares: every line of the squares' upper parts is the same, and
// every line of their lower parts, so each is rendered once and copied down.
struct SquareLines {
    std::vector<unsigned char> upper, lower; // 3 bytes a pixel for every square drawn, plus 16 spare bytes
    int columns;                             // squares drawn
    int width;                               // pixels that reach the bitmap
};

// Renders picture row y, from column GridInPosX on, into the line buffers; returns whether any square is
// outlined. The style comes as a copy, which the stores into the buffers cannot touch.
bool RenderRow(SquareLines &lines, int y, const Style style, const Shades &shades) {
    unsigned char *upper = lines.upper.data(), *lower = lines.lower.data();
    bool outlined = false;
    int previous = 16;
    Four blended[4];
    for (int x = GridInPosX, x0 = 0; x < GridInPosX + lines.columns; x++, x0 += style.m) {
        const Square square = Underlaid(SquareOf(x, y, previous, style, shades), x, y, style, blended);
        FillLineRun(upper, x0, x0 + style.h, square.topLeft);
        FillLineRun(upper, x0 + style.h, x0 + style.m, square.topRight);
        if (style.s < style.m) {
            FillLineRun(lower, x0, x0 + style.h, square.bottomLeft);
            FillLineRun(lower, x0 + style.h, x0 + style.m, square.bottomRight);
        }
        outlined = outlined || square.outlined;
        previous = PixelColour(x, y);
    }
    return outlined;
}

// Copies the first `width` pixels of a line buffer into the rows [top, bottom) of a bitmap.
void CopyLine(BITMAP *bitmap, const std::vector<unsigned char> &line, int width, int top, int bottom) {
    for (int y = top; y < std::min(bottom, bitmap->h); y++)
        std::memcpy(bitmap->line[y], line.data(), 3 * width);
}

// Outlines the marked squares of picture row y, drawn at y0. An outline's right and bottom edges
// lie on the next squares, which are drawn after it.
void DrawOutlines(int y, int y0, int columns, const Style &style, const Shades &shades) {
    const int m = style.m;
    Square square = SquareOf(GridInPosX, y, 16, style, shades);
    for (int j = 0; j < columns; j++) {
        const int x = GridInPosX + j;
        const Square next = j + 1 < columns ? SquareOf(x + 1, y, PixelColour(x, y), style, shades) : Square{};
        if (square.outlined) {
            rect(DrawGrid, j * m, y0, j * m + m, y0 + m, shades.outline);
            Four blended[4];
            if (j + 1 < columns && !next.outlined)
                DrawSquare(DrawGrid, Underlaid(next, x + 1, y, style, blended), (j + 1) * m, y0, style);
        }
        square = next;
    }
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
    const bool washing = BudgetWash;
    const int m = MagnifyFactor;
    const int columns = std::min(GridSizeX / m + 1, FieldSizeX - GridInPosX + 1);
    const int rows = std::min(GridSizeY / m + 1, FieldSizeY - GridInPosY + 1);
    signed char rooms[NoOfUnits];
    if (washing) // the cells drawn; the last column and row drawn may lie in the margin
        WorkOutRooms(rooms, GridInPosX, GridInPosY, std::min(GridInPosX + columns, FieldSizeX) - 1,
                     std::min(GridInPosY + rows, FieldSizeY) - 1);
    const Style style = WorkOutStyle(washing ? rooms : nullptr);
    Shades shades;
    WorkOutShades(shades, style);
    SquareLines lines;
    lines.columns = std::max(columns, 0);
    lines.width = std::min(lines.columns * m, DrawGrid->w);
    lines.upper.resize(3 * lines.columns * m + 16);
    lines.lower.resize(3 * lines.columns * m + 16);
    for (int i = 0; i < rows; i++) {
        const int y = GridInPosY + i, y0 = i * m;
        const bool outlined = RenderRow(lines, y, style, shades);
        CopyLine(DrawGrid, lines.upper, lines.width, y0, y0 + style.s);
        CopyLine(DrawGrid, lines.lower, lines.width, y0 + style.s, y0 + m);
        if (outlined) DrawOutlines(y, y0, columns, style, shades);
    }
}

void DrawGridLines(BITMAP *bitmap) {
    if (GridMode == 0) return;
    const int m = MagnifyFactor, w = m * FieldSizeX, h = m * FieldSizeY;
    const bool pixelLines = m > Grid_treshold && GridMode == 1;
    for (int k = 0; k * m <= h; k++) {
        const int y = k * m;
        if ((GridInPosY + k) % 8 == 0) {
            if (Rules().stripWidth) {
                hline(bitmap, 0, y, w, static_cast<int>(ChrRangeCol * 0.75));
                // the FLI strip has no cells of its own
                if (GridInPosX < Rules().stripWidth)
                    hline(bitmap, 0, y, m * (Rules().stripWidth - GridInPosX), 0);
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
            vline(bitmap, x, 0, h, GridInPosX + k < Rules().stripWidth ? 0 : ChrRangeCol);
        else if (pixelLines && (GridInPosX + k) % PixelWidth() == 0) // none inside a wide pixel
            vline(bitmap, x, 0, h, GridCol);
    }
}

int Washed(int colour, int room) {
    if (room == 0) return colour;
    const int wash = WashCol[room == BrokenRule ? 0 : room];
    return static_cast<int>(
        Blend(static_cast<unsigned>(wash), static_cast<unsigned>(colour), BlendWeight(WashAlpha)));
}

int BrightnessAlpha() {
    if (Brightness > 128) return Brightness - 128;
    return Brightness < 128 ? 127 - Brightness : 0;
}

unsigned BrightnessColour() {
    return Brightness > 128 ? 0xFFFFFF : 0;
}

int BrightnessShade(int colour) {
    const int alpha = BrightnessAlpha();
    if (!alpha) return colour;
    return static_cast<int>(Blend(BrightnessColour(), static_cast<unsigned>(colour), BlendWeight(alpha)));
}

void GridDrawer(int) {
    if (Displaying.exchange(1)) return; // a redraw is under way: this one is dropped
    const bool compensated = GridMode == 1 && EnableBriGrid && MagnifyFactor > Grid_treshold;
    GridBrightness = compensated ? static_cast<float>(MagnifyFactor) / (MagnifyFactor - 1) : 1.0f;
    BmpDrawer();
    DrawGridLines(DrawGrid);
    GridBlitter();
    Displaying = 0;
}

void GridBlitter() {
    blit(DrawGrid, screen, 0, 0, GridPosX, GridPosY, GridSizeX, GridSizeY);
}

void BorderDrawer() {
    const int w = BorderColWidth, colour = C64Palette[BorderCol];
    rectfill(screen, GridPosX - w, GridPosY - w, GridPosX + GridSizeX + w, GridPosY + GridSizeY + w, colour);
    rectfill(screen, PreviewPosX - w, PreviewPosY - w, PreviewPosX + FieldSizeX + w,
             PreviewPosY + FieldSizeY + w, colour);
}

void ShowProgress(int percent) {
    textprintf_ex(screen, font, GridSizeX - 200, GridSizeY - 15, 0xffffff, 0, " Progress: %3.d percents ",
                  percent);
}
