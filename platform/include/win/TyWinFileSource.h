#pragma once
// Where structured storage takes the bytes of a compound file it opens. The file is read whole,
// once, before anything in it is trusted; tests stand a source of their own in for the file
// system, to make a read fail or the file change while it is read.
#include "TyHostExport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TYHOST_EXPORT TyWinFileSource {
public:
    virtual ~TyWinFileSource();

    // The file of the file system at a POSIX path; null when it cannot be opened.
    static std::unique_ptr<TyWinFileSource> openFile(const std::string& posixPath);

    // The size of the file when it was opened.
    virtual uint64_t size() const = 0;
    // Reads up to `count` bytes at `offset`: the number read, 0 at the end of the file, -1 when
    // the read fails.
    virtual int64_t read(uint64_t offset, size_t count, uint8_t* buffer) = 0;
};

using TyWinFileSourceOpener = std::function<std::unique_ptr<TyWinFileSource>(const std::string& posixPath)>;

// Test-only: compound files are opened through `opener` from now on. An empty opener, or
// tyResetWin, gives the file system back.
TYHOST_EXPORT void tyWinSetFileSourceOpenerForTests(TyWinFileSourceOpener opener);
