// What became of a file read or write: the readers and writers return it, the commands around them turn
// anything but FileOk into an alert that names the file.
#pragma once

enum FileStatus {
    FileOk,           ///< read or written completely
    FileCannotOpen,   ///< the file cannot be opened or read, or its temporary file cannot be created
    FileNotPacked,    ///< not an Allegro packed file where one is expected
    FileTooShort,     ///< shorter than its layout needs
    FileCannotWrite,  ///< a write, the close or the final rename failed; the target is untouched
    FilePathTooLong,  ///< the path with its extension does not fit the path buffer
    FileNotDecoded,   ///< an image file that exists but cannot be decoded
    FileBadDigit,     ///< a palette entry holds something else than a hexadecimal digit
    FileTooLarge,     ///< an image whose header claims more pixels than the editor will decode
    FileNotRegular,   ///< a folder, a FIFO or a device where a file is expected
    FileTooBig,       ///< larger than any file of its kind the editor can use
    FileCannotCreate, ///< the temporary file cannot be created: no such folder, or it cannot be written
    FileNameTaken,    ///< the name was taken and may not be replaced
    FileBadLink,      ///< a link that leads to no file
    FileNotRecovery,  ///< not a recovery file this editor writes
    FileNoMemory,     ///< the memory to read or decode the file cannot be had
};

/// One line for an alert, saying what is wrong with the file.
const char *FileStatusText(FileStatus status);
