#pragma once
// A block reference: an entity that shows a block's entities at a place, scaled, rotated about
// its normal and set in the plane of that normal, through its block transform.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbBlockReference : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbBlockReference);
    // At the origin, scale 1, rotation 0, normal the z axis, no block.
    TyDbBlockReference();
    TyDbBlockReference(const TyGePoint3d& position, TyDbObjectId blockTableRecordId);
    ~TyDbBlockReference() override;

    // The block shown (a hard pointer).
    TyDbObjectId blockTableRecord() const;
    // eNullObjectId; eInvalidInput for an id that is not a block table record. Needs
    // write-enabled.
    virtual Tyrn::ErrorStatus setBlockTableRecord(TyDbObjectId blockTableRecordId);
    // Where the block's origin lands, in the coordinates of the block holding the reference. A
    // derived class may report another point it stands for; the block transform always uses
    // the insertion point.
    virtual TyGePoint3d position() const;
    virtual Tyrn::ErrorStatus setPosition(const TyGePoint3d& position);
    TyGeScale3d scaleFactors() const;
    // eInvalidInput for a zero factor.
    virtual Tyrn::ErrorStatus setScaleFactors(const TyGeScale3d& scale);
    // Radians about the normal, counterclockwise.
    double rotation() const;
    virtual Tyrn::ErrorStatus setRotation(double angle);
    // A unit vector; eInvalidInput for the zero vector and for one that cannot be made unit
    // (of infinite or undefined length); another length is made unit.
    TyGeVector3d normal() const;
    virtual Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);

    // Block coordinates to the coordinates of the block holding the reference:
    //   translation(position) x plane(normal) x rotation(angle about z) x scaling(factors)
    //   x translation(-block origin),
    // the right-hand factor applied first. plane(normal) has the x axis the unit part of the
    // normal's perpendicular vector (TyGeVector3d::perpVector), the y axis normal x x, and the z
    // axis the normal; for the z axis it is the identity. The block origin is the origin point
    // when the block cannot be reached.
    TyGeMatrix3d blockTransform() const;
    // Takes position, normal, rotation and scale from a matrix of that form. eInvalidInput for
    // one that is not (a projection, a shear, a zero axis); the reference is then unchanged.
    // Needs write-enabled.
    virtual Tyrn::ErrorStatus setBlockTransform(const TyGeMatrix3d& transform);

    // Explodes the reference into the block that owns it: a copy of every entity of the shown
    // block, transformed by the block transform, is appended to the owner (opened for write
    // here), in block order; their ids are appended to `pNewIds` when given. The reference itself
    // stays. eNotInDatabase for a reference no block owns, the status of opening the owner or
    // the shown block, eNotApplicable for an entity that makes no copy, the status of a copy that
    // cannot be transformed (nothing is appended then), the status of an append that fails.
    Tyrn::ErrorStatus explodeToOwnerSpace(TyDbObjectIdArray* pNewIds = nullptr) const;

    // The entity's properties, then the block and the placement.
    Tyrn::ErrorStatus copyFrom(const TyRxObject* pOther) override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // Both draw the entities of the block through the context's geometry (the world drawing
    // answers true): a reference that leaves its drawing to each viewport shows the block
    // there.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;
    void subViewportDraw(TyGiViewportDraw* pViewportDraw) override;

    // The box of the block's entities that have one, each carried by the block transform;
    // eInvalidExtents when none has. A block met again inside itself adds nothing.
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;

    // The transform applied before the block transform: setBlockTransform of the product, so a
    // matrix that makes the result unrepresentable (a shear, a non-uniform scaling across the
    // rotation) answers eInvalidInput and changes nothing.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;

    // The entity's host part and the reference's block and placement of a record, read into
    // `part` without storing any of it, and stored at the end of a whole read (as TyDbEntity's),
    // so that a derived class stores them together with its own fields.
    Tyrn::ErrorStatus dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
    void storeHostPart(TyDbFiledHostPart& part) noexcept;

private:
    Imp* mpImp;
};
