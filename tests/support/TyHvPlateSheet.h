#pragma once
// The plate's drawing sheet as the user-interface side sets it up before it makes views: the
// layout "Layout1" as an A3 sheet in millimetres, the host's view styles the views take, and the
// view records of the plate's four views (a front base view, the top view projected above it, a
// section through the hole and a 2:1 detail of the hole, the last three children of the base
// view) with their engine block settings and their projection results from tests/fixtures.
#include "TyHvResultFixtures.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TyDbDatabase;

namespace TyHvPlateSheet {

enum PlateView : int32_t {
    kBase = 0,
    kProjected = 1,
    kSection = 2,
    kDetail = 3,
};
inline constexpr std::array<PlateView, 4> kPlateViews = {kBase, kProjected, kSection, kDetail};

// The sheet: an A3 page in landscape, millimetres, plotted 1:1.
inline constexpr const char16_t* kLayoutName = u"Layout1";
inline constexpr double kSheetWidth = 420.0;
inline constexpr double kSheetHeight = 297.0;
// Where the view styles are kept: a dictionary of the named-objects dictionary, one entry each.
inline constexpr const char16_t* kViewStylesKey = u"TYMD_VIEW_STYLES";

// What one view is: its kind, name, scale, centre on the sheet, the projection result it is made
// from and the one after the hole moved, the source view id both carry, and the curves of each
// kind its regeneration makes (one per segment of the result).
struct PlateViewFacts {
    TyDbViewRep::ViewType viewType;
    const char16_t* name;
    double scale;
    TyGePoint3d sheetCenter;
    const char* resultFileName;
    const char* movedResultFileName;
    uint64_t sourceViewId;
    int32_t lines;
    int32_t arcs;
    int32_t hiddenCurves;
    int32_t fillLoops;
};
const PlateViewFacts& facts(PlateView view);

// The ids the sheet was set up with.
struct Sheet {
    TyDbDatabase* pDatabase = nullptr;
    TyDbObjectId layoutId;
    TyDbObjectId baseStyleId;
    TyDbObjectId sectionStyleId;
    TyDbObjectId detailStyleId;
};

// Sets up `database`'s "Layout1" (millimetres, print scale 1:1) and adds the three view styles
// ("Base", "Section", "Detail": the base style and the section and detail styles). The status of
// the first step that fails; the sheet is then not to be used.
Tyrn::ErrorStatus prepare(TyDbDatabase& database, Sheet& sheet);

// The bytes of a view's result, as its fixture file holds them; `moved`: after the hole moved.
std::vector<uint8_t> result(PlateView view, bool moved = false);

// A view's record, owning the projection result it points at. `baseViewId` is the parent of the
// three views made from the base view (null for the base view itself, and for a record made
// before the base view exists).
class Record {
public:
    Record(const Sheet& sheet, PlateView view, const TyDbObjectId& baseViewId, bool moved = false);
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    TyDbViewRepInfo& info() { return mInfo; }
    TyDbViewRepHiddenLineData& result() { return *mpResult; }

private:
    std::unique_ptr<TyDbViewRepHiddenLineData> mpResult;
    TyDbViewRepInfo mInfo;
};

}
