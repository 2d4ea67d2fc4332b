#pragma once
// Names of the elements of a compound document: which names an element may have, and the
// order (and so the identity) of names, regardless of case.
#include "win/TyWinCom.h"

#include <string_view>

namespace TyWinStorageNames {
// S_OK for a name a new element may have, STG_E_INVALIDNAME otherwise.
HRESULT check(std::u16string_view name);

// The compound-file order of two names: the shorter first, names of one length by their
// upper-cased units. Zero means one name.
int compare(std::u16string_view a, std::u16string_view b);
}
