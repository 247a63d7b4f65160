#include "shell/Recovery.h"

#include "display/Pointer.h"
#include "files/FileBytes.h"
#include "files/FileStatus.h"
#include "files/Formats.h"
#include "files/RecoveryFile.h"
#include "picture/Undo.h"
#include "shell/ControlPanel.h"
#include "shell/CurrentPicture.h"
#include "shell/Dispatcher.h"
#include "shell/Pages.h"
#include "shell/StatusTexts.h"

#include <allegro.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

char RecoveryPath[PathSize];

namespace {
constexpr char FirstRecoveryFile[] = "Pixolith.recovery";
constexpr int RecoverySlots = 64; ///< editors that may run at once in one folder
constexpr auto WriteInterval = std::chrono::seconds(1);
constexpr auto StrokeRetry = std::chrono::milliseconds(60); ///< lets a tick see that a stroke ended
using Clock = std::chrono::steady_clock;

// What the recovery file must follow: the picture's state, its pixels by their count of changes.
struct Kept {
    unsigned version;      ///< PictureVersion
    PictureState state;    ///< taken without its pixels, which a tick may be painting
    unsigned spareVersion; ///< SpareVersion: the spare page changes only as a whole
    bool spareSaved;       ///< whether the spare page is saved
    bool operator==(const Kept &) const = default;
    bool Saved() const { return state.saved && spareSaved; } ///< both pages are in their files
};

Kept lastKept{};             ///< as the recovery file last followed it
Clock::time_point lastWrite; ///< the last write tried
Clock::time_point nextTry;   ///< no write before this: a stroke was under way
unsigned writes = 0;         ///< recovery files written so far
bool failing = false;        ///< the last write failed
constexpr char NotKept[] = "Recovery file not written!";
std::unique_ptr<RecoveryData> offered; ///< the picture the user chose to restore
char slotFolder[PathSize];             ///< a path in the folder of the recovery files
int ownLock = -1;                      ///< the descriptor holding the lock of this editor's file

Kept Now() {
    Kept kept{};
    kept.version = PictureVersion;
    TakeState(kept.state, false);
    kept.spareVersion = SpareVersion;
    kept.spareSaved = !SpareUnsaved();
    return kept;
}

// The editor's picture with all the recovery file holds, taken while no tick paints.
std::unique_ptr<RecoveryData> Snapshot() {
    auto data = std::make_unique<RecoveryData>();
    TakeState(data->state);
    data->page = CurrentPage;
    data->spare = SparePage;
    data->changedAt = static_cast<std::int64_t>(std::time(nullptr));
    return data;
}

// Writes the recovery file of the picture in the state kept; a write that fails is tried again a second
// later.
void WriteNow(const Kept &kept) {
    lastWrite = Clock::now();
    const std::unique_ptr<RecoveryData> data = Snapshot();
    failing = WriteRecovery(RecoveryPath, *data) != FileOk;
    if (failing) return;
    lastKept = kept;
    writes++;
}

// Opens the lock file beside a recovery file (never through a link, never waiting) and locks it; -1 when
// another editor holds it, or it is no regular file a lock can be held on.
int LockSlot(const std::string &path) {
    const std::string lock = path + ".lock";
    const int fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What a lock file is when it is no regular file, which no lock can be held on; null for a regular file or
// none. Read without following a link or opening anything.
const char *PlantedLockKind(const std::string &lock) {
    struct stat info;
    if (lstat(lock.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return nullptr;
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISLNK(info.st_mode)) return "a link";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    return "a device or a socket";
}

// Says that a recovery file cannot be offered, and why.
void BlockedAlert(const BlockedRecovery &file) {
    const std::string name = get_filename(file.path.c_str());
    const std::string head = "The picture in " + name + " cannot be offered:";
    const std::string why = "its lock file " + name + ".lock is " + file.lockKind + ".";
    alert(head.c_str(), why.c_str(), "Remove that, and the next start offers it.", "&OK", nullptr, 'o', 0);
}

// Removes what interrupted writes of a recovery file left: its temporary files (its name + ".tmp-" and six
// characters), once its lock shows that no editor writes it.
void RemoveTemporaries(const std::string &path) {
    char folder[PathSize];
    replace_filename(folder, path.c_str(), "", PathSize);
    const std::string prefix = std::string(get_filename(path.c_str())) + ".tmp-";
    DIR *entries = opendir(folder[0] ? folder : ".");
    if (!entries) return;
    while (const dirent *entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            std::remove((std::string(folder) + name).c_str());
    }
    closedir(entries);
}

void Unlock(int &fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// A file that cannot be read goes out of the way as its name + ".old"; when that fails it stays.
UnreadRecovery SetAside(const std::string &path, FileStatus status) {
    return {path, status, std::rename(path.c_str(), (path + ".old").c_str()) == 0};
}

// Reads the picture file of a page into its picture: FileOk, or why it cannot be read (FileNotDecoded when
// no reader decodes its format).
FileStatus ReadPageFile(PictureState &page) {
    const Format *format = FormatOfExtension(get_extension(page.path.c_str()));
    if (!format || !format->decode) return FileNotDecoded;
    static FilePicture read; // 64 KB: not on the stack
    read = page.picture;
    StartReading(read);
    const FileStatus status = ReadPictureFile(*format, page.path.c_str(), read);
    if (status == FileOk) page.picture = read;
    return status;
}

// A saved spare page must still be in its file: read from it when the recovery file kept its path alone,
// else only checked. When the file cannot be read the page comes back unsaved under its path, with an
// alert: nothing but the recovery file holds it now.
void CheckSpareFile(bool takePixels) {
    if (!SparePage.saved || SparePage.path.empty()) return; // a cleared page belongs to no file
    static PictureState read;                               // 64 KB: not on the stack
    read = SparePage;
    const FileStatus status = ReadPageFile(read);
    if (status == FileOk) {
        if (takePixels) SparePage.picture = read.picture;
        return;
    }
    SparePage.saved = false;
    const std::string name = "\"" + std::string(get_filename(SparePage.path.c_str())) + "\"";
    alert("The spare page's file cannot be read:", name.c_str(), FileStatusText(status), "&OK", nullptr, 'o',
          0);
}

// The spare page the recovery file keeps: the whole page, or as earlier editors kept a saved one, its path
// alone.
void RestoreSpare(const RecoveryData &data) {
    if (data.spareKept == SpareKept::Whole) {
        SparePage = data.spare;
    } else if (data.spareKept == SpareKept::PathOnly) {
        SparePage.path = data.spare.path;
        SparePage.saved = true;
    }
    CheckSpareFile(data.spareKept == SpareKept::PathOnly);
    SpareVersion++;
}

// "14:32, 16 Dec".
std::string TimeAndDay(std::int64_t changedAt) {
    const std::time_t when = static_cast<std::time_t>(changedAt);
    std::tm local{};
    localtime_r(&when, &local);
    char time[16], month[8];
    std::strftime(time, sizeof time, "%H:%M", &local);
    std::strftime(month, sizeof month, "%b", &local);
    return std::string(time) + ", " + std::to_string(local.tm_mday) + " " + month;
}

// A page as the restore question names it: "Page 2 (spare): rose.prg", "Page 1: untitled".
std::string PageName(int page, bool spare, const std::string &path) {
    return "Page " + std::to_string(page) + (spare ? " (spare)" : "") + ": " +
           (path.empty() ? "untitled" : get_filename(path.c_str()));
}
} // namespace

std::pair<std::string, std::string> RestoreQuestion(const RecoveryData &data) {
    const bool current = !data.state.saved, spare = data.spareKept == SpareKept::Whole && !data.spare.saved;
    const std::string since = "Not saved since " + TimeAndDay(data.changedAt);
    std::string names;
    if (current) names = PageName(data.page, false, data.state.path);
    if (current && spare) names += ", ";
    if (spare) names += PageName(3 - data.page, true, data.spare.path);
    return {since, names};
}

void SetRecoveryPath(const char *configPath) {
    CopyPath(slotFolder, configPath);
}

std::string RecoverySlotPath(int slot) {
    char name[32];
    if (slot == 1)
        std::snprintf(name, sizeof name, "%s", FirstRecoveryFile);
    else
        std::snprintf(name, sizeof name, "Pixolith-%d.recovery", slot);
    char path[PathSize];
    replace_filename(path, slotFolder, name, PathSize);
    return path;
}

bool KeepRecovery(bool now) {
    const Kept kept = Now();
    if (kept == lastKept) return false;
    if (kept.Saved()) {
        if (RecoveryPath[0]) std::remove(RecoveryPath);
        lastKept = kept;
        failing = false;
        ShowWarning(""); // the picture is safe in its file
        return false;
    }
    const Clock::time_point clock = Clock::now();
    if (!now && (clock - lastWrite < WriteInterval || clock < nextTry || mouse_b))
        return false; // a stroke may be under way
    const unsigned before = writes;
    StopDispatcher(); // no tick paints while the picture is copied; stopping it writes the file
    SetTimer();
    return writes != before;
}

void KeepRecoveryWhileStopped() {
    const Kept kept = Now();
    if (kept == lastKept || kept.Saved()) return; // nothing new, or KeepRecovery removes the file
    if (!RecoveryPath[0]) {                       // no recovery file could be taken at start
        ShowWarning(NotKept);
        return;
    }
    if (MouseB != 0 || MButtBuf != 0) { // a stroke under way, or no tick has seen it end yet
        nextTry = Clock::now() + StrokeRetry;
        return;
    }
    WriteNow(kept);
    ShowWarning(failing ? NotKept : "");
}

void KeepRecoveryAtExit() {
    const Kept kept = Now();
    if (RecoveryPath[0] && !(kept == lastKept) && !kept.Saved() && MouseB == 0 && MButtBuf == 0)
        WriteNow(kept);
}

bool RecoveryFailing() {
    const Kept kept = Now();
    return !(kept == lastKept) && !kept.Saved() && (failing || !RecoveryPath[0]);
}

std::vector<LeftPicture> ClaimRecovery(std::vector<UnreadRecovery> &unread) {
    Unlock(ownLock);
    RecoveryPath[0] = '\0';
    std::vector<LeftPicture> left;
    for (int slot = 1; slot <= RecoverySlots; slot++) {
        const std::string path = RecoverySlotPath(slot);
        const bool exists = FileExists(path.c_str());
        if (!exists && ownLock >= 0 && !FileExists((path + ".lock").c_str())) continue; // never used
        int lock = LockSlot(path);
        if (lock < 0) continue; // a running editor's file
        RemoveTemporaries(path);
        if (!exists) {
            if (ownLock < 0) {
                ownLock = lock;
                lock = -1;
                CopyPath(RecoveryPath, path.c_str());
            }
            Unlock(lock);
            continue;
        }
        auto data = std::make_unique<RecoveryData>();
        const FileStatus status = ReadRecovery(path.c_str(), *data);
        if (status != FileOk)
            unread.push_back(SetAside(path, status));
        else if (!data->state.saved || (data->spareKept == SpareKept::Whole && !data->spare.saved)) {
            left.push_back({path, lock, std::move(data)});
            continue;
        } else
            std::remove(path.c_str()); // a saved picture needs no recovery
        Unlock(lock);
    }
    std::sort(left.begin(), left.end(), [](const LeftPicture &a, const LeftPicture &b) {
        return a.data->changedAt > b.data->changedAt;
    });
    return left;
}

std::vector<BlockedRecovery> BlockedRecoveries() {
    std::vector<BlockedRecovery> blocked;
    for (int slot = 1; slot <= RecoverySlots; slot++) {
        const std::string path = RecoverySlotPath(slot);
        const char *kind = FileExists(path.c_str()) ? PlantedLockKind(path + ".lock") : nullptr;
        if (kind) blocked.push_back({path, kind});
    }
    return blocked;
}

void ChooseRecovery(LeftPicture &picture) {
    Unlock(ownLock);
    ownLock = picture.lock;
    picture.lock = -1;
    CopyPath(RecoveryPath, picture.path.c_str());
    offered = std::move(picture.data);
}

void LeaveRecovery(std::vector<LeftPicture> &pictures) {
    for (LeftPicture &picture : pictures) Unlock(picture.lock);
}

bool OfferRecovery() {
    std::vector<UnreadRecovery> unread;
    std::vector<LeftPicture> left = ClaimRecovery(unread);
    for (const BlockedRecovery &file : BlockedRecoveries()) BlockedAlert(file);
    for (const UnreadRecovery &file : unread) {
        const std::string name = get_filename(file.path.c_str());
        const std::string fate = file.setAside ? "It was kept as " + name + ".old."
                                               : "It could not be set aside and stays as " + name + ".";
        alert("The recovery file cannot be read.", FileStatusText(file.status), fate.c_str(), "&OK", nullptr,
              'o', 0);
    }
    for (LeftPicture &picture : left) {
        const auto [since, names] = RestoreQuestion(*picture.data);
        if (alert("Restore the picture you were working on?", since.c_str(), names.c_str(), "&Yes", "&No",
                  'y', 'n') == 1) {
            ChooseRecovery(picture);
            break;
        }
    }
    LeaveRecovery(left);
    return offered != nullptr;
}

void RestoreRecovery() {
    if (!offered) return;
    StoreUndo();
    PutState(offered->state);
    CurrentPage = offered->page;
    RestoreSpare(*offered);
    ShowFileName();
    offered.reset();
}

void ReleaseRecovery() {
    Unlock(ownLock);
}
