#pragma once
// The border entity of a drawing view on its layout: the frame users select, move, rotate and
// scale to edit the view; it carries the view's scale, rotation and annotation scale.
#include "TyHvExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGePoint3d.h"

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
    // The corners of the frame: vertex 0 and vertex 2 of its outline. eNotApplicable, and the
    // corners left as they are, when the outline does not have four vertices.
    Tyrn::ErrorStatus getSize(TyGePoint3d& corner1, TyGePoint3d& corner2) const;

    // Not built yet: the border itself (frame, viewport, position, filing, drawing, grips and
    // sub-entities); until then a border holds only the host entity's data.

private:
    // The module's own code reaches the implementation through TyDbImpViewBorder::of.
    friend class TyDbImpViewBorder;

    TyDbImpViewBorder* mpImp;
};
