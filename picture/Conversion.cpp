#include "picture/Conversion.h"

int ConvertChr(int) { return 0; }
int ConvertSlice(int, int) { return 0; }
void ConvertAFLIchr(int) {}
void DetectClashes() {}
