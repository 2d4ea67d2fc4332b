#pragma once
// The open modes (STGM_* flags) the Windows stand-in accepts for compound files and their
// elements, and what access a mode gives.
#include "win/TyWinStorage.h"

namespace TyWinStorageModes {
// Each answers S_OK or STG_E_INVALIDFLAG.
HRESULT checkFileOpen(DWORD mode);
HRESULT checkFileCreate(DWORD mode);
HRESULT checkElementOpen(DWORD mode);
HRESULT checkElementCreate(DWORD mode);

bool allowsRead(DWORD mode);
bool allowsWrite(DWORD mode);
// Whether an element may be opened with `mode` through a storage opened with `parentMode`.
bool grants(DWORD parentMode, DWORD mode);
}
