// The rectangular selection.
#pragma once

#include "picture/Picture.h"

#include <atomic>

extern int SelectionStartX, SelectionStartY; ///< picture pixel where the selection drag started
extern int SelectionEndX, SelectionEndY;     ///< where it ended; beyond the picture when outside the view

constexpr int ClipBoardColumn = 200;                             ///< clipboard entries per column
extern unsigned char BmpClipBoard[FieldSizeX * ClipBoardColumn]; ///< clipboard pixel (i, j) at i * 200 + j
extern int ClipBoardSizeX, ClipBoardSizeY; ///< size of the clipboard's contents in pixels
extern int CursorInSelX, CursorInSelY;     ///< grabbed pixel from the selection's top left, or -1 outside
extern unsigned char MovingSelectiON;      ///< 1 after a cut, until the paste that completes the move
extern std::atomic<int> PasteTransparent;  ///< 1: pastes and brush stamps leave out drawing colour 2

/// Draws the flashing selection rectangle over the editing view; with 1 also the floating clipboard.
void SelectionPreview(int withClipboard);
/// The mouse puts the selection's end corner on picture pixel (x, y); in multicolour mode both corners then
/// lie on wide-pixel edges, each corner's wide pixel wholly inside.
void SetSelectionEnd(int x, int y);
/// Copies the selection into the clipboard, mirrored when dragged right to left or bottom to top; a cut
/// leaves drawing colour 2 behind, as one undo step.
void CopyCutSelection(bool cut);
/// Notes where the pointer grabbed the selection, or -1, -1 outside it.
void CursorInSelection();
/// Draws the floating clipboard at the pointer.
void DisplayClipBoard();
/// Pastes the clipboard at the pointer under the clash mode in force; the paste that completes a move adds
/// no undo step of its own.
void PasteMoveSelection();
/// Whether a clipboard pixel of this colour stays out of pastes and brush stamps: transparent paste is on
/// and it is drawing colour 2 as it is now.
bool ClipPixelLeftOut(unsigned char colour);
/// Ctrl+C outside the selection tool: the active cell into the cell buffer.
int CopyChar();
/// Ctrl+V: the cell buffer into the active cell.
int Paster();
/// X: the active cell into the cell buffer, then cleared as Del does.
int Cutter();
/// Del, Backspace: the active cell filled with drawing colour 2 (with Shift: colour 1).
int Deleter();
