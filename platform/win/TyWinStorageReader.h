#pragma once
// Reading the tree of a compound file: every storage and stream with its name, kind and class,
// the streams' bytes left in the copy of the file held in memory, to be taken when asked for.
#include "TyWinStorageElement.h"

#include <string>

namespace TyWinStorageReader {
// STG_E_FILEALREADYEXISTS for a file that is not a compound document, STG_E_DOCFILECORRUPT
// for one that does not hold together, STG_E_ACCESSDENIED when it cannot be opened,
// STG_E_READFAULT when its bytes cannot be read once it is, STG_E_INSUFFICIENTMEMORY when they
// do not fit in memory. The file is read whole first; nothing is read from it afterwards.
HRESULT read(const std::string& posixPath, TyWinStorageElement::Pointer& root);
}
