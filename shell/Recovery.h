// Keeping the picture being worked on in the recovery file beside the configuration, so that a crash, a
// kill or a quit without saving loses nothing, and offering it back at the next start.
#pragma once

#include "shell/Startup.h"

extern char RecoveryPath[PathSize]; ///< the recovery file, Pixolith.recovery beside the configuration
extern unsigned SavedVersion;       ///< PictureVersion when the picture was last loaded or saved

/// The recovery file's path beside the configuration file.
void SetRecoveryPath(const char *configPath);
/// The picture now is what its file holds (after a load or a save): the recovery file goes.
void MarkSaved();
/// From the main loop: after the picture, the mode or a colour changed, writes the recovery file (at most
/// once a second, now = true at once), never while a mouse button is held over the picture; once the
/// picture is saved, removes it. Returns whether it wrote the file.
bool KeepRecovery(bool now = false);
/// At start, before the start picture is read: a recovery file of an unsaved picture is offered back
/// ("Restore the picture you were working on?"). No renames it to Pixolith.recovery.old, as does a file
/// that cannot be read, with an alert saying why. Returns whether the picture is to be restored.
bool OfferRecovery();
/// After the start picture: the offered picture, its mode, colours, caption and path become the current
/// ones, as one undo step over the start picture.
void RestoreRecovery();
