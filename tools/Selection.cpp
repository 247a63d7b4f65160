#include "tools/Selection.h"

int SelectionStartX = 0, SelectionStartY = 0;
int SelectionEndX = 319, SelectionEndY = 199;
