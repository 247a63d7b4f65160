#include "display/Underlay.h"

#include "picture/Picture.h"

#include <allegro.h>

BITMAP *UnderlayImage = nullptr;
std::atomic<int> UnderlayOpacity{0};

void SetUnderlay(BITMAP *image) {
    BITMAP *underlay = nullptr;
    if (image) {
        underlay = create_bitmap_ex(24, FieldSizeX, FieldSizeY); // the screen's depth
        if (underlay) {
            clear_to_color(underlay, 0xFFFFFF); // beyond the image's edges the import reads -1: white
            blit(image, underlay, 0, 0, 0, 0, FieldSizeX, FieldSizeY);
        }
    }
    if (UnderlayImage) destroy_bitmap(UnderlayImage);
    UnderlayImage = underlay;
}
