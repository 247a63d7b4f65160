// The modifiers of each key as they were when it was pressed. Keys wait in the keyboard buffer until the
// dialog loop reads them, and by then a quick Alt or Shift may be up again; so each press records the
// modifiers held at that moment, and the command of a key reads those.
#pragma once

#include <atomic>

extern std::atomic<int> KeyShifts; ///< Allegro's modifier flags held when the key being handled was pressed

/// From now on every key press records the modifiers held with it.
void RecordKeyPresses();
/// Records a press of a key as the keyboard buffer keeps it (scancode << 8 | its character), with the
/// modifiers held now; returns the key unchanged for the buffer.
int RecordPress(int key);
/// The key is being handled: KeyShifts becomes the modifiers of its press (presses read before it by a
/// dialog are passed over); a key nobody pressed takes the modifiers held now.
void TakeModifiersOf(int key);
/// The keyboard buffer is empty: every press recorded so far was read, by the panel or a dialog.
void ForgetReadPresses();
/// A mouse click is being handled: KeyShifts becomes the modifiers held now.
void TakeModifiersNow();
