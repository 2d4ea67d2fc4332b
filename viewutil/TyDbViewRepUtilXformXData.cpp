// The coordinate system that a view's associated entities carry as extended data.
#include "viewutil/TyDbViewRepUtilXformXData.h"

#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyResbuf.h"

#include <memory>

namespace {

constexpr int kAppNameGroup = 1001;
// The origin is stored as a position and the axes as directions, so later edits of the entity move
// the origin but merely turn or mirror the axes.
constexpr int kWorldPositionGroup = 1011;
constexpr int kWorldDirectionGroup = 1013;

// Frees the whole chain on whichever path leaves the function, a failed setXData included.
struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};

}

Tyrn::ErrorStatus TyDbViewRepUtil::setDezirOzoXformXData(TyDbEntity* pEntity, const TyGeMatrix3d& matrix)
{
    if (!pEntity || !pEntity->isWriteEnabled())
        return Tyrn::eInvalidInput;
    // An entity not yet added to a drawing has no database; the application name is then checked
    // in the working one.
    TyDbDatabase* pDb = pEntity->database() ? pEntity->database() : tydbHostApplicationServices()->workingDatabase();
    TyGePoint3d origin;
    TyGeVector3d xAxis, yAxis, zAxis;
    matrix.getCoordSystem(origin, xAxis, yAxis, zAxis);
    if (const Tyrn::ErrorStatus es = validateRegAppName(pDb, kDezirOzoXformAppName, true); es != Tyrn::eOk)
        return es;
    const double originValues[3] = {origin.x, origin.y, origin.z};
    const double xValues[3] = {xAxis.x, xAxis.y, xAxis.z};
    const double yValues[3] = {yAxis.x, yAxis.y, yAxis.z};
    const double zValues[3] = {zAxis.x, zAxis.y, zAxis.z};
    // The three axes share one group code, so their order x, y, z is what tells them apart. The
    // final 0 ends the argument list.
    const std::unique_ptr<resbuf, ChainRelease> pChain(tyutBuildList(
        kAppNameGroup, kDezirOzoXformAppName, kWorldPositionGroup, originValues, kWorldDirectionGroup, xValues,
        kWorldDirectionGroup, yValues, kWorldDirectionGroup, zValues, 0));
    if (!pChain)
        return Tyrn::eListBuildFailed;
    return pEntity->setXData(pChain.get());
}
