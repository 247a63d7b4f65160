#include "shell/Dispatcher.h"

#include "display/Navigation.h"

#include <allegro.h>

const int ControlTimer = 20;
std::atomic<unsigned char> InputProcessing{0};
int MButtBuf = 0;
int mouse_x_buf = 0, mouse_y_buf = 0;

void SetTimer() { install_int_ex(GetControls, MSEC_TO_TIMER(ControlTimer)); }

void BuffPos() {
    WheelBuf = mouse_z;
    MButtBuf = mouse_b;
    mouse_x_buf = mouse_x;
    mouse_y_buf = mouse_y;
}

void GetControls() {
    if (InputProcessing) {
        BuffPos();
        return;
    }
    InputProcessing = 1;
    poll_mouse();
    poll_keyboard();
    BuffPos();
    InputProcessing = 0;
}
