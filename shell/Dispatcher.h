// The input dispatcher: a 20 ms timer callback that carries all mouse work.
#pragma once

#include <atomic>

extern const int ControlTimer;                      ///< tick period in milliseconds
extern std::atomic<unsigned char> InputProcessing;  ///< 1 while a tick is running
extern int MButtBuf;                                ///< mouse buttons at the previous tick
extern int mouse_x_buf, mouse_y_buf;                ///< pointer position at the previous tick

/// Installs the dispatcher with the timer service.
void SetTimer();
/// One tick of the dispatcher.
void GetControls();
/// Stores the mouse state as the previous tick's.
void BuffPos();
