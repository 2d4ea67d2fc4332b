#include "TyDbFileIo.h"

#include "pal/TyPal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>

Tyrn::ErrorStatus tydbReadWholeFile(const char16_t* windowsPath, std::vector<uint8_t>& bytes)
{
    if (!windowsPath || !windowsPath[0])
        return Tyrn::eInvalidInput;
    const std::string path = tyToPosixPath(TyString(windowsPath));
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile)
        return errno == ENOENT ? Tyrn::eFileNotFound : Tyrn::eFileAccessErr;
    std::vector<uint8_t> content;
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pFile)) > 0)
        content.insert(content.end(), block, block + got);
    const bool failed = std::ferror(pFile) != 0;
    std::fclose(pFile);
    if (failed)
        return Tyrn::eFileAccessErr;
    bytes.swap(content);
    return Tyrn::eOk;
}

namespace {

// Whether an existing target may be replaced: the user must be able to write it, and a file
// that its owner cannot write is read-only for everyone, as on the host's system.
bool mayReplace(const std::string& path, const struct stat& target)
{
    return (target.st_mode & S_IWUSR) != 0 && access(path.c_str(), W_OK) == 0;
}

// The new file takes the place of the old one: it keeps the old one's mode, and its owner
// where the user may give it (only a privileged user may give a file away; the mode is kept
// then too).
bool keepOwnerAndMode(int fd, const struct stat& target)
{
    if (fchown(fd, target.st_uid, target.st_gid) != 0 && errno != EPERM)
        return false;
    return fchmod(fd, target.st_mode & 07777) == 0;
}

// Writes the whole block and closes the file; false when either fails.
bool writeAndClose(int fd, const uint8_t* pBytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t written = write(fd, pBytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            close(fd);
            return false;
        }
        done += size_t(written);
    }
    return close(fd) == 0;
}

}

Tyrn::ErrorStatus tydbWriteWholeFile(const char16_t* windowsPath, const uint8_t* pBytes, size_t count)
{
    if (!windowsPath || !windowsPath[0])
        return Tyrn::eInvalidInput;
    const std::string path = tyToPosixPath(TyString(windowsPath));
    const std::string temporary = path + ".tysave";
    struct stat target {};
    const bool replacing = stat(path.c_str(), &target) == 0;
    if (replacing && (!S_ISREG(target.st_mode) || !mayReplace(path, target)))
        return Tyrn::eFileAccessErr;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Tyrn::eFileAccessErr;
    if (replacing && !keepOwnerAndMode(fd, target)) {
        close(fd);
        std::remove(temporary.c_str());
        return Tyrn::eFileAccessErr;
    }
    if (!writeAndClose(fd, pBytes, count) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Tyrn::eFileAccessErr;
    }
    return Tyrn::eOk;
}
