#pragma once
// The viewport table: the tiled viewports of model space, of which the record "*Active" is the
// one the user looks through, with its view target, direction and twist, and the height, width
// and centre of the part of the view it shows.
#include "TyHostExport.h"
#include "db/TyDbSymbolTable.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

inline constexpr const char16_t* kTyDbActiveViewportName = u"*Active";

class TYHOST_EXPORT TyDbViewportTable : public TyDbSymbolTable {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewportTable);
    TyDbViewportTable();
    ~TyDbViewportTable() override;

protected:
    TyRxClass* recordClass() const override;
};

class TYHOST_EXPORT TyDbViewportTableRecord : public TyDbSymbolTableRecord {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewportTableRecord);
    // Looking at the origin along (0, 0, 1), untwisted, showing 1 by 1 about the origin.
    TyDbViewportTableRecord();
    ~TyDbViewportTableRecord() override;

    TyGePoint3d target() const;
    void setTarget(const TyGePoint3d& target);
    // From the target towards the eye; not necessarily of unit length.
    TyGeVector3d viewDirection() const;
    void setViewDirection(const TyGeVector3d& direction);
    // The angle, in radians, by which the view is turned about its direction.
    double viewTwist() const;
    void setViewTwist(double angle);
    // The size of the part of the view shown, in drawing units, and its centre in the view's
    // own coordinates.
    double height() const;
    void setHeight(double height);
    double width() const;
    void setWidth(double width);
    TyGePoint2d centerPoint() const;
    void setCenterPoint(const TyGePoint2d& center);

    // The record's fields after the symbol record's: target, direction, twist, then height,
    // width and centre. A record filed before it had a size ends after the twist and reads
    // with the size and centre it starts with. A record that fails to read leaves the record
    // as it was.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyGePoint3d mTarget;
    TyGeVector3d mViewDirection = TyGeVector3d(0, 0, 1);
    double mViewTwist = 0.0;
    double mHeight = 1.0;
    double mWidth = 1.0;
    TyGePoint2d mCenter;
};
