#include "picture/RasterConv.h"

unsigned char GetMatchCol(int) { return 0; }
void ConvBackBMP(BITMAP *) {}
