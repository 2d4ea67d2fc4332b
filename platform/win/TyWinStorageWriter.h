#pragma once
// Writing a tree of storages and streams held in memory as a compound file.
#include "TyWinStorageElement.h"

#include <string>

namespace TyWinStorageWriter {
// Replaces the file with the tree as a whole: a failure leaves the file as it was.
// STG_E_PATHNOTFOUND, STG_E_ACCESSDENIED or STG_E_MEDIUMFULL when the file cannot be
// made, STG_E_WRITEFAULT when writing it fails.
HRESULT write(const std::string& posixPath, const TyWinStorageElement& root);
}
