#include "picture/Plotting.h"

void CarefulPixel(const int &, const int &, unsigned char) {}
bool CanIpaintBlk(const int &, const int &, const unsigned char &) { return true; }
bool CanIpaintSlice(const int &, const int &, const unsigned char &) { return true; }
void SETchrBlk(const int &, const int &, const unsigned char &, const unsigned char &) {}
void SETchrSlice(const int &, const int &, const unsigned char &, const unsigned char &) {}
void SetBlkCol(int, int, int, int) {}
void SetSlcCol(int, int, int, int) {}
