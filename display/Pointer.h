// The mouse as the running dispatcher tick read it: every step of a tick, and a command that stopped the
// dispatcher, works on this one copy, whatever the dialog loop polls meanwhile.
#pragma once

extern int MouseX, MouseY;           ///< pointer position as the running tick read it
extern int MouseZ;                   ///< wheel position as the running tick read it
extern int MouseB;                   ///< mouse button bits as the running tick read it
extern int MButtBuf;                 ///< mouse buttons at the previous tick
extern int mouse_x_buf, mouse_y_buf; ///< pointer position at the previous tick
extern int GUIregion;                ///< region under the mouse, as CheckRange tells it
extern int PrevGUIregion;            ///< region at the previous tick

/// Copies Allegro's mouse state once.
void ReadMouse();
