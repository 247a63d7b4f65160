// The rectangular selection.
#pragma once

extern int SelectionStartX, SelectionStartY; ///< top-left corner of the selection in picture pixels
extern int SelectionEndX, SelectionEndY;     ///< bottom-right corner of the selection in picture pixels
