/*
 * Picks the first circle among the given curve handles, has the installed service project it, and
 * then asks the circle itself for two snap points. The projected curve is a separate object that
 * is used for the printed description and to place the second pick point. Each stage returns its
 * own failure, so a later stage can rely on the earlier results.
 */
#include "TyHostProjectionScenario.h"

#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbHandle.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbDezirOzoUtilsServices.h"
#include "rx/TyRxClass.h"

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kSnapCentre = 3;
constexpr int kSnapNearest = 10;

std::string textOf(const TyGePoint3d& p)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

// What a projected curve is, in a line: its class and the values that place it.
std::string describe(const TyDbCurve& curve)
{
    // Circles and ellipses are described by their centres; other curves fall through to their
    // class name and two end points.
    std::ostringstream text;
    text << std::fixed << std::setprecision(3);
    if (const TyDbCircle* pCircle = TyDbCircle::cast(&curve)) {
        text << "circle centre " << textOf(pCircle->center()) << " radius " << pCircle->radius();
        return text.str();
    }
    if (const TyDbEllipse* pEllipse = TyDbEllipse::cast(&curve)) {
        text << "ellipse centre " << textOf(pEllipse->center());
        return text.str();
    }
    TyGePoint3d start;
    TyGePoint3d end;
    curve.getStartPoint(start);
    curve.getEndPoint(end);
    text << TyString(curve.isA()->name()).utf8() << " from " << textOf(start) << " to " << textOf(end);
    return text.str();
}

// The first circle among the curves of the handles.
TyDbObjectId firstCircle(TyDbDatabase& database, const std::vector<uint64_t>& curveHandles)
{
    for (uint64_t handle : curveHandles) {
        TyDbObjectId id;
        if (database.getTyDbObjectId(id, false, TyDbHandle(handle)) != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbCircle> pCircle(id, TyDb::kForRead);
        if (pCircle.openStatus() == Tyrn::eOk)
            return id;
    }
    return TyDbObjectId();
}

// The snap points of one mode, looking down the z axis.
std::string snapsOf(const TyDbEntity& entity, int mode, const TyGePoint3d& pick, TyHostStep& outcome)
{
    TyGePoint3dArray points;
    TyArray<int> geomIds;
    const Tyrn::ErrorStatus es = entity.getOsnapPoints(mode, 0, pick, pick, TyGeMatrix3d(), points, geomIds);
    if (es != Tyrn::eOk || points.isEmpty()) {
        outcome = es != Tyrn::eOk ? TyHostStep::fromStatus(es, "snap status") : TyHostStep::failed("no snap point");
        return std::string();
    }
    return textOf(points.first());
}

}

TyHostStep tyHostProjectAndSnapViewCurve(TyDbDatabase& database, const std::vector<uint64_t>& curveHandles,
                                         std::ostream& out)
{
    const ITyDbDezirOzoUtilsServices* pServices = TyDbDezirOzoUtilsServices::host();
    if (!pServices)
        return TyHostStep::failed("the module installed no model-documentation services");
    const TyDbObjectId circleId = firstCircle(database, curveHandles);
    if (circleId.isNull())
        return TyHostStep::failed("the projected view has no circle curve");
    TyDbObjectPointer<TyDbCircle> pCircle(circleId, TyDb::kForRead);
    TyDbCurve* pProjected = nullptr;
    if (const Tyrn::ErrorStatus es = pServices->getOrthoProjectedCurve(pCircle, pProjected); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "projection status");
    // The service hands over a new curve that is in no database, so it is deleted here on each way
    // out.
    const std::unique_ptr<TyDbCurve> pOwned(pProjected);
    out << "  picked a circle of the projected view, projected curve: " << describe(*pOwned) << "\n";
    TyHostStep outcome = TyHostStep::succeeded();
    // The pick is simply the origin, since a circle's centre does not depend on where it is
    // picked.
    const std::string centre = snapsOf(*pCircle, kSnapCentre, TyGePoint3d(), outcome);
    if (!outcome.ok)
        return outcome;
    TyGePoint3d start;
    pOwned->getStartPoint(start);
    // Lies one unit along x and one along y from the projected curve's start: a start at (10, 5,
    // 0) gives the pick (11, 6, 0).
    const TyGePoint3d pick = start + TyGeVector3d(1.0, 1.0, 0.0);
    const std::string nearest = snapsOf(*pCircle, kSnapNearest, pick, outcome);
    if (!outcome.ok)
        return outcome;
    out << "  snap point: centre " << centre << ", nearest to " << textOf(pick) << " " << nearest << "\n";
    return TyHostStep::succeeded("centre " + centre);
}
