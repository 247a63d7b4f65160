#include "shell/StatusTexts.h"

#include "display/EditView.h"
#include "display/Layout.h"
#include "display/Navigation.h"
#include "display/Preview.h"
#include "picture/Picture.h"
#include "picture/RasterConv.h"
#include "shell/ControlPanel.h"
#include "shell/Pages.h"
#include "shell/Startup.h"
#include "tools/Pen.h"
#include "tools/Selection.h"
#include "tools/Shapes.h"

#include <allegro.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <mutex>

const char HexChar[17] = "0123456789ABCDEF";
int TBCol = 0xa0a0a0;
int TBFGCol = 0x20202020; // the top byte is ignored on the 24-bit screen
int TBSelCol = 0xffe080;
const char *CRTtext[4] = {" OFF ", "PREV.", "BOTH ", "GRID "};
const char *ImportTxt[4] = {"EDIT ", "BEST ", "ORDER", "DIFF."};
const char *GridTxt[7] = {" OFF ", " ALL ", "BLOCK", "", "OFF-A", "ALL-A", "SLICE"};
const char *ClashTxt[5] = {" OFF ", "TEST ", "DENY ", "REUSE", " SET "};

static const int TextCol = 0x80ffff;     // status and state texts
static const int StatusBGCol = 0x252a49; // background of the status area lines
static const int ButtFrameCol = 0xf0f0f0;
static const int SelIconCol = 0x505050; // the selection icon when another tool is chosen

// The window of magnification 2 has a compact status area with shorter texts.
static bool CompactLayout() {
    return Mag_min < 3;
}

// Icon colour of the tool.
static int ToolCol(Tool tool) {
    return DrawMode == tool ? TBSelCol : TBFGCol;
}

void DispToolBar() {
    // the F-keys draw it from the main thread while a tool-bar click may draw it in a tick
    static std::mutex drawing;
    const std::lock_guard<std::mutex> lock(drawing);
    const int s = TButtSize, h = TBSizeY;
    clear_to_color(ToolBar, TBCol);
    for (int i = 0; i < NoOfButt; i++) rect(ToolBar, i * s, 0, (i + 1) * s, h - 1, ButtFrameCol);

    // selection: a square, its sides broken by two background frames into a dashed outline
    rect(ToolBar, 4, 4, s - 4, s - 4, DrawMode == Tool::Selection ? TBSelCol : SelIconCol);
    rect(ToolBar, s / 2 - 3, 2, s / 2 + 3, s - 2, TBCol);
    rect(ToolBar, 2, s / 2 - 3, s - 2, s / 2 + 3, TBCol);

    // dither: the pattern, with a mark behind it for the second dither colour
    if (Dither2Col == 1) rectfill(ToolBar, s + 8, 8, s + 16, 16, TBSelCol);
    if (DitherMode == 0) {
        rectfill(ToolBar, s + 8, 8, s + 14, 14, TBFGCol);
    } else if (DitherMode == 1) {
        rectfill(ToolBar, s + 8, 8, s + 11, 11, TBFGCol);
        rectfill(ToolBar, s + 12, 12, s + 15, 15, TBFGCol);
    } else {
        rectfill(ToolBar, s + 12, 8, s + 15, 11, TBFGCol);
        rectfill(ToolBar, s + 8, 12, s + 11, 15, TBFGCol);
    }

    // the pen: a disc as large as the round pen, or a square while the brush is the pen
    const int penX = static_cast<int>(2.5 * s);
    if (PenBrush == 1)
        rectfill(ToolBar, penX - 5, s / 2 - 5, penX + 5, s / 2 + 5, ToolCol(Tool::Pen));
    else
        circlefill(ToolBar, penX, s / 2, PenDiameter / 4, ToolCol(Tool::Pen));
    fastline(ToolBar, 3 * s + 5, 5, 4 * s - 5, h - 5, ToolCol(Tool::Line));
    if (RectFill)
        rectfill(ToolBar, 4 * s + 5, 5, 5 * s - 5, h - 5, ToolCol(Tool::Rectangle));
    else
        rect(ToolBar, 4 * s + 5, 5, 5 * s - 5, h - 5, ToolCol(Tool::Rectangle));
    if (CircFill)
        circlefill(ToolBar, static_cast<int>(5.5 * s), h / 2, s / 2 - 4, ToolCol(Tool::Circle));
    else
        circle(ToolBar, static_cast<int>(5.5 * s), h / 2, s / 2 - 4, ToolCol(Tool::Circle));

    // flood fill: a drop
    const int dropX = static_cast<int>(6.5 * s);
    circlefill(ToolBar, dropX, static_cast<int>(2.5 * h / 4), 4, ToolCol(Tool::Fill));
    triangle(ToolBar, 6 * s + 9, h / 2, 6 * s + 15, h / 2, dropX, 4, ToolCol(Tool::Fill));

    // undo and redo: two arrows pointing apart
    triangle(ToolBar, 7 * s + 5, h / 2, 7 * s + 10, h / 2 - 5, 7 * s + 10, h / 2 + 5, TBFGCol);
    triangle(ToolBar, 7 * s + 17, h / 2, 7 * s + 12, h / 2 - 5, 7 * s + 12, h / 2 + 5, TBFGCol);

    blit(ToolBar, screen, 0, 0, TBPosX, TBPosY, TBSizeX, TBSizeY);
}

void DrawAt(PanelPlace place, int colour, int background, const std::string &text) {
    const int chars = CharsAt(place);
    textprintf_ex(screen, font, Places[place].x, Places[place].y, colour, background, "%-*.*s", chars, chars,
                  text.c_str());
}

void FollowWashLegend() {
    static int shown = -2; // the mode whose legend shows, -1 while the wash is off
    const int now = BudgetWash ? static_cast<int>(Mode) : -1;
    if (now == shown) return;
    shown = now;
    const std::string text = BudgetWash ? Rules().washLegend : "";
    DrawAt(AtWashLegend, TextCol, text.empty() ? GUIbgColor : StatusBGCol, text);
}

void FollowPenText() {
    static int shown[4] = {-1, -1, -1, -1}; // what the line shows: brush, width, height, transparency
    const int now[4] = {PenBrush, ClipBoardSizeX, ClipBoardSizeY, PasteTransparent};
    if (std::equal(now, now + 4, shown)) return;
    std::copy(now, now + 4, shown);
    char brush[16] = "";
    if (now[0] == 1) std::snprintf(brush, sizeof brush, "Brush %dx%d", now[1], now[2]);
    char text[24];
    std::snprintf(text, sizeof text, "%-13s %s", brush, now[3] == 1 ? "TRANS" : "SOLID");
    DrawAt(AtPenText, TextCol, GUIbgColor, text);
}

void DispSelCol() {
    static const char *const fullText[4] = {" Drawing Colour 1: %c", " Drawing Colour 2: %c",
                                            " C64 Border Color: %c", "     Background B: %c"};
    static const char *const compactText[4] = {" DrawColour 1: %c", " DrawColour 2: %c", "Border Colour: %c",
                                               "   Background: %c"};
    static const char *const besideText =
        "Backgr.: %c"; // B beside the swatches, its place too short for a line
    const bool compact = CompactLayout();
    const unsigned char colours[4] = {DrawCol1, DrawCol2, BorderCol, BackgroundCol};
    // B while multicolour mode is on; its palette button is marked
    static bool backgroundShown = false; // the B line to wipe once multicolour mode is left
    const bool shared = Rules().background == BackgroundKind::Picture;
    const int shown = shared ? 4 : 3;
    for (int i = 0; i < 4; i++) {
        const PanelPlace text = PanelPlace(AtColourText + i), swatch = PanelPlace(AtSwatch + i);
        if (i >= shown) {
            if (backgroundShown) { // the window shows there again
                DrawAt(text, TextCol, GUIbgColor, "");
                DrawAt(swatch, TextCol, GUIbgColor, "");
            }
            continue;
        }
        const char *format = compact ? compactText[i] : fullText[i];
        if (CharsAt(text) < static_cast<int>(std::strlen(format)) - 1)
            format = besideText; // %c: one character
        char line[24];
        std::snprintf(line, sizeof line, format, HexChar[colours[i]]);
        DrawAt(text, TextCol, StatusBGCol, line);
        DrawAt(swatch, 0, C64Palette[colours[i]], " ");
    }
    backgroundShown = shared;
    RedrawBackgroundMark();
}

void SettingDispl() {
    const char *const texts[5] = {ImportTxt[ImportMethod], CRTtext[CRTmode],
                                  GridTxt[Rules().gridTexts + GridMode], ClashTxt[ClashNumber(ClashTestMode)],
                                  EnableBriGrid ? "ON " : "OFF"};
    for (int t = 0; t < 5; t++) DrawAt(PanelPlace(AtStateText + t), TextCol, 0, texts[t]);
}

namespace {
// A status line in its place, formatted by the compact or the full layout's format.
template <class... Values>
void DrawStatus(PanelPlace place, const char *compact, const char *full, Values... values) {
    char text[32];
    std::snprintf(text, sizeof text, CompactLayout() ? compact : full, values...);
    DrawAt(place, TextCol, StatusBGCol, text);
}
} // namespace

void PrevText() {
    DrawStatus(AtPreviewText, " Prev:%dX", " Preview: %dX", PreviewZoom);
}

void dispGridBri() {
    DrawStatus(AtRatioText, "BrightRatio: %1.2f", "Grid-bright.ratio: %1.2f",
               static_cast<double>(GridBrightness));
}

void ZoomText() {
    DrawStatus(AtZoomText, "Zoom:%dX", "Zoom: %dX", MagnifyFactor);
}

void ShowPixelPosition() {
    DrawStatus(AtPixelText, "Pixel X%.3d Y%.3d", "Pixel   X%.3d    Y%.3d", GetDataX(), GetDataY());
}

void ShowPaletteName() {
    char text[12];
    std::snprintf(text, sizeof text, "%.11s", get_filename(VPLpath));
    DrawAt(AtPaletteName, 0x004488, GUIbgColor, text);
}

void DrawPanelTexts() {
    DrawAt(AtBrightnessLabel, TextCol, GUIbgColor, "Brightness");
    DrawAt(AtBlurLabel, TextCol, GUIbgColor, "CRT-smooth");
    ShowPaletteName();
    ShowFileName(); // and the page shown
    DispSelCol();
    PrevText();
    DispToolBar();
    SettingDispl();
}

void CalcActChar() {
    if (CheckRange() != 0) return; // the last cell under the pointer stays the active one
    const int column = GetDataX() / ChrSizeX, row = GetDataY() / ChrSizeY;
    ActChar = column + row * NoOfChrX;
    ActLine = GetDataY() % ChrSizeY;
    if (ActChar != ActChrBuf) {
        // the cell index is also its offset in C64 screen memory
        char text[32];
        std::snprintf(text, sizeof text,
                      CompactLayout() ? "ChX%.2d-Y%.2d Mem$%.3X" : "Char  X%.2d Y%.2d Memo:$%.3X", column,
                      row, ActChar);
        DrawAt(AtCellText, TextCol, StatusBGCol, text);
        if (PreviewZoom != 1) PrevDrawer(); // the magnified preview follows the cell
    }
    ActChrBuf = ActChar;
}

namespace {
constexpr int WarningCol = 0xffa040;                 ///< a warning in the status texts
constexpr auto NoticeTime = std::chrono::seconds(4); ///< how long a notice stands
std::mutex noticeLine; ///< the texts below: notices and warnings come from commands, the inspector from ticks
std::string notice, warning;                     ///< what the notice line says, and what it warns of
std::string inspector;                           ///< what the cell inspector shows, empty off the view
std::chrono::steady_clock::time_point noticeEnd; ///< when the notice goes

// The file name's line with the page shown; in the compact layout it gives way to the notice line's texts.
void DrawFileName() {
    const char *name = get_filename(SAVEpath);
    char text[48];
    if (!CompactLayout()) {
        std::snprintf(text, sizeof text, "Page %d  %.26s", CurrentPage, name);
        DrawAt(AtFileName, 0x004488, GUIbgColor, text);
        return;
    }
    if (!notice.empty() || !inspector.empty() || !warning.empty()) return;
    // the page follows the name, the name cut to leave room for it
    std::snprintf(text, sizeof text, "%-*.*s Page %d", CharsAt(AtFileName) - 7, CharsAt(AtFileName) - 7, name,
                  CurrentPage);
    DrawAt(AtFileName, 0x004488, GUIbgColor, text);
}

// A line of the status texts, cut or padded to its width; withdrawn (in the window's colour) when empty.
void DrawLine(PanelPlace place, int colour, const std::string &text) {
    DrawAt(place, colour, text.empty() ? GUIbgColor : StatusBGCol, text);
}

// The notice line: the notice, else the warning, else nothing. The compact layout has no line of its own
// for the inspector: there the inspector stands before the warning, and without either the file name.
void DrawNoticeLine() {
    if (CompactLayout()) {
        const std::string &text = !notice.empty() ? notice : (!inspector.empty() ? inspector : warning);
        if (text.empty()) {
            DrawFileName();
            return;
        }
        DrawLine(AtNotice, &text == &warning ? WarningCol : TextCol, text);
        return;
    }
    DrawLine(AtNotice, notice.empty() ? WarningCol : TextCol, notice.empty() ? warning : notice);
}

const char *PlaceName(Place place, bool compact) {
    static const char *const full[] = {"ink", "paper", "B", "scr hi", "scr lo", "col RAM", "lost"};
    static const char *const brief[] = {"i", "p", "B", "h", "w", "c", "x"};
    return (compact ? brief : full)[static_cast<int>(place)];
}
} // namespace

std::string InspectorText(const UnitReport &report, bool compact) {
    char part[48];
    std::snprintf(part, sizeof part, compact ? "C%d,%d" : "Cell %d,%d", report.column, report.row);
    std::string text = part;
    if (report.line >= 0) {
        std::snprintf(part, sizeof part, compact ? ".%d" : " line %d", report.line);
        text += part;
    }
    text += report.clash ? " clash:" : ":";
    for (int i = 0; i < report.count; i++) {
        const UnitColour &c = report.colours[i];
        const char *gap = compact || i == 0 ? " " : "  ";
        std::snprintf(part, sizeof part, compact ? "%s%X%s%d" : "%s%d %s %d", gap, c.colour,
                      PlaceName(c.place, compact), c.pixels);
        text += part;
    }
    return text;
}

void ShowInspector() {
    std::string text; // none off the view
    if (CheckRange() == 0) {
        const UnitReport report = InspectUnit(GetDataX(), GetDataY());
        text = InspectorText(report, CompactLayout());
        if (static_cast<int>(text.size()) > CharsAt(AtInspector))
            text = InspectorText(report, true); // abbreviated
    }
    const std::lock_guard<std::mutex> lock(noticeLine);
    if (text == inspector) return;
    inspector = text;
    if (CompactLayout())
        DrawNoticeLine();
    else
        DrawLine(AtInspector, TextCol, inspector);
}

void ShowFileName() {
    const std::lock_guard<std::mutex> lock(noticeLine);
    DrawFileName();
}

void ShowNotice(const std::string &text) {
    const std::lock_guard<std::mutex> lock(noticeLine);
    notice = text;
    noticeEnd = std::chrono::steady_clock::now() + NoticeTime;
    DrawNoticeLine();
}

void ShowWarning(const std::string &text) {
    const std::lock_guard<std::mutex> lock(noticeLine);
    if (text == warning) return;
    warning = text;
    DrawNoticeLine();
}

void UpdateNotice() {
    const std::lock_guard<std::mutex> lock(noticeLine);
    if (notice.empty() || std::chrono::steady_clock::now() < noticeEnd) return;
    notice.clear();
    DrawNoticeLine();
}
