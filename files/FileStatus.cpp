#include "files/FileStatus.h"

const char *FileStatusText(FileStatus status) {
    switch (status) {
    case FileOk:
        return "The file was read or written completely.";
    case FileCannotOpen:
        return "The file cannot be opened or read.";
    case FileNotPacked:
        return "It is not a packed picture file.";
    case FileTooShort:
        return "The file is too short for its format.";
    case FileCannotWrite:
        return "The file could not be written completely.";
    case FilePathTooLong:
        return "The path is too long.";
    case FileNotDecoded:
        return "The image cannot be decoded.";
    case FileTooLarge:
        return "The image is larger than 8192 x 8192 pixels.";
    case FileNotRegular:
        return "It is not a regular file.";
    case FileTooBig:
        return "The file is larger than any file of its kind.";
    case FileCannotCreate:
        return "The file cannot be written: no such folder, or no right to write in it.";
    case FileNameTaken:
        return "A file of that name exists.";
    case FileBadLink:
        return "It is a link that leads to no file.";
    case FileNotRecovery:
        return "It is not a recovery file of this editor.";
    case FileNoMemory:
        return "There is not enough memory to read it.";
    case FileBadDigit:
        return "A colour line holds a character that is no hexadecimal digit.";
    }
    return "Something unknown went wrong with the file.";
}
