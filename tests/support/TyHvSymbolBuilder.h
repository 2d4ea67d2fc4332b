#pragma once
// The symbols that define the plate's section and detail views, made on their parent view as the
// user-interface side makes them: the section line A-A (vertical through the hole of the front
// view) and the detail boundary B (the circle about the hole) in the parent's layout, each with
// its symbol sketch in the parent's sketch manager naming the symbol and the view it defines, the
// definition entity the symbol makes in the parent's sketch block, and a symbol parameter on the
// parent's action.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"

class TyDbDatabase;

namespace TyHvSymbolBuilder {

// Where the symbols stand on the sheet, about the centre of the plate's front view: the section
// line runs from below to above the plate, the detail circle has the detail view's model radius
// (the front view is drawn at 1:1).
inline constexpr double kSectionLineHalfLength = 40.0;
inline constexpr double kDetailRadius = 25.0;

// The ids of one made symbol.
struct SymbolIds {
    TyDbObjectId symbolId;
    TyDbObjectId definitionId;
    // The parameter on the parent's action that targets the symbol.
    TyDbObjectId paramId;
};

struct PlateSymbols {
    SymbolIds section;
    SymbolIds detail;
};

// The section line with the given points in paper space, labelled from `label`, on `parentViewId`,
// defining `sectionViewId`, styled by `styleId`. The status of the first step that fails.
Tyrn::ErrorStatus addSectionSymbol(const TyDbObjectId& parentViewId, const TyDbObjectId& sectionViewId,
                                   const TyDbObjectId& styleId, const TyGePoint3d& from, const TyGePoint3d& to,
                                   const char16_t* label, SymbolIds& ids);
// The circular detail boundary about `center` with the radius in paper space.
Tyrn::ErrorStatus addDetailSymbol(const TyDbObjectId& parentViewId, const TyDbObjectId& detailViewId,
                                  const TyDbObjectId& styleId, const TyGePoint3d& center, double radius,
                                  const char16_t* label, SymbolIds& ids);

// Both symbols of the plate: A-A and B on the base view, placed about its border's centre, for the
// section and the detail view; the section and detail styles are those of the views.
Tyrn::ErrorStatus addPlateSymbols(const TyDbObjectId& baseViewId, const TyDbObjectId& sectionViewId,
                                  const TyDbObjectId& detailViewId, PlateSymbols& symbols);

}
