#pragma once
// The style of detail views (the enlarged views of a part of another view). Its data are those of every view style.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"

#include <cstdint>

class TYHOST_EXPORT TyDbDetailViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbDetailViewStyle);

    // How the model's edge around a detail view is shown.
    enum ModelEdge : int32_t {
        kSmooth = 0,
        kSmoothWithBorder = 1,
        kSmoothWithConnectionLine = 2,
        kJagged = 3,
    };

    // Where the identifier of a detail boundary goes.
    enum IdentifierPlacement : int32_t {
        // Outside the boundary, on the side its identifier offset points to.
        kOutsideBoundary = 0,
        // Outside the boundary, with a leader line back to it.
        kOutsideBoundaryWithLeader = 1,
        // On the boundary line.
        kOnBoundary = 2,
        // On the boundary line, breaking it.
        kOnBoundaryWithBreak = 3,
    };

    // An unnamed style.
    TyDbDetailViewStyle();
    ~TyDbDetailViewStyle() override;

    // kSmooth and kOutsideBoundary for a new style. The setters need write-enabled and answer
    // eInvalidInput for a value outside the enumeration.
    ModelEdge modelEdge() const;
    Tyrn::ErrorStatus setModelEdge(ModelEdge modelEdge);
    IdentifierPlacement identifierPlacement() const;
    Tyrn::ErrorStatus setIdentifierPlacement(IdentifierPlacement placement);

private:
    // Settings of the session: the stand-in files only what every view style files, so a style
    // read from a file has these at their defaults.
    ModelEdge mModelEdge = kSmooth;
    IdentifierPlacement mIdentifierPlacement = kOutsideBoundary;
};
