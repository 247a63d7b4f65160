#include "display/Navigation.h"

int MagnifyFactor = 3;
int Mag_min = 3;
int Mag_max = 32;
int GridInPosX = 0;
int GridInPosY = 0;
int WheelBuf = 3;
