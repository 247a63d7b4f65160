// Keeping the picture being worked on in a recovery file beside the configuration, so that a crash, a
// kill or a quit without saving loses nothing, and offering it back at the next start. Each running editor
// keeps a file of its own (Pixolith.recovery, Pixolith-2.recovery, ...), locked (flock on the file's
// ".lock" beside it) for as long as the editor runs; no editor touches a file another one holds.
#pragma once

#include "files/FileStatus.h"
#include "files/RecoveryFile.h"
#include "shell/Startup.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

extern char RecoveryPath[PathSize]; ///< this editor's recovery file; empty while it has none

/// Where the recovery files live: beside the configuration file.
void SetRecoveryPath(const char *configPath);
/// The recovery file of slot n (1, 2, ...) in the folder SetRecoveryPath chose.
std::string RecoverySlotPath(int slot);
/// From the main loop: after the picture, the mode or a colour changed, writes the recovery file (at most
/// once a second, now = true at once), never while a mouse button is held over the picture; once the
/// picture is saved, removes it. Returns whether it wrote the file.
bool KeepRecovery(bool now = false);
/// With the dispatcher stopped (before every main-thread command, which may open a dialog and keep the user
/// there): writes the recovery file at once when the picture changed since it was last written and no
/// stroke is under way.
void KeepRecoveryWhileStopped();
/// The restore question's two lines for a recovery file: since when, and which page is not saved ("Not
/// saved since 14:32, 16 Dec", "Page 2 (spare): rose.prg").
std::pair<std::string, std::string> RestoreQuestion(const RecoveryData &data);
/// An unsaved picture left by an editor that no longer runs, its file locked by this one.
struct LeftPicture {
    std::string path;                   ///< its recovery file
    int lock;                           ///< the descriptor holding the lock of that file
    std::unique_ptr<RecoveryData> data; ///< what the file holds
};
/// A recovery file that could not be read, and whether it was set aside as its name + ".old".
struct UnreadRecovery {
    std::string path;
    FileStatus status;
    bool setAside;
};
/// The start's look at the recovery files: takes the first free one as this editor's own (RecoveryPath,
/// empty when there is none), lists the unsaved pictures of editors that no longer run, newest first, and
/// sets aside the files that cannot be read; a running editor's files are left alone.
std::vector<LeftPicture> ClaimRecovery(std::vector<UnreadRecovery> &unread);
/// A recovery file whose lock file is no regular file (a folder, a link, a FIFO): no editor can hold its
/// lock, so its picture cannot be offered.
struct BlockedRecovery {
    std::string path;     ///< the recovery file
    const char *lockKind; ///< what its lock file is: "a folder", "a link", "a FIFO", "a device or a socket"
};
/// The recovery files beside a lock file that is no regular file, found without following a link or opening
/// anything (a FIFO is never waited for).
std::vector<BlockedRecovery> BlockedRecoveries();
/// The picture is to be restored: its file becomes this editor's own, RestoreRecovery puts it in place.
void ChooseRecovery(LeftPicture &picture);
/// Lets go of the pictures not chosen: they stay on disk for the next start.
void LeaveRecovery(std::vector<LeftPicture> &pictures);
/// When the display went away and the editor must end at once: writes the recovery file when a change
/// awaits and no stroke is under way, without stopping the dispatcher and without drawing.
void KeepRecoveryAtExit();
/// Whether the unsaved picture is not in a recovery file: the last write failed, or there is none.
bool RecoveryFailing();
/// At start, before the start picture is read: takes a recovery file of this editor's own, and offers every
/// unsaved picture left by an editor that no longer runs, newest first ("Restore the picture you were
/// working on?"); a picture not restored stays for the next start. A file that cannot be read is set aside
/// as its name + ".old", with an alert saying why; a file whose lock file is no regular file stays, with an
/// alert naming it and what its lock file is. Returns whether a picture is to be restored.
bool OfferRecovery();
/// After the start picture: the offered picture, its mode, colours, caption and path become the current
/// ones, as one undo step over the start picture.
void RestoreRecovery();
/// Lets go of this editor's recovery file (its lock), leaving the file as it is: at the end of a run.
void ReleaseRecovery();
