#pragma once
// References to a point of the drawing that a dimension is attached to. An object-snap point
// reference names the point by the snap that found it on an entity: the snap mode, the path of
// that entity (from the outermost block reference down to it, with the sub-entity), for an
// intersection the path of the second entity, and the point and curve parameter found.
#include "TyHostExport.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "rx/TyRxObject.h"

// Whether the value is one of the sub-entity kinds (TyDb::SubentType).
TYHOST_EXPORT bool tydbIsSubentType(int type);

class TYHOST_EXPORT TyDbPointRef : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbPointRef);
    ~TyDbPointRef() override;

    // The snap modes a point can be found by.
    enum OsnapType : int16_t {
        kOsnapNone = 0,
        kOsnapEnd = 1,
        kOsnapMid = 2,
        kOsnapCen = 3,
        kOsnapNode = 4,
        kOsnapQuad = 5,
        kOsnapInt = 6,
        kOsnapIns = 7,
        kOsnapPerp = 8,
        kOsnapTan = 9,
        kOsnapNear = 10,
        kOsnapApint = 11,
        kOsnapPar = 12,
        kOsnapStart = 13,
    };

    // A copy of the same class, which the caller owns.
    virtual TyDbPointRef* copy() const = 0;

protected:
    TyDbPointRef() = default;
    TyDbPointRef(const TyDbPointRef&) = default;
    TyDbPointRef& operator=(const TyDbPointRef&) = default;
};

class TYHOST_EXPORT TyDbOsnapPointRef : public TyDbPointRef {
public:
    TYRX_DECLARE_MEMBERS(TyDbOsnapPointRef);
    // No snap, empty paths, the point at the origin.
    TyDbOsnapPointRef();
    // What the setters below refuse keeps its default.
    TyDbOsnapPointRef(OsnapType type, const TyDbFullSubentPath& idPath,
                      const TyDbFullSubentPath& intIdPath = TyDbFullSubentPath(),
                      const TyGePoint3d& point = TyGePoint3d::kOrigin);
    TyDbOsnapPointRef(const TyDbOsnapPointRef&);
    TyDbOsnapPointRef& operator=(const TyDbOsnapPointRef&);
    ~TyDbOsnapPointRef() override;

    TyDbPointRef* copy() const override;

    OsnapType osnapType() const;
    // eInvalidInput for a value outside the modes above.
    Tyrn::ErrorStatus setOsnapType(OsnapType type);
    // The path of the entity the point was found on, and, for an intersection, that of the
    // second entity.
    Tyrn::ErrorStatus getIdPath(TyDbFullSubentPath& idPath) const;
    Tyrn::ErrorStatus getIntIdPath(TyDbFullSubentPath& intIdPath) const;
    // eInvalidInput for a path whose sub-entity is named by a class, which a drawing cannot
    // hold, or is of no known kind; the path kept is then unchanged.
    Tyrn::ErrorStatus setIdPath(const TyDbFullSubentPath& idPath);
    Tyrn::ErrorStatus setIntIdPath(const TyDbFullSubentPath& intIdPath);
    TyGePoint3d point() const;
    // eInvalidInput for a point that is not finite; the point kept is then unchanged.
    Tyrn::ErrorStatus setPoint(const TyGePoint3d& point);
    // Where on the curve a nearest-point snap found the point; eInvalidInput as setPoint.
    double nearPointParam() const;
    Tyrn::ErrorStatus setNearPointParam(double param);

    bool operator==(const TyDbOsnapPointRef& other) const;

private:
    OsnapType mType = kOsnapNone;
    TyDbFullSubentPath mIdPath;
    TyDbFullSubentPath mIntIdPath;
    TyGePoint3d mPoint;
    double mNearPointParam = 0.0;
};
