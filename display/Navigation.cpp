#include "display/Navigation.h"

#include "shell/Startup.h"

#include <allegro.h>

int MagnifyFactor = 3;
int Mag_min = 3;
int Mag_max = 32;
int GridInPosX = 0;
int GridInPosY = 0;
int WheelBuf = 3;

int GetDataX() { return (mouse_x - GridPosX - 1) / MagnifyFactor + GridInPosX; }
int GetDataY() { return (mouse_y - GridPosY - 1) / MagnifyFactor + GridInPosY; }
int GetDataScreenX(int x) { return (x - GridInPosX) * MagnifyFactor; }
int GetDataScreenY(int y) { return (y - GridInPosY) * MagnifyFactor; }

void SetBackRange() {}
void Zoomer() {}
int Pluser() { return 0; }
int Minuser() { return 0; }
int Spacer() { return 0; }
int Homer() { return 0; }
int Ender() { return 0; }
int PageUp() { return 0; }
int PageDn() { return 0; }
int Lefter() { return 0; }
int Righter() { return 0; }
int Upper() { return 0; }
int Downer() { return 0; }
