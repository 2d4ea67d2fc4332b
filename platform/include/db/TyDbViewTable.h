#pragma once
// The view table: the drawing's named views, each a camera kept by name (target, direction from
// the target towards the eye, centre of the view plane, field, twist, lens, clipping, projection)
// and the visual style it is shaded with.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbSymbolTable.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbViewTable : public TyDbSymbolTable {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewTable);
    TyDbViewTable();
    ~TyDbViewTable() override;

protected:
    TyRxClass* recordClass() const override;
};

class TYHOST_EXPORT TyDbViewTableRecord : public TyDbSymbolTableRecord {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewTableRecord);
    // Looking at the origin along (0, 0, 1), a parallel 1 x 1 field, lens 50, unclipped, no style.
    TyDbViewTableRecord();
    ~TyDbViewTableRecord() override;

    TyGePoint3d target() const;
    void setTarget(const TyGePoint3d& target);
    // From the target towards the eye; its length is the distance of the eye.
    TyGeVector3d viewDirection() const;
    void setViewDirection(const TyGeVector3d& direction);
    // The point of the view plane shown at the middle of the view.
    TyGePoint2d centerPoint() const;
    void setCenterPoint(const TyGePoint2d& center);
    double width() const;
    void setWidth(double width);
    double height() const;
    void setHeight(double height);
    // The angle, in radians, by which the view is turned about its direction.
    double viewTwist() const;
    void setViewTwist(double angle);
    double lensLength() const;
    void setLensLength(double length);
    double frontClipDistance() const;
    void setFrontClipDistance(double distance);
    double backClipDistance() const;
    void setBackClipDistance(double distance);
    bool frontClipEnabled() const;
    void setFrontClipEnabled(bool on);
    bool backClipEnabled() const;
    void setBackClipEnabled(bool on);
    bool perspectiveEnabled() const;
    void setPerspectiveEnabled(bool on);
    TyDbObjectId visualStyle() const;
    void setVisualStyle(const TyDbObjectId& visualStyleId);

    // The record's fields after the symbol record's, in the order of the accessors above. A
    // record that fails to read leaves the record as it was.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    struct Fields {
        TyGePoint3d target;
        TyGeVector3d viewDirection = TyGeVector3d(0, 0, 1);
        TyGePoint2d center;
        double width = 1.0;
        double height = 1.0;
        double twist = 0.0;
        double lensLength = 50.0;
        double frontClip = 0.0;
        double backClip = 0.0;
        bool frontClipOn = false;
        bool backClipOn = false;
        bool perspective = false;
        TyDbObjectId visualStyle;
    };
    Fields mFields;
};
