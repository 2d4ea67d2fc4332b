#pragma once
// Whole-file reads and writes for the file forms of the filers, at the boundary where the
// module's Windows-style paths become POSIX paths.
#include "db/TyrnErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// eFileNotFound when there is no such file, eFileAccessErr when it cannot be read.
Tyrn::ErrorStatus tydbReadWholeFile(const char16_t* windowsPath, std::vector<uint8_t>& bytes);
// Writes a temporary file beside the target and renames it over the target only once it is
// complete and closed, so that a failure leaves an existing file as it was: eFileAccessErr. An
// existing target keeps its mode (and its owner, where the user may keep it); one that is not a
// plain file, that the user cannot write, or that is read-only (its owner cannot write it) is
// not replaced: eFileAccessErr.
Tyrn::ErrorStatus tydbWriteWholeFile(const char16_t* windowsPath, const uint8_t* pBytes, size_t count);
