// The colour budget on screen: the wash over the editing view, and the jumps from clash to clash.
#pragma once

extern int LastClashUnit; ///< the unit the last jump went to, -1 before the first

/// V: with Ctrl the cell paste, otherwise the budget wash on or off.
int Veer();
/// The budget wash over the editing view on or off.
void ToggleBudgetWash();
/// From the unit under the pointer (off the view: the one the last jump went to) to the next unit that
/// breaks the rule (step 1) or the previous one (step -1), wrapping round: the zoomed view is centred on it,
/// and the pointer is put on it at the whole-picture magnification or when it stands over the view.
/// Without a clash the notice says "No clash".
void JumpToClash(int step);
/// Full stop: the next clash.
int NextClash();
/// Comma: the previous clash.
int PreviousClash();
