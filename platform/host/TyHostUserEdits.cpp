#include "TyHostUserEdits.h"

#include "TyHostStep.h"
#include "TyHostUi.h"
#include "assoc/TyDbAssocDragDriver.h"
#include "assoc/TyDbAssocManager.h"
#include "db/TyDbHostApplicationServices.h"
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

// The host's grip drag of the border: samples along the way, then the drop, then the evaluation
// after the edit.
Tyrn::ErrorStatus dragBorder(TyDbDatabase& database, const TyDbObjectId& borderId, double dx, double dy)
{
    TyDbAssocDragDriver drag;
    if (Tyrn::ErrorStatus es = drag.start({borderId}); es != Tyrn::eOk)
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
    if (Tyrn::ErrorStatus es = dragBorder(database, dragged.borderId, drag.dx, drag.dy); es != Tyrn::eOk)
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
