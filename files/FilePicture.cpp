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

void StartReading(FilePicture &picture) {
    if (picture.mode == PictureMode::Multicolour) picture.mode = PictureMode::Hires;
}

void StorePicture(const FilePicture &picture, bool withPixels) {
    if (withPixels)
        for (int x = 0; x < FieldSizeX; x++)
            for (int y = 0; y < FieldSizeY; y++) BmpPixel(x, y) = picture.pixels[x][y];
    BorderCol = picture.border;
    FLIbugCol1 = picture.fliCol[0];
    FLIbugCol2 = picture.fliCol[1];
    FLIbugCol3 = picture.fliCol[2];
    if (picture.mode == PictureMode::Multicolour) {
        SetPictureMode(PictureMode::Multicolour);
        BackgroundCol = picture.background & 15;
    } else if (IsMulticolour()) {
        SetPictureMode(PictureMode::Hires); // AFLI mode stays as it is for a hires or AFLI picture
    }
}
