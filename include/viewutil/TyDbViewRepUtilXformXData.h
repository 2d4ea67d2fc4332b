#pragma once
// TyDbViewRepUtil's coordinate system stored on an entity as the extended data
// "TYRN_DEZIROZO_XFORM", so that it moves with the entity.
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"

class TyDbEntity;

namespace TyDbViewRepUtil {

// The registered application of the coordinate-system extended data.
inline constexpr const char16_t* kDezirOzoXformAppName = u"TYRN_DEZIROZO_XFORM";

// Stores the coordinate system of `matrix` on the entity, replacing that application's earlier
// data: origin (1011, a world position), then the x, y and z axes as they stand, not normalised
// (1013, world directions), which the host transforms with the entity. The application is
// registered in the entity's database (the working database for an entity in none) when
// missing. eInvalidInput for a null entity or one not open for write, eListBuildFailed when the
// list cannot be built; otherwise the status of the registration or of setting the data.
Tyrn::ErrorStatus setDezirOzoXformXData(TyDbEntity* pEntity, const TyGeMatrix3d& matrix);

}
