// The preview beside the editing view, true size or magnified, with the PAL television look.
#pragma once

extern unsigned char PreviewZoom; ///< preview magnification, 1..4
extern int PrevStartX;            ///< picture column at the preview's left edge
extern int PrevStartY;            ///< picture row at the preview's top edge
extern const int DefaultBlur;     ///< PAL blur the reset button restores
extern int ZoomRectCol;           ///< grey of the rectangle marking the zoomed area on the preview

/// Renders the picture into Preview at the preview's magnification.
void DrawPrv();
/// Full redraw of the preview: rendering, television look, screen copy, zoom rectangle.
void PrevDrawer();
/// Copies CRTpreview to the screen.
void PrevBlitter();
/// Draws the rectangle of the zoomed area over the preview on the screen.
void ShowZoomLocation();
