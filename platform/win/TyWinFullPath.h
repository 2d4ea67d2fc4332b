#pragma once
// The absolute form of a Windows-style path, shared by the path functions and by the storage
// documents that report the full path of their file.
#include "pal/TyString.h"

#include <string_view>

// Resolves `path` against the current folder (see GetFullPathNameW); false when the current
// folder cannot be had.
bool tyWinFullPath(std::u16string_view path, TyString& fullPath);
