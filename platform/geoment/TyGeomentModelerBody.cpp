/*
 * Reduces a solid, surface or region to its extents plus a fixed face and edge count, and
 * translates between that body's flat ids and the drawing's subentity ids. Locking allocates the
 * body and unlocking deletes it, so each successful lock needs one unlock. Both conversions read
 * the body's counts, so an id has meaning only together with its body.
 */
#include "geoment/TyGeomentModelerBody.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSubentId.h"
#include "db/TyDbSurface.h"

namespace {

constexpr int32_t kSolidFaces = 6;
constexpr int32_t kSolidEdges = 12;
constexpr int32_t kSheetFaces = 1;
constexpr int32_t kSheetEdges = 4;

}

TyGeomentModelerBody::TyGeomentModelerBody(const TyDbExtents& box, int32_t faceCount, int32_t edgeCount)
    : mBox(box), mFaceCount(faceCount), mEdgeCount(edgeCount)
{
}

Tyrn::ErrorStatus tygeomentLockModelerBody(const TyDbEntity* pEntity, const TyGeomentModelerBody*& pBody)
{
    // Cleared first, so that every error return leaves the caller a null body.
    pBody = nullptr;
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    const bool solid = TyDb3dSolid::cast(pEntity) != nullptr;
    if (!solid && !TyDbSurface::cast(pEntity) && !TyDbRegion::cast(pEntity))
        return Tyrn::eWrongObjectType;
    TyDbExtents box;
    if (pEntity->getGeomExtents(box) != Tyrn::eOk)
        return Tyrn::eNoGeometry;
    pBody = solid ? new TyGeomentModelerBody(box, kSolidFaces, kSolidEdges)
                  : new TyGeomentModelerBody(box, kSheetFaces, kSheetEdges);
    return Tyrn::eOk;
}

void tygeomentUnlockModelerBody(const TyGeomentModelerBody* pBody)
{
    delete pBody;
}

Tyrn::ErrorStatus DbHalvornUtil::convertBREdgeId(const TyGeomentModelerBody* pBody, int32_t edgeId,
                                                 TyDbSubentId& subentId)
{
    if (!pBody)
        return Tyrn::eNullEntityPointer;
    // Ids run through the edges first, then the faces. A solid's 0 to 11 become edges 1 to 12, and
    // its 12 to 17 become faces 1 to 6.
    if (edgeId < 0 || edgeId >= pBody->edgeCount() + pBody->faceCount())
        return Tyrn::eInvalidInput;
    if (edgeId < pBody->edgeCount())
        subentId = TyDbSubentId(TyDb::kEdgeSubentType, edgeId + 1);
    else
        subentId = TyDbSubentId(TyDb::kFaceSubentType, edgeId - pBody->edgeCount() + 1);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus DbHalvornUtil::convertToBREdgeId(const TyGeomentModelerBody* pBody, const TyDbSubentId& subentId,
                                                   int32_t& edgeId)
{
    if (!pBody)
        return Tyrn::eNullEntityPointer;
    const bool edge = subentId.type() == TyDb::kEdgeSubentType;
    if (!edge && subentId.type() != TyDb::kFaceSubentType)
        return Tyrn::eWrongSubentityType;
    const int32_t count = edge ? pBody->edgeCount() : pBody->faceCount();
    if (subentId.index() < 1 || subentId.index() > count)
        return Tyrn::eInvalidInput;
    // The inverse numbering: face 3 of a solid gives 3 - 1 + 12 = 14. The range check above comes
    // before the narrowing cast.
    edgeId = int32_t(subentId.index()) - 1 + (edge ? 0 : pBody->edgeCount());
    return Tyrn::eOk;
}
