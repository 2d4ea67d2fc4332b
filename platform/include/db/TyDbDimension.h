#pragma once
// Dimensions: entities that measure a distance of the drawing and show it as text between
// extension lines. TyDbDimension holds what every kind shares: the text position, the block
// that shows it (null when the dimension draws itself), the user's text (empty: the
// measurement is shown), the dimension style, the linear factor that multiplies every measured
// length and the overall scale of its sizes (text height, arrows). The rotated dimension
// measures along a direction of its own, the aligned one along the line of its two points.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbDimension : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbDimension);
    ~TyDbDimension() override;

    // The fields every dimension files after the entity's, read whole before any is stored.
    struct Fields {
        TyGePoint3d textPosition;
        TyDbObjectId dimBlockId;
        TyString dimensionText;
        TyDbObjectId dimensionStyle;
        double dimlfac = 1.0;
        double dimscale = 1.0;
        bool isValid() const;
    };

    TyGePoint3d textPosition() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setTextPosition(const TyGePoint3d& position);
    TyDbObjectId dimBlockId() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setDimBlockId(const TyDbObjectId& blockId);
    // The text shown in place of the measurement; empty shows the measurement.
    TyString dimensionText() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setDimensionText(const TyString& text);
    TyDbObjectId dimensionStyle() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setDimensionStyle(const TyDbObjectId& styleId);
    // The linear factor: every measured length is multiplied by it (1.0 at start).
    double dimlfac() const;
    // Needs write-enabled; eInvalidInput for 0 or a value that is not finite.
    Tyrn::ErrorStatus setDimlfac(double factor);
    // The overall scale of the dimension's sizes (1.0 at start).
    double dimscale() const;
    // Needs write-enabled; eInvalidInput for a value that is not finite and above 0.
    Tyrn::ErrorStatus setDimscale(double scale);

    // The length its points span, times the linear factor.
    double measurement() const;
    // The user's text, or the measurement with up to four decimals.
    TyString shownText() const;

    // The entity's fields, then the class version and the dimension's fields (text position
    // group 11, block 340, text 1, style 341, linear factor 144, overall scale 40 in text).
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

protected:
    TyDbDimension();
    // The length its points span along what the kind measures, in drawing units.
    virtual double measuredLength() const = 0;
    // Readers of the kinds: the host part and the dimension's fields into the arguments; a
    // kind stores both with storeDimensionPart once its own fields were read too.
    Tyrn::ErrorStatus dwgInDimensionPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& hostPart, Fields& fields);
    Tyrn::ErrorStatus dxfInDimensionPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& hostPart, Fields& fields);
    void storeDimensionPart(TyDbFiledHostPart& hostPart, const Fields& fields);
    // The text position moved by the matrix.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

private:
    Fields* mpFields;
};

// Measures the distance of its two extension-line points along its rotation (radians from the
// X axis in the XY plane); the dimension line runs through the dimension-line point.
class TYHOST_EXPORT TyDbRotatedDimension : public TyDbDimension {
public:
    TYRX_DECLARE_MEMBERS(TyDbRotatedDimension);
    // All points at the origin, rotation 0.
    TyDbRotatedDimension();
    TyDbRotatedDimension(double rotation, const TyGePoint3d& xLine1Point, const TyGePoint3d& xLine2Point,
                         const TyGePoint3d& dimLinePoint);
    ~TyDbRotatedDimension() override;

    TyGePoint3d xLine1Point() const;
    Tyrn::ErrorStatus setXLine1Point(const TyGePoint3d& point);
    TyGePoint3d xLine2Point() const;
    Tyrn::ErrorStatus setXLine2Point(const TyGePoint3d& point);
    TyGePoint3d dimLinePoint() const;
    Tyrn::ErrorStatus setDimLinePoint(const TyGePoint3d& point);
    double rotation() const;
    Tyrn::ErrorStatus setRotation(double rotation);

    // The dimension's fields, then the class version, the three points (groups 13, 14, 10 in
    // text) and the rotation (group 50). A record that fails to read leaves the entity as it was.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

    struct Imp;

protected:
    double measuredLength() const override;
    // Its points moved by the matrix, its rotation turned with the direction it measures along.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    // Both extension lines, the dimension line between them and the shown text.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;

private:
    Imp* mpImp;
};
