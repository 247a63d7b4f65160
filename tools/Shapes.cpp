#include "tools/Shapes.h"

int RectFill = 0;
int CircFill = 0;
