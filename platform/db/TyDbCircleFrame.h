#pragma once
// The centre, unit normal and radius that a circle and an arc share: how they are made from
// loose input, checked as read, carried by a similarity and filed ahead of the arc's angles.
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObject.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

struct TyDbCircleFrame {
    TyGePoint3d mCenter;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    double mRadius = 1.0;

    // A zero normal falls back to the z axis and a radius that is not above 0 to 1, so that a
    // constructed curve is always valid.
    static TyDbCircleFrame made(const TyGePoint3d& center, const TyGeVector3d& normal, double radius);
    // Whether the normal is finite and not zero and the radius finite and above 0.
    bool isValid() const;
    // The normal of read data kept unit length.
    void unitizeNormal();
    // The setters of the owning entity: a refused value is answered with eInvalidInput before
    // the owner is opened for write.
    Tyrn::ErrorStatus setNormal(TyDbObject& owner, const TyGeVector3d& normal);
    Tyrn::ErrorStatus setRadius(TyDbObject& owner, double radius);
    // The matrix must be a similarity of `factor`; the new normal keeps the turning sense of the
    // frame, also through a mirror.
    void transformBy(const TyGeMatrix3d& transform, double factor);

    // Binary: centre, normal, radius; the reads leave their status in the filer.
    void dwgOut(TyDbDwgFiler* pFiler) const;
    void dwgIn(TyDbDwgFiler* pFiler);
    // Text: centre, radius, normal, each in its own group.
    void dxfOut(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfIn(TyDbDxfFiler* pFiler);
};
