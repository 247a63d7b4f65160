#include "display/Layout.h"

#include "display/Navigation.h"
#include "picture/Picture.h"

#include <allegro.h>
#include <algorithm>

const int GridBorder = 10;
const int TBSizeY = 22;
const int NoOfButt = 8;
const int GUIbgColor = 0x102030;

int GridPosX = GridBorder, GridPosY = GridBorder;
int GridSizeX, GridSizeY;
int PreviewPosX, PreviewPosY;
int GuiSizeX, GuiSizeY;
int PalButtPosX, PalButtPosY;
int PalButtSizeX, PalButtSizeY;
int TButtSize = TBSizeY;
int TBSizeX = TBSizeY * NoOfButt + 1;
int TBPosX, TBPosY;
Rect Places[PlaceCount];

BITMAP *DrawGrid = nullptr;
BITMAP *ClipboardSprite = nullptr;
BITMAP *Preview = nullptr;
BITMAP *CRTpreview = nullptr;
BITMAP *ToolBar = nullptr;
BITMAP *ViewOnScreen = nullptr;
BITMAP *PreviewOnScreen = nullptr;

namespace {
constexpr int CharSize = 8;                          ///< a character of the font is 8 x 8 pixels
constexpr int ToggleWidth[5] = {85, 85, 45, 85, 85}; ///< Import, CRT emul., Grid, TestClash, BrightGrid
constexpr int MenuWidth[8] = {107, 107, 107, 90, 107, 107, 107, 90}; ///< the full layout's menu buttons

void Put(int place, int x, int y, int w, int h) {
    Places[place] = {x, y, w, h};
}

void PutText(int place, int x, int y, int chars) {
    Put(place, x, y, chars * CharSize, CharSize);
}

// The tool bar with its line below, and the two sliders with their labels and "R" buttons under it.
void PlaceToolBarAndSliders(int sliderGap, int sliderX, int sliderPitch) {
    PutText(AtPenText, TBPosX, TBPosY + TBSizeY + 1, 19);
    PutText(AtUndoCount, TBPosX + TBSizeX - 22, TBPosY + TBSizeY + 1, 3);
    for (int i = 0; i < 2; i++) {
        const int y = TBPosY + TBSizeY + sliderGap + sliderPitch * i;
        Put(AtBrightnessSlider + i, sliderX, y, 80, 12);
        Put(AtBrightnessReset + i, sliderX + 85, y, 12, 12);
        PutText(AtBrightnessLabel + i, TBPosX, y + 2, 10);
    }
}

// How the status texts stand: lines apart by pitch, the four colour lines from (x, y) with their swatches at
// swatchX, then from lowerY the pixel, cell, zoom and ratio lines, the zoom's line shared with the preview's.
struct StatusShape {
    int x, y, pitch;
    int colourChars, swatchX;
    int lowerY, lineChars, zoomChars;
};

void PlaceStatusLines(const StatusShape &s) {
    for (int i = 0; i < 4; i++) {
        PutText(AtColourText + i, s.x, s.y + s.pitch * i, s.colourChars);
        Put(AtSwatch + i, s.swatchX, s.y + s.pitch * i, CharSize, CharSize);
    }
    PutText(AtPixelText, s.x, s.lowerY, s.lineChars);
    PutText(AtCellText, s.x, s.lowerY + s.pitch, s.lineChars);
    PutText(AtZoomText, s.x, s.lowerY + 2 * s.pitch, s.zoomChars);
    PutText(AtPreviewText, s.x + s.zoomChars * CharSize, s.lowerY + 2 * s.pitch, s.lineChars - s.zoomChars);
    PutText(AtRatioText, s.x, s.lowerY + 3 * s.pitch, s.lineChars);
}

// Magnification 3 and 4: the notice, inspector and legend lines above the tool bar, the status texts
// between it and the menu, the toggles in a row below them with their states above; at magnification 4
// the picture-mode buttons share that row and B stands beside the swatches, at 3 each has a row of its own.
void PlaceFull(int m) {
    const int top = PalButtPosY + PalButtSizeY;
    const bool roomy = m > 3;
    TBPosX = PreviewPosX + FieldSizeX + 8 * m;
    TBPosY = top + 10 * m;
    const int menuX = GuiSizeX - 227, menuY = top + 25;
    const int statusX = GuiSizeX - (GuiSizeX - TBPosX - TBSizeX) / 2 - 200, statusY = top + 30;
    const int fileX = menuX - 60;

    const int lineY = top + 4 * m - 10, linePitch = 2 * m + 3;
    PutText(AtNotice, TBPosX, lineY, std::min(88, (GuiSizeX - CharSize - TBPosX) / CharSize));
    PutText(AtInspector, TBPosX, lineY + linePitch, (fileX - TBPosX) / CharSize);
    const int legendEnd = roomy ? statusX : fileX; // at magnification 4 the status texts start beside it
    PutText(AtWashLegend, TBPosX, lineY + 2 * linePitch, (legendEnd - TBPosX) / CharSize);
    PutText(AtFileName, fileX, menuY - 10, (GuiSizeX - fileX) / CharSize);
    PutText(AtPaletteName, menuX + 4, menuY + 24, 23);

    PlaceToolBarAndSliders(20, TBPosX + 83, 20);
    PlaceStatusLines({statusX, statusY, 10, 20, statusX + 165, statusY + (roomy ? 32 : 42), 23, 10});
    if (roomy) { // B beside the swatches
        PutText(AtColourText + 3, statusX + 181, statusY, 10);
        Put(AtSwatch + 3, statusX + 261, statusY, CharSize, CharSize);
    }

    for (int p = 0; p < 8; p++)
        Put(AtMenu + p, menuX + 112 * (p / 4) + (107 - MenuWidth[p]) / 2, menuY + 33 * (p % 4), MenuWidth[p],
            20);

    const int toggleY = menuY + 100;
    int x = roomy ? menuX - 512 : PalButtPosX;
    for (int t = 0; t < 5; t++) {
        Put(AtToggle + t, x, toggleY, ToggleWidth[t], 20);
        PutText(AtStateText + t, x + (t == 4 ? 34 : 24), toggleY - 10, t == 4 ? 3 : 5);
        x += roomy ? 100 : ToggleWidth[t] + 5;
    }
    for (int k = 0; k < ModeButtonRoom; k++)
        Put(AtModeButton + k, PalButtPosX + 56 * k, roomy ? toggleY : toggleY + 23, 52, 20);
}

// Magnification 2: the palette's name and the tool bar with the sliders on the left, the status texts on
// the right, below them one line for the notices, the inspector and the file name, one for the legend,
// then five rows of buttons: the toggles with their states before them, the menu and the mode buttons.
void PlaceCompact() {
    const int top = PalButtPosY + PalButtSizeY, left = PalButtPosX, right = GuiSizeX - 2;
    TBPosX = left + 2;
    TBPosY = top + 10;
    PutText(AtPaletteName, TBPosX, top + 2, 21);
    PlaceToolBarAndSliders(10, TBPosX + 80, 14);
    PlaceStatusLines({right - 136, top + 2, 9, 16, right - 8, top + 38, 17, 8});

    const int lineChars = (right - left) / CharSize;
    PutText(AtNotice, left, top + 75, lineChars);
    Places[AtInspector] = Places[AtFileName] = Places[AtNotice];
    PutText(AtWashLegend, left, top + 84, lineChars);

    const int rowY = top + 94, rowPitch = 17, rowH = 15, buttonsX = left + 130;
    for (int t = 0; t < 5; t++) {
        Put(AtToggle + t, left + 42, rowY + rowPitch * t, 84, rowH);
        PutText(AtStateText + t, left, rowY + rowPitch * t + 4, t == 4 ? 3 : 5);
    }
    const int menuW = (right - buttonsX - 2) / 2;
    for (int p = 0; p < 8; p++)
        Put(AtMenu + p, buttonsX + (menuW + 2) * (p / 4), rowY + rowPitch * (p % 4), menuW, rowH);
    const int modeW = (right - buttonsX) / ModeButtonRoom;
    for (int k = 0; k < ModeButtonRoom; k++)
        Put(AtModeButton + k, buttonsX + modeW * k, rowY + rowPitch * 4, modeW - 2, rowH);
}
} // namespace

void ComputePlaces() {
    const int m = Mag_min;
    PalButtPosX = 2 * GridBorder + FieldSizeX - 2;
    PalButtPosY = 2 * GridBorder + GridSizeY + m;
    PalButtSizeX = (GuiSizeX - PalButtPosX) / 16;
    PalButtSizeY = GridSizeY / 16;
    if (m < 3)
        PlaceCompact();
    else
        PlaceFull(m);
}

int CharsAt(PanelPlace place) {
    return Places[place].w / CharSize;
}

void CreateBitmaps() {
    DrawGrid = create_bitmap(GridSizeX, GridSizeY);
    ClipboardSprite = create_bitmap(GridSizeX, GridSizeY);
    Preview = create_bitmap(FieldSizeX, FieldSizeY);
    CRTpreview = create_bitmap(FieldSizeX, FieldSizeY);
    ToolBar = create_bitmap(TBSizeX, TBSizeY);
    // Their own clip rectangles keep outlines inside, and the screen's clip is never changed: the
    // dispatcher and the dialog loop both draw on the screen.
    ViewOnScreen = create_sub_bitmap(screen, GridPosX, GridPosY, GridSizeX, GridSizeY);
    PreviewOnScreen = create_sub_bitmap(screen, PreviewPosX, PreviewPosY, FieldSizeX, FieldSizeY);
}

static void Destroy(BITMAP *&bitmap) {
    if (bitmap) destroy_bitmap(bitmap);
    bitmap = nullptr;
}

void DestroyBitmaps() {
    Destroy(DrawGrid);
    Destroy(Preview);
    Destroy(ClipboardSprite);
    Destroy(CRTpreview);
    Destroy(ToolBar);
    Destroy(ViewOnScreen);
    Destroy(PreviewOnScreen);
}
