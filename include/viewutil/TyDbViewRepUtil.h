#pragma once
// TyDbViewRepUtil: the free functions of drawing views that every part of the system and the
// sibling modules share.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbCurve;
class TyDbEntity;

namespace TyDbViewRepUtil {

// The process's temporary folder, where the exchange files of the projection engine are written.
// Empty while the operating system names no existing folder; the next call then asks again.
TYHV_EXPORT const TyString& getTempDir();
// The temporary folder ending with exactly one backslash; empty when getTempDir is.
TYHV_EXPORT const TyString& getTempDirEndsWithBackSlash();

// The generated view curve `pEntity` projected onto the plane of its view, as a new database
// curve that the caller owns; `pCurve` is null whenever the status is not 0.
TYHV_EXPORT Tyrn::ErrorStatus getOrthoProjectedCurve(const TyDbEntity* pEntity, TyDbCurve*& pCurve);

}
