#include "TyHostUserEdits.h"

#include "TyHostStep.h"
#include "TyHostUi.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxModuleLoader.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A grip drag goes through this many samples before it is dropped.
constexpr int kDragSamples = 5;
constexpr double kPositionTolerance = 1e-6;

// The drawing is the current document's while its views are edited, as the user edits the
// drawing in front of them; the document before comes back afterwards.
class CurrentDocument {
public:
    explicit CurrentDocument(TyDbDatabase& database)
        : mpFormer(tydbHostApplicationServices()->currentDocumentDatabase())
    {
        tydbHostApplicationServices()->setCurrentDocumentDatabase(&database);
    }
    ~CurrentDocument() { tydbHostApplicationServices()->setCurrentDocumentDatabase(mpFormer); }
    CurrentDocument(const CurrentDocument&) = delete;
    CurrentDocument& operator=(const CurrentDocument&) = delete;

private:
    TyDbDatabase* mpFormer;
};

// What one drag does and what it should leave: the view dragged and by how much, where the
// projected view should stand afterwards and whether it should be aligned.
struct Drag {
    const char* what;
    int32_t view;
    double dx;
    double dy;
    double projectedX;
    double projectedY;
    bool projectedAligned;
};

// The base view starts at (110, 150), the projected view above it at (110, 230).
constexpr Drag kDrags[] = {
    {"drag base view", TyHostUi::kPlateBase, 20, 10, 130, 230, true},
    {"drag projected view off its line", TyHostUi::kPlateProjected, 15, 0, 145, 230, false},
    {"drag projected view back to its line", TyHostUi::kPlateProjected, -13, 0, 130, 230, true},
    {"drag base view back", TyHostUi::kPlateBase, -20, -10, 110, 230, true},
};

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < kPositionTolerance ? 0.0 : value);
    return text;
}

std::string pointText(double x, double y)
{
    return "(" + number(x) + ", " + number(y) + ")";
}

TyHostStep readPlacement(TyDbDatabase& database, int32_t view, TyHostUi::ViewPlacement& placement)
{
    const auto read = reinterpret_cast<TyHostUi::ReadPlateViewPlacement>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kReadPlateViewPlacement));
    if (!read)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kReadPlateViewPlacement));
    return TyHostStep::fromStatus(read(&database, view, &placement), "placement: status");
}

// The host's grip drag of the borders: samples along the way, then the drop, then the evaluation
// after the edit.
Tyrn::ErrorStatus dragBorders(TyDbDatabase& database, const TyDbObjectIdArray& borderIds, double dx, double dy)
{
    TyDbAssocDragDriver drag;
    if (Tyrn::ErrorStatus es = drag.start(borderIds); es != Tyrn::eOk)
        return es;
    for (int i = 1; i <= kDragSamples; ++i) {
        const double part = double(i) / kDragSamples;
        if (Tyrn::ErrorStatus es = drag.sample(TyGeMatrix3d::translation(TyGeVector3d(dx * part, dy * part, 0)));
            es != Tyrn::eOk)
            return es;
    }
    if (Tyrn::ErrorStatus es = drag.end(); es != Tyrn::eOk)
        return es;
    return tyHostEvaluateAfterUserEdit(database);
}

TyHostStep runDrag(TyDbDatabase& database, const Drag& drag)
{
    TyHostUi::ViewPlacement dragged;
    if (TyHostStep read = readPlacement(database, drag.view, dragged); !read.ok)
        return read;
    if (Tyrn::ErrorStatus es = dragBorders(database, {dragged.borderId}, drag.dx, drag.dy); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "drag: status");
    TyHostUi::ViewPlacement base;
    TyHostUi::ViewPlacement projected;
    if (TyHostStep read = readPlacement(database, TyHostUi::kPlateBase, base); !read.ok)
        return read;
    if (TyHostStep read = readPlacement(database, TyHostUi::kPlateProjected, projected); !read.ok)
        return read;
    const std::string found = "base view at " + pointText(base.x, base.y) + ", projected view at "
        + pointText(projected.x, projected.y) + (projected.aligned ? ", aligned" : ", alignment broken");
    const bool where = std::fabs(projected.x - drag.projectedX) < kPositionTolerance
        && std::fabs(projected.y - drag.projectedY) < kPositionTolerance;
    if (!where || projected.aligned != drag.projectedAligned)
        return TyHostStep::failed(found);
    return TyHostStep::succeeded(found);
}


// Where the base view and the projected view stand once the drags are done.
constexpr double kViewsX = 110;
constexpr double kBaseY = 150;
constexpr double kProjectedY = 230;
// The copy of the base view and its projected view goes below the two, clear of the views made
// later to the right: the copied base view at (110, 25), the copied projected view at (110, 105).
constexpr double kCopyDx = 0;
constexpr double kCopyDy = -125;

// The copy command's displacement of the copies: their borders moved by the offset, as the
// host moves whatever it copied.
Tyrn::ErrorStatus moveBorders(const TyDbObjectIdArray& borderIds, double dx, double dy)
{
    for (const TyDbObjectId& borderId : borderIds) {
        TyDbObjectPointer<TyDbEntity> pBorder(borderId, TyDb::kForWrite);
        if (pBorder.openStatus() != Tyrn::eOk)
            return pBorder.openStatus();
        if (Tyrn::ErrorStatus es = pBorder->transformBy(TyGeMatrix3d::translation(TyGeVector3d(dx, dy, 0)));
            es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

// The two copies: the base view's and the projected view's, made from the former.
struct Copies {
    TyDbObjectId baseId;
    TyDbObjectId projectedId;
};

TyHostStep readCopyPlacement(const TyDbObjectId& viewId, TyHostUi::ViewPlacement& placement)
{
    const auto read = reinterpret_cast<TyHostUi::ReadViewPlacement>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kReadViewPlacement));
    if (!read)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kReadViewPlacement));
    return TyHostStep::fromStatus(read(&viewId, &placement), "placement: status");
}

std::string placementText(const char* what, const TyHostUi::ViewPlacement& placement)
{
    return std::string(what) + " at " + pointText(placement.x, placement.y)
        + (placement.aligned ? ", aligned" : ", unaligned");
}

bool standsAt(const TyHostUi::ViewPlacement& placement, double x, double y, bool aligned)
{
    return std::fabs(placement.x - x) < kPositionTolerance && std::fabs(placement.y - y) < kPositionTolerance
        && placement.aligned == aligned;
}

// The view copied keeps both its viewports, the main one on: its copy took none of them along.
TyHostStep checkViewportsKept(TyDbDatabase& database, int32_t view, const char* what)
{
    const auto read = reinterpret_cast<TyHostUi::ReadPlateView>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kReadPlateView));
    if (!read)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kReadPlateView));
    TyHostUi::ViewContents contents;
    if (Tyrn::ErrorStatus es = read(&database, view, &contents); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, std::string(what) + ": status");
    if (contents.viewports != 2 || !contents.mainViewportOn)
        return TyHostStep::failed(std::string(what) + " has " + std::to_string(contents.viewports)
                                  + " viewports, the main one " + (contents.mainViewportOn ? "on" : "off"));
    return TyHostStep::succeeded();
}

// The views copied stay where they are, as aligned as they were and with their viewports.
TyHostStep checkOriginals(TyDbDatabase& database)
{
    if (TyHostStep kept = checkViewportsKept(database, TyHostUi::kPlateBase, "base view"); !kept.ok)
        return kept;
    if (TyHostStep kept = checkViewportsKept(database, TyHostUi::kPlateProjected, "projected view"); !kept.ok)
        return kept;
    TyHostUi::ViewPlacement base;
    TyHostUi::ViewPlacement projected;
    if (TyHostStep read = readPlacement(database, TyHostUi::kPlateBase, base); !read.ok)
        return read;
    if (TyHostStep read = readPlacement(database, TyHostUi::kPlateProjected, projected); !read.ok)
        return read;
    if (!standsAt(base, kViewsX, kBaseY, false) || !standsAt(projected, kViewsX, kProjectedY, true))
        return TyHostStep::failed(placementText("base view", base) + ", " + placementText("projected view", projected));
    return TyHostStep::succeeded();
}

// The user copies both views to their place below the views: the copies are made, moved by the
// offset together, and the drawing is evaluated after the copy as after every edit.
TyHostStep copyViews(TyDbDatabase& database, Copies& copies)
{
    const auto copy = reinterpret_cast<TyHostUi::CopyPlateViews>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kCopyPlateViews));
    if (!copy)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kCopyPlateViews));
    const int32_t views[] = {TyHostUi::kPlateBase, TyHostUi::kPlateProjected};
    TyDbObjectId copyIds[2];
    if (Tyrn::ErrorStatus es = copy(&database, views, 2, copyIds); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "copy: status");
    copies = {copyIds[0], copyIds[1]};
    TyHostUi::ViewPlacement base;
    TyHostUi::ViewPlacement projected;
    if (TyHostStep read = readCopyPlacement(copies.baseId, base); !read.ok)
        return read;
    if (TyHostStep read = readCopyPlacement(copies.projectedId, projected); !read.ok)
        return read;
    if (Tyrn::ErrorStatus es = moveBorders({base.borderId, projected.borderId}, kCopyDx, kCopyDy); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "move: status");
    if (Tyrn::ErrorStatus es = tyHostEvaluateAfterUserEdit(database); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "evaluation: status");
    if (TyHostStep read = readCopyPlacement(copies.baseId, base); !read.ok)
        return read;
    if (TyHostStep read = readCopyPlacement(copies.projectedId, projected); !read.ok)
        return read;
    const std::string found = placementText("copied base view", base) + ", "
        + placementText("copied projected view", projected);
    if (!standsAt(base, kViewsX + kCopyDx, kBaseY + kCopyDy, false)
        || !standsAt(projected, kViewsX + kCopyDx, kProjectedY + kCopyDy, true))
        return TyHostStep::failed(found);
    if (TyHostStep originals = checkOriginals(database); !originals.ok)
        return originals;
    return TyHostStep::succeeded(found);
}

// The user erases the copied base view: the copied projected view, its parent gone, stays where
// it is, no longer aligned.
TyHostStep eraseCopiedBase(TyDbDatabase& database, const Copies& copies)
{
    const auto erase = reinterpret_cast<TyHostUi::EraseView>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kEraseView));
    if (!erase)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kEraseView));
    if (Tyrn::ErrorStatus es = erase(&copies.baseId); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "erase: status");
    if (Tyrn::ErrorStatus es = tyHostEvaluateAfterUserEdit(database); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "evaluation: status");
    if (!copies.baseId.isErased())
        return TyHostStep::failed("the copied base view is still there");
    TyHostUi::ViewPlacement projected;
    if (TyHostStep read = readCopyPlacement(copies.projectedId, projected); !read.ok)
        return read;
    const std::string found = placementText("copied projected view", projected);
    if (!standsAt(projected, kViewsX + kCopyDx, kProjectedY + kCopyDy, false))
        return TyHostStep::failed(found);
    if (TyHostStep originals = checkOriginals(database); !originals.ok)
        return originals;
    return TyHostStep::succeeded("copied base view erased, " + found);
}

}

Tyrn::ErrorStatus tyHostEvaluateAfterUserEdit(TyDbDatabase& database)
{
    const CurrentDocument current(database);
    return TyDbAssocManager::evaluateTopLevelNetwork(&database);
}

bool tyHostDragPlateViews(std::ostream& out, TyDbDatabase& database)
{
    const CurrentDocument current(database);
    for (const Drag& drag : kDrags) {
        const std::string step = std::string(drag.what) + " by " + pointText(drag.dx, drag.dy);
        if (!tyHostReport(out, step, runDrag(database, drag)))
            return false;
    }
    return true;
}

bool tyHostCopyPlateViews(std::ostream& out, TyDbDatabase& database)
{
    const CurrentDocument current(database);
    Copies copies;
    if (!tyHostReport(out, "copy base and projected view, the copy moved by " + pointText(kCopyDx, kCopyDy),
                      copyViews(database, copies)))
        return false;
    return tyHostReport(out, "erase the copied base view", eraseCopiedBase(database, copies));
}
