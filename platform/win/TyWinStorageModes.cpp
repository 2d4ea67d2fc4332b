// The open modes of compound files and their elements.
#include "TyWinStorageModes.h"

namespace {
constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;

bool hasValidAccess(DWORD mode)
{
    // Read, write and read-write are the values 0, 1 and 2 of one two-bit field, not separate
    // flags; 3 is no access mode.
    return (mode & kAccessMask) != kAccessMask;
}

bool hasValidSharing(DWORD mode)
{
    // Sharing is a field too, with 0x40 as its highest valid value, so 0x50 to 0x70 are refused.
    // Zero passes here, and callers that need exclusive sharing test for it themselves.
    return (mode & kShareMask) <= STGM_SHARE_DENY_NONE;
}

// Only access, sharing and, where named, STGM_CREATE: every other flag asks for a mode the
// stand-in does not have.
bool hasOnly(DWORD mode, DWORD extraFlags)
{
    return (mode & ~(kAccessMask | kShareMask | extraFlags)) == 0 && hasValidAccess(mode) && hasValidSharing(mode);
}

HRESULT answer(bool accepted)
{
    return accepted ? S_OK : STG_E_INVALIDFLAG;
}
}

namespace TyWinStorageModes {
HRESULT checkFileOpen(DWORD mode)
{
    // STGM_READ is 0, so it can only be recognised by comparing the masked field.
    return answer(hasOnly(mode, 0) && (mode & kAccessMask) == STGM_READ);
}

HRESULT checkFileCreate(DWORD mode)
{
    return answer(hasOnly(mode, STGM_CREATE) && allowsWrite(mode) && (mode & kShareMask) == STGM_SHARE_EXCLUSIVE);
}

HRESULT checkElementOpen(DWORD mode)
{
    return answer(hasOnly(mode, 0) && (mode & kShareMask) == STGM_SHARE_EXCLUSIVE);
}

HRESULT checkElementCreate(DWORD mode)
{
    return answer(hasOnly(mode, STGM_CREATE) && allowsWrite(mode) && (mode & kShareMask) == STGM_SHARE_EXCLUSIVE);
}

bool allowsRead(DWORD mode)
{
    return (mode & kAccessMask) != STGM_WRITE;
}

bool allowsWrite(DWORD mode)
{
    return (mode & kAccessMask) != STGM_READ;
}

bool grants(DWORD parentMode, DWORD mode)
{
    // Each access asked for must be held by the parent: a read-write parent grants all three
    // modes, while a read-only one refuses write and read-write.
    return (!allowsRead(mode) || allowsRead(parentMode)) && (!allowsWrite(mode) || allowsWrite(parentMode));
}
}
