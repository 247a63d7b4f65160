#include "files/FilePicture.h"

void TakePicture(FilePicture &picture, bool withPixels) {
    if (withPixels)
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) picture.pixels[x][y] = BmpPixel(x, y);
    picture.mode = Mode;
    picture.border = BorderCol;
    picture.fliCol[0] = FLIbugCol1;
    picture.fliCol[1] = FLIbugCol2;
    picture.fliCol[2] = FLIbugCol3;
    picture.background = BackgroundCol;
    picture.caption = ExeCaption;
}

ColourSources SourcesOf(const FilePicture &picture) {
    return {picture.background, {picture.fliCol[0], picture.fliCol[1], picture.fliCol[2]}};
}

void StartReading(FilePicture &picture) {
    picture.mode = RulesOf(picture.mode).untoldAs;
}

void StorePicture(const FilePicture &picture, bool withPixels) {
    if (withPixels)
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = picture.pixels[x][y];
    BorderCol = picture.border;
    FLIbugCol1 = picture.fliCol[0];
    FLIbugCol2 = picture.fliCol[1];
    FLIbugCol3 = picture.fliCol[2];
    const bool told = RulesOf(picture.mode).untoldAs != picture.mode; // only a wide-pixel file tells its mode
    SetPictureMode(told ? picture.mode : Rules().untoldAs);
    if (RulesOf(picture.mode).background == BackgroundKind::Picture) BackgroundCol = picture.background & 15;
}
