#include "display/Preview.h"

unsigned char PreviewZoom = 1;
int PrevStartX = 0;
int PrevStartY = 0;
const int DefaultBlur = 180;
int ZoomRectCol = 0;

void DrawPrv() {}
void PrevDrawer() {}
void PrevBlitter() {}
void ShowZoomLocation() {}
