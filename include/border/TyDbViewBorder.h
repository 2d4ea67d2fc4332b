#pragma once
// The border entity of a drawing view on its layout: the frame users select, move, rotate and
// scale to edit the view; it carries the view's scale, rotation and annotation scale.
#include "TyHvExport.h"
#include "db/TyDbEntity.h"

class TyDbImpViewBorder;

class TYHV_EXPORT TyDbViewBorder : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewBorder);
    TyDbViewBorder();
    ~TyDbViewBorder() override;

    // The angle from the x axis to the border's direction about z; 0 within 1e-6 of a full turn.
    double rotationAngle() const;
    // The length of the border's direction.
    double scale() const;

    // The implementation object, which the module's own code reaches beyond the public interface.
    TyDbImpViewBorder* impViewBorder() const { return mpImp; }

    // Not built yet: the border itself (frame, viewport, position, filing, drawing, grips and
    // sub-entities) and its registration; until then no border is made or opened.

private:
    TyDbImpViewBorder* mpImp;
};
