#pragma once
// A point entity: one position. Its extents are the box of that single point.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGePoint3d.h"

class TYHOST_EXPORT TyDbPoint : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbPoint);
    // At the origin.
    TyDbPoint();
    explicit TyDbPoint(const TyGePoint3d& position);
    ~TyDbPoint() override;

    TyGePoint3d position() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setPosition(const TyGePoint3d& position);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // The position moved by the matrix (any matrix).
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;

private:
    Imp* mpImp;
};
