#include "shell/StatusTexts.h"

const char HexChar[17] = "0123456789ABCDEF";

void DispToolBar() {}
void DispSelCol() {}
void SettingDispl() {}
void PrevText() {}
void dispGridBri() {}
void CalcActChar() {}
void ShowProgress(int) {}
