#include "TyDbFileIo.h"

#include "pal/TyPal.h"

#include <cerrno>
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

Tyrn::ErrorStatus tydbWriteWholeFile(const char16_t* windowsPath, const uint8_t* pBytes, size_t count)
{
    if (!windowsPath || !windowsPath[0])
        return Tyrn::eInvalidInput;
    const std::string path = tyToPosixPath(TyString(windowsPath));
    const std::string temporary = path + ".tysave";
    std::FILE* pFile = std::fopen(temporary.c_str(), "wb");
    if (!pFile)
        return Tyrn::eFileAccessErr;
    const bool written = count == 0 || std::fwrite(pBytes, 1, count, pFile) == count;
    const bool closed = std::fclose(pFile) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Tyrn::eFileAccessErr;
    }
    return Tyrn::eOk;
}
