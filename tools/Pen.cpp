#include "tools/Pen.h"

int PenDiameter = 4;
int DitherMode = 0;
int Dither2Col = 0;
float pi = 3.1415925f;
float rad = pi / 180;
int DrawMode = 0;
int TempPosX2 = 0, TempPosY2 = 0;
int TempStartX = 0, TempStartY = 0;
int mousestartx = 0, mousestarty = 0;
int ShapeDrawn = 0;
int ShapeRightButt = 0;

void DrawBmpPixel(int, int, unsigned char) {}
void DrawBmpLine(int, int, int, int, unsigned char) {}
void DrawBmpData(int, int, unsigned char) {}
void LineShape() {}
void PenPreview() {}
void ShapePreview() {}
