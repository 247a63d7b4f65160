#include "shell/ControlPanel.h"

int F1er() { return 0; }
int F2er() { return 0; }
int F3er() { return 0; }
int F4er() { return 0; }
int F5er() { return 0; }
int F6er() { return 0; }
int F7er() { return 0; }
int F8er() { return 0; }
int F9er() { return 0; }
int F10er() { return 0; }
int F11er() { return 0; }
int IncPenDiameter() { return 0; }
int DecPenDiameter() { return 0; }
