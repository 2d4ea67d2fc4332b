#pragma once
// The section line and detail boundary that TyHostUi.pmod, the scenario's stand-in of the
// user-interface module, draws on the plate's base view, as tyhost reaches them: by the names of
// the stand-in's exported C functions.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDatabase;

namespace TyHostUi {

// The most section points and label characters the stand-in hands back.
inline constexpr int32_t kMaxSymbolPoints = 8;
inline constexpr int32_t kMaxLabelLength = 16;

// A point of the sheet, in millimetres.
struct SheetPoint {
    double x = 0.0;
    double y = 0.0;
};

// What the symbols of "Layout1" hold, read back from the drawing: the section line's points and
// labels, the vertices of its definition entity, the detail boundary's identifier, centre and
// radius and those of its definition circle (the definitions brought from the base view's
// sketch space onto the sheet), and the labels the module proposes for the next section line
// and detail boundary.
struct PlateSymbols {
    TyDbObjectId sectionId;
    TyDbObjectId detailId;
    int32_t sectionPointCount = 0;
    SheetPoint sectionPoints[kMaxSymbolPoints];
    char16_t sectionLabels[kMaxSymbolPoints][kMaxLabelLength] = {};
    int32_t definitionVertexCount = 0;
    SheetPoint definitionVertices[kMaxSymbolPoints];
    char16_t detailIdentifier[kMaxLabelLength] = {};
    SheetPoint detailCentre;
    double detailRadius = 0.0;
    SheetPoint definitionCentre;
    double definitionRadius = 0.0;
    char16_t nextSectionLabel[kMaxLabelLength] = {};
    char16_t nextDetailLabel[kMaxLabelLength] = {};
};

// Draws on the base view of "Layout1", as a user does through the module's symbol classes, a
// section line across it through the hole (the section style set to label every point alike)
// and a detail boundary about the hole, each labelled with the next free label and defined by a
// sketch of the base view whose definition entity it makes and constrains; the base view's action
// takes a parameter on each symbol.
inline constexpr const char* kDrawPlateSymbols = "tyHostUiDrawPlateSymbols";
using DrawPlateSymbols = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase);

// Reads the symbols of "Layout1"; eNotApplicable when either is missing or has no definition.
inline constexpr const char* kReadPlateSymbols = "tyHostUiReadPlateSymbols";
using ReadPlateSymbols = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, PlateSymbols* pSymbols);

// Inside TyHostUi.pmod, once the plate view (section or detail) is made from the symbol drawn on
// the base view: the symbol's sketch names the view, which the symbol then defines. Nothing for
// the other views; eNotApplicable when the base view has no such symbol waiting for its view.
Tyrn::ErrorStatus defineViewBySymbol(TyDbDatabase& database, const TyDbObjectId& viewId, int32_t view);

}
