#include "db/TyDb3dSolid.h"

#include "db/TyDbExtents.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDb3dSolid, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"3DSOLID", u"TyDb");

TyDb3dSolid::TyDb3dSolid() = default;

bool TyDb3dSolid::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    TyDbExtents box;
    if (pWorldDraw->regenType() != kTyGiShadedDisplay || getGeomExtents(box) != Tyrn::eOk)
        return true;
    const TyGePoint3d& lo = box.minPoint();
    const TyGePoint3d& hi = box.maxPoint();
    // The corners by bits: x from bit 0, y from bit 1, z from bit 2.
    auto corner = [&](int bits) {
        return TyGePoint3d(bits & 1 ? hi.x : lo.x, bits & 2 ? hi.y : lo.y, bits & 4 ? hi.z : lo.z);
    };
    // Each edge joins a corner to the one that differs from it in a single bit.
    for (int bits = 0; bits < 8; ++bits) {
        for (int axis = 1; axis < 8; axis <<= 1) {
            if (bits & axis)
                continue;
            const TyGePoint3d edge[2] = {corner(bits), corner(bits | axis)};
            pWorldDraw->geometry().polyline(2, edge);
        }
    }
    return true;
}
