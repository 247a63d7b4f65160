// The window's layout: where the editing view, the preview, the tool bar and the panel sit, and the
// off-screen bitmaps the display draws into. Start-up computes it for the magnification chosen.
#pragma once

struct BITMAP;

extern const int GridBorder; ///< margin around the editing view and the preview
extern const int TBSizeY;    ///< tool-bar height
extern const int NoOfButt;   ///< tool-bar buttons
extern const int GUIbgColor; ///< window background colour

extern int GridPosX, GridPosY;         ///< top left of the editing view on the screen
extern int GridSizeX, GridSizeY;       ///< editing view size in screen pixels
extern int PreviewPosX, PreviewPosY;   ///< top left of the preview
extern int GuiSizeX, GuiSizeY;         ///< window size
extern int PalButtPosX, PalButtPosY;   ///< top left of the first palette button
extern int PalButtSizeX, PalButtSizeY; ///< size of each palette button
extern int TButtSize;                  ///< tool-bar button size
extern int TBSizeX;                    ///< tool-bar width
extern int TBPosX, TBPosY;             ///< top left of the tool bar

/// A rectangle of the window: its top left corner and its size in pixels.
struct Rect {
    int x, y, w, h;
};

/// The elements of the panel that the layout places: the status texts (each a line of 8 x 8 characters
/// as wide as its rectangle), the swatches, the sliders and the buttons beside the palette.
enum PanelPlace : int {
    AtNotice,      ///< the notice line; in the compact layout shared with the inspector and the file name
    AtInspector,   ///< the cell inspector
    AtWashLegend,  ///< what the budget wash's tints mean
    AtFileName,    ///< the page and the current file's name
    AtPaletteName, ///< the palette's file name
    AtPenText,     ///< below the tool bar: the brush and how pastes go
    AtUndoCount,   ///< below the tool bar: the undo steps
    AtColourText,  ///< drawing colour 1; drawing colour 2, the border colour and B follow
    AtSwatch = AtColourText + 4, ///< the swatch of drawing colour 1; the other three follow
    AtPixelText = AtSwatch + 4,  ///< the pixel under the pointer
    AtCellText,                  ///< the cell under the pointer
    AtZoomText,                  ///< the view's magnification
    AtPreviewText,               ///< the preview's magnification
    AtRatioText,                 ///< the grid brightness ratio
    AtBrightnessLabel,           ///< "Brightness" before its slider
    AtBlurLabel,                 ///< "CRT-smooth" before its slider
    AtStateText, ///< the state of the import toggle; those of CRT, Grid, TestClash, BrightGrid follow
    AtBrightnessSlider = AtStateText + 5, ///< the brightness slider
    AtBlurSlider,                         ///< the CRT-smooth slider
    AtBrightnessReset,                    ///< "R" of the brightness slider
    AtBlurReset,                          ///< "R" of the CRT-smooth slider
    AtMenu,                               ///< the eight menu buttons, by columns: Load Picture, ..., Quit
    AtToggle = AtMenu + 8,                ///< the toggles Import, CRT emul., Grid, TestClash, BrightGrid
    AtModeButton = AtToggle + 5,          ///< the picture-mode buttons: AFLI, MC and room for two more
    PlaceCount = AtModeButton + 4
};
constexpr int ModeButtonRoom = 4; ///< picture-mode buttons the layout has room for

extern Rect Places[PlaceCount]; ///< where each element of the panel stands, for the magnification in force

extern BITMAP *DrawGrid;        ///< the rendered editing view
extern BITMAP *ClipboardSprite; ///< the clipboard overlay over the editing view
extern BITMAP *Preview;         ///< the true-size preview, plain
extern BITMAP *CRTpreview;      ///< the preview with the television look, as shown
extern BITMAP *ToolBar;         ///< the tool bar
extern BITMAP *ViewOnScreen; ///< the editing view's area of the screen: outlines drawn there stay inside it
extern BITMAP *PreviewOnScreen; ///< the preview's area of the screen, likewise

/// Computes the places of the palette buttons, the tool bar and every element of the panel for the
/// magnification in force: the compact layout at magnification 2, the full one above.
void ComputePlaces();
/// Characters of a status text's line.
int CharsAt(PanelPlace place);

/// Creates the five off-screen bitmaps and the two screen areas.
void CreateBitmaps();
/// Destroys the five off-screen bitmaps and the two screen areas.
void DestroyBitmaps();
