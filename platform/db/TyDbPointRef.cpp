/*
 * Ties a point to an object snap: a snap type, two sub-entity paths, the point itself and a near
 * parameter. The setters check their argument before storing it, and on eInvalidInput the old
 * value stays. The constructor goes through the same setters, and equality compares all five
 * values.
 */
#include "db/TyDbPointRef.h"

#include "rx/TyRxClass.h"

#include <cmath>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbPointRef, TyRxObject);
TYRX_CONS_DEFINE_MEMBERS(TyDbOsnapPointRef, TyDbPointRef);

namespace {

// A class-named sub-entity keeps a run-time class, which no drawing holds.
bool isFileable(const TyDbFullSubentPath& path)
{
    // The null type is on the accepted list, so a path that names no sub-entity passes too.
    return path.subentId().typeClass() == nullptr && tydbIsSubentType(path.subentId().type());
}

}

bool tydbIsSubentType(int type)
{
    // Listed value by value, since the argument is a plain int. A type missing here is refused by
    // both path setters.
    switch (type) {
    case TyDb::kNullSubentType:
    case TyDb::kFaceSubentType:
    case TyDb::kEdgeSubentType:
    case TyDb::kVertexSubentType:
    case TyDb::kClassSubentType:
    case TyDb::kAxisSubentType:
        return true;
    default:
        return false;
    }
}

TyDbPointRef::~TyDbPointRef() = default;

TyDbOsnapPointRef::TyDbOsnapPointRef() = default;

// Refusals are not reported here, so a caller who must know calls the setters. The near parameter
// keeps its default.
TyDbOsnapPointRef::TyDbOsnapPointRef(OsnapType type, const TyDbFullSubentPath& idPath,
                                     const TyDbFullSubentPath& intIdPath, const TyGePoint3d& point)
{
    // What the setters refuse keeps its default, so that a reference always files.
    setOsnapType(type);
    setIdPath(idPath);
    setIntIdPath(intIdPath);
    setPoint(point);
}

TyDbOsnapPointRef::TyDbOsnapPointRef(const TyDbOsnapPointRef&) = default;

TyDbOsnapPointRef& TyDbOsnapPointRef::operator=(const TyDbOsnapPointRef&) = default;

TyDbOsnapPointRef::~TyDbOsnapPointRef() = default;

// The new object belongs to the caller.
TyDbPointRef* TyDbOsnapPointRef::copy() const
{
    return new TyDbOsnapPointRef(*this);
}

TyDbPointRef::OsnapType TyDbOsnapPointRef::osnapType() const
{
    return mType;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::setOsnapType(OsnapType type)
{
    // Relies on kOsnapNone being the lowest and kOsnapStart the highest snap type; one added
    // outside them would be refused.
    if (type < kOsnapNone || type > kOsnapStart)
        return Tyrn::eInvalidInput;
    mType = type;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::getIdPath(TyDbFullSubentPath& idPath) const
{
    idPath = mIdPath;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::getIntIdPath(TyDbFullSubentPath& intIdPath) const
{
    intIdPath = mIntIdPath;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::setIdPath(const TyDbFullSubentPath& idPath)
{
    if (!isFileable(idPath))
        return Tyrn::eInvalidInput;
    mIdPath = idPath;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::setIntIdPath(const TyDbFullSubentPath& intIdPath)
{
    if (!isFileable(intIdPath))
        return Tyrn::eInvalidInput;
    mIntIdPath = intIdPath;
    return Tyrn::eOk;
}

TyGePoint3d TyDbOsnapPointRef::point() const
{
    return mPoint;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::setPoint(const TyGePoint3d& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return Tyrn::eInvalidInput;
    mPoint = point;
    return Tyrn::eOk;
}

double TyDbOsnapPointRef::nearPointParam() const
{
    return mNearPointParam;
}

Tyrn::ErrorStatus TyDbOsnapPointRef::setNearPointParam(double param)
{
    // A NaN is unequal even to itself, so with one stored a reference would not equal its own
    // copy.
    if (!std::isfinite(param))
        return Tyrn::eInvalidInput;
    mNearPointParam = param;
    return Tyrn::eOk;
}

bool TyDbOsnapPointRef::operator==(const TyDbOsnapPointRef& other) const
{
    return mType == other.mType && mIdPath == other.mIdPath && mIntIdPath == other.mIntIdPath
        && mPoint == other.mPoint && mNearPointParam == other.mNearPointParam;
}
