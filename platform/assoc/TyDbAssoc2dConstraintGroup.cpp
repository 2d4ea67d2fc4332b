// The 2D constraint group: what it records, its dependencies on the constrained entities and
// its filing. Nothing is solved.
#include "assoc/TyDbAssoc2dConstraintGroup.h"

#include "TyDbAssocFiling.h"
#include "assoc/TyDbAssocDependency.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <memory>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssoc2dConstraintGroup, TyDbAssocAction, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYDBASSOC2DCONSTRAINTGROUP", u"TyAssoc")

namespace {

// The version record of the text form is written and read under this name, so dxfOutFields and
// dxfInFields have to pass the same one.
constexpr char16_t kSubclass[] = u"TyDbAssoc2dConstraintGroup";

using ConstraintList = std::vector<std::unique_ptr<TyGeomConstraint>>;

}

// The constraints are owned here; getConstraints hands out bare pointers into this list. The add
// methods take a constraint only if its paths are already in geometry, so geometry has to be
// filled first. Both readers fill a second Imp and swap its members in, so a new member needs a
// swap in each of them as well as its place in the filing.
struct TyDbAssoc2dConstraintGroup::Imp {
    TyGePlane workPlane;
    TyArray<TyDbFullSubentPath> geometry;
    ConstraintList constraints;
};

TyDbAssoc2dConstraintGroup::TyDbAssoc2dConstraintGroup() : mpImp(new Imp) {}

TyDbAssoc2dConstraintGroup::TyDbAssoc2dConstraintGroup(const TyGePlane& workPlane) : mpImp(new Imp)
{
    mpImp->workPlane = workPlane;
}

// The constraints go with the Imp, so pointers got from getConstraints end here too.
TyDbAssoc2dConstraintGroup::~TyDbAssoc2dConstraintGroup()
{
    delete mpImp;
}

TyGePlane TyDbAssoc2dConstraintGroup::getWorkPlane() const
{
    assertReadEnabled();
    return mpImp->workPlane;
}

Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::setWorkPlane(const TyGePlane& workPlane)
{
    // The plane is checked before the object is marked as written, so a refused plane leaves the
    // group untouched.
    if (!workPlane.isValid())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->workPlane = workPlane;
    return Tyrn::eOk;
}

// ----- Geometry and constraints

namespace {

// Asks for read and write dependencies alike, so one that carries either flag counts. A dependency
// that does not open is passed over, and the entity then looks as if nothing were attached to it.
bool holdsDependencyOn(const TyDbAssoc2dConstraintGroup& group, const TyDbObjectId& entityId)
{
    for (const TyDbObjectId& dependencyId : group.getDependencies(true, true)) {
        TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
        if (pDependency.openStatus() == Tyrn::eOk && pDependency->dependentOnObject() == entityId)
            return true;
    }
    return false;
}

}

// Records the path and sees to it that the group has a dependency on the path's entity. Two edges
// of one line work give two paths but one dependency when they share the entity: the second call
// finds the first one's dependency and goes straight to the append.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::addConstrainedGeometry(const TyDbFullSubentPath& path)
{
    // A path has to name both an entity and a part of it; one with a null sub-entity type is
    // refused.
    if (path.objectIds().isEmpty() || path.subentId().type() == TyDb::kNullSubentType)
        return Tyrn::eInvalidInput;
    if (mpImp->geometry.contains(path))
        return Tyrn::eAlreadyInGroup;
    if (!database())
        return Tyrn::eNotInDatabase;
    // Only the last id of the path gets a dependency; ids before it are kept in the path alone.
    const TyDbObjectId entityId = path.objectIds().last();
    if (!holdsDependencyOn(*this, entityId)) {
        auto pDependency = std::make_unique<TyDbAssocDependency>();
        // getDependencies returns only dependencies with a flag that was asked for. With neither
        // flag set, holdsDependencyOn would not find this one, and each further path on the same
        // entity would bring another dependency.
        pDependency->setIsReadDependency(true);
        pDependency->setIsWriteDependency(true);
        TyDbObjectId dependencyId;
        if (const Tyrn::ErrorStatus es = database()->addTyDbObject(dependencyId, pDependency.get()); es != Tyrn::eOk)
            return es;
        // Once the database has accepted the object the unique_ptr must give it up, or it would be
        // deleted twice. It is closed here because it is opened again by id below.
        pDependency.release()->close();
        if (const Tyrn::ErrorStatus es = addDependency(dependencyId); es != Tyrn::eOk)
            return es;
        TyDbObjectPointer<TyDbAssocDependency> pAttached(dependencyId, TyDb::kForWrite);
        if (const Tyrn::ErrorStatus es = pAttached->attachToObject(entityId); es != Tyrn::eOk) {
            // Closed first, so that it is no longer open for write when removeDependency is told
            // to erase it. The group then has neither the dependency nor the path.
            pAttached.close();
            removeDependency(dependencyId, true);
            return es;
        }
    }
    // The path is appended last, so a path is listed only when the steps for its dependency have
    // succeeded.
    assertWriteEnabled();
    mpImp->geometry.append(path);
    return Tyrn::eOk;
}

TyArray<TyDbFullSubentPath> TyDbAssoc2dConstraintGroup::constrainedGeometry() const
{
    assertReadEnabled();
    return mpImp->geometry;
}

namespace {

// Hands the pair over in the order a, b; whether a constraint recorded as b, a matches as well is
// decided by isSameAs.
bool isPerpendicularPair(const TyGeomConstraint& constraint, const TyDbFullSubentPath& a, const TyDbFullSubentPath& b)
{
    TyArray<TyDbFullSubentPath> pair;
    pair.append(a);
    pair.append(b);
    return constraint.isSameAs(TyGeomConstraint::kPerpendicular, pair);
}

// Two sub-entities perpendicular to one and the same third one are parallel already.
bool parallelHoldsAlready(const ConstraintList& constraints, const TyArray<TyDbFullSubentPath>& geometry,
                          const TyArray<TyDbFullSubentPath>& allGeometry)
{
    // The flags start afresh for each third path, since both perpendiculars must meet the same
    // one. With A and B each perpendicular to C, the round for C sets both flags and A parallel to
    // B is found to hold. With A perpendicular to C and B perpendicular to D, no round sets both.
    // Chains are not followed: A parallel to B and B parallel to C says nothing here about A and
    // C.
    for (const TyDbFullSubentPath& third : allGeometry) {
        bool first = false;
        bool second = false;
        for (const std::unique_ptr<TyGeomConstraint>& pConstraint : constraints) {
            first = first || isPerpendicularPair(*pConstraint, geometry[0], third);
            second = second || isPerpendicularPair(*pConstraint, geometry[1], third);
        }
        if (first && second)
            return true;
    }
    return false;
}

// An empty list passes, so callers check the number of paths themselves.
bool allInGroup(const TyArray<TyDbFullSubentPath>& geometry, const TyArray<TyDbFullSubentPath>& allGeometry)
{
    for (const TyDbFullSubentPath& path : geometry) {
        if (!allGeometry.contains(path))
            return false;
    }
    return true;
}

}

// Runs every check before assertWriteEnabled, so a refused constraint leaves the group unmarked
// and unchanged. The order of the checks decides the answer: a parallel constraint that is itself
// recorded gives eAlreadyInGroup, and one that only follows from two perpendiculars gives
// eConstraintAlreadyHolds.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::addGeometricalConstraint(TyGeomConstraint::GeomConstraintType type,
                                                                       const TyArray<TyDbFullSubentPath>& geometry,
                                                                       const TyGeMatrix3d& coordSystem)
{
    // A horizontal constraint takes one path and the other kinds accepted here take two. kDistance
    // is refused whatever its paths; a constraint with a value comes in through
    // addExplicitConstraint.
    const int wanted = type == TyGeomConstraint::kHorizontal ? 1 : 2;
    if (type == TyGeomConstraint::kDistance || geometry.length() != wanted ||
        !allInGroup(geometry, mpImp->geometry))
        return Tyrn::eInvalidInput;
    // The coordinate system plays no part in the comparison: the same kind on the same paths is a
    // duplicate even when coordSystem differs.
    for (const std::unique_ptr<TyGeomConstraint>& pConstraint : mpImp->constraints) {
        if (pConstraint->isSameAs(type, geometry))
            return Tyrn::eAlreadyInGroup;
    }
    // Reads geometry[0] and geometry[1], which the length check above guarantees for this kind.
    if (type == TyGeomConstraint::kParallel && parallelHoldsAlready(mpImp->constraints, geometry, mpImp->geometry))
        return Tyrn::eConstraintAlreadyHolds;
    assertWriteEnabled();
    mpImp->constraints.push_back(std::make_unique<TyGeomConstraint>(type, geometry, coordSystem));
    return Tyrn::eOk;
}

// Takes any number of paths from one up. There is no search for duplicates, so a second call with
// the same paths adds a second constraint with its own value.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::addExplicitConstraint(const TyArray<TyDbFullSubentPath>& geometry,
                                                                    double value)
{
    if (geometry.isEmpty() || !allInGroup(geometry, mpImp->geometry))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->constraints.push_back(std::make_unique<TyExplicitConstraint>(geometry, value));
    return Tyrn::eOk;
}

// Appends to what the caller's array already holds. The pointers stay the group's: they must not
// be deleted, and they end with deleteConstraint, with a successful read into this group or with
// the group itself.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::getConstraints(TyArray<TyGeomConstraint*>& constraints) const
{
    assertReadEnabled();
    for (const std::unique_ptr<TyGeomConstraint>& pConstraint : mpImp->constraints)
        constraints.append(pConstraint.get());
    return Tyrn::eOk;
}

// Finds the constraint by address, not by content, so the pointer has to come from getConstraints;
// an equal copy or a null pointer gives eNotInList. The constraint is destroyed, while its paths
// and their dependencies stay in the group.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::deleteConstraint(TyGeomConstraint* pConstraint)
{
    for (auto it = mpImp->constraints.begin(); it != mpImp->constraints.end(); ++it) {
        if (it->get() != pConstraint)
            continue;
        assertWriteEnabled();
        mpImp->constraints.erase(it);
        return Tyrn::eOk;
    }
    return Tyrn::eNotInList;
}

// ----- Binary filing: the work plane's coordinate system, the geometry paths, the constraints.

namespace {

// The ids are soft pointers because a path refers to its entities without owning them. dwgInPath
// has to read the same order and widths: ids, 32-bit type, 64-bit index.
void dwgOutPath(TyDbDwgFiler* pFiler, const TyDbFullSubentPath& path)
{
    tyassocDwgOutIds(pFiler, TyAssocIdKind::kSoftPointer, path.objectIds());
    pFiler->writeInt32(int32_t(path.subentId().type()));
    pFiler->writeInt64(path.subentId().index());
}

Tyrn::ErrorStatus dwgInPath(TyDbDwgFiler* pFiler, TyDbFullSubentPath& path)
{
    TyDbObjectIdArray ids;
    if (const Tyrn::ErrorStatus es = tyassocDwgInIds(pFiler, TyAssocIdKind::kSoftPointer, ids); es != Tyrn::eOk)
        return es;
    int32_t type = 0;
    int64_t index = 0;
    pFiler->readInt32(&type);
    pFiler->readInt64(&index);
    // The path is set whatever the two reads above gave, so the caller has to look at the returned
    // status before using it.
    path = TyDbFullSubentPath(ids, TyDbSubentId(TyDb::SubentType(type), index));
    return pFiler->filerStatus();
}

void dwgOutPaths(TyDbDwgFiler* pFiler, const TyArray<TyDbFullSubentPath>& paths)
{
    pFiler->writeInt32(paths.length());
    for (const TyDbFullSubentPath& path : paths)
        dwgOutPath(pFiler, path);
}

// Adds to paths as it goes, so a failure can leave some of them in the list. The callers pass a
// local list and drop it in that case.
Tyrn::ErrorStatus dwgInPaths(TyDbDwgFiler* pFiler, TyArray<TyDbFullSubentPath>& paths)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 1, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyDbFullSubentPath path;
        if (const Tyrn::ErrorStatus es = dwgInPath(pFiler, path); es != Tyrn::eOk)
            return es;
        paths.append(path);
    }
    return Tyrn::eOk;
}

// Both kinds of constraint are filed with the same fields in the same order, so the reader needs
// no branch while reading. A horizontal constraint, for instance, files false, its kind, the value
// 0.0, its origin and three axes, then a list of one path.
void dwgOutConstraint(TyDbDwgFiler* pFiler, const TyGeomConstraint& constraint)
{
    const TyExplicitConstraint* pExplicit = TyExplicitConstraint::cast(&constraint);
    pFiler->writeBool(pExplicit != nullptr);
    pFiler->writeInt16(int16_t(constraint.constraintType()));
    pFiler->writeDouble(pExplicit ? pExplicit->value() : 0.0);
    TyGePoint3d origin;
    TyGeVector3d x, y, z;
    constraint.coordSystem().getCoordSystem(origin, x, y, z);
    pFiler->writePoint3d(origin);
    pFiler->writeVector3d(x);
    pFiler->writeVector3d(y);
    pFiler->writeVector3d(z);
    dwgOutPaths(pFiler, constraint.geometry());
}

Tyrn::ErrorStatus dwgInConstraint(TyDbDwgFiler* pFiler, std::unique_ptr<TyGeomConstraint>& pConstraint)
{
    bool isExplicit = false;
    int16_t type = 0;
    double value = 0.0;
    TyGePoint3d origin;
    TyGeVector3d x, y, z;
    pFiler->readBool(&isExplicit);
    pFiler->readInt16(&type);
    pFiler->readDouble(&value);
    pFiler->readPoint3d(&origin);
    pFiler->readVector3d(&x);
    pFiler->readVector3d(&y);
    pFiler->readVector3d(&z);
    // One check stands for the seven reads above, before any of their values is used.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    TyArray<TyDbFullSubentPath> geometry;
    if (const Tyrn::ErrorStatus es = dwgInPaths(pFiler, geometry); es != Tyrn::eOk)
        return es;
    // An explicit constraint is rebuilt from its paths and value alone. Its kind and axes were
    // read only to bring the filer to the paths.
    if (isExplicit) {
        pConstraint = std::make_unique<TyExplicitConstraint>(geometry, value);
        return Tyrn::eOk;
    }
    TyGeMatrix3d coordSystem;
    coordSystem.setCoordSystem(origin, x, y, z);
    pConstraint = std::make_unique<TyGeomConstraint>(TyGeomConstraint::GeomConstraintType(type), geometry, coordSystem);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The action's part goes first, because dwgInFields reads it before the version and the
    // group's own data.
    if (const Tyrn::ErrorStatus es = TyDbAssocAction::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDwgOutVersion(pFiler);
    TyGePoint3d origin;
    TyGeVector3d u, v;
    // Only the origin and the two axes in the plane are filed; the reader sets the plane from
    // these three.
    mpImp->workPlane.getCoordSystem(origin, u, v);
    pFiler->writePoint3d(origin);
    pFiler->writeVector3d(u);
    pFiler->writeVector3d(v);
    dwgOutPaths(pFiler, mpImp->geometry);
    pFiler->writeInt32(int32_t(mpImp->constraints.size()));
    for (const std::unique_ptr<TyGeomConstraint>& pConstraint : mpImp->constraints)
        dwgOutConstraint(pFiler, *pConstraint);
    return pFiler->filerStatus();
}

// Reads everything into locals and touches the members only after the last possible error return,
// so a record that breaks off halfway leaves the group as it was.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInActionPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyGePoint3d origin;
    TyGeVector3d u, v;
    pFiler->readPoint3d(&origin);
    pFiler->readVector3d(&u);
    pFiler->readVector3d(&v);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // After the swaps at the end this holds the former constraints and destroys them on return.
    Imp filed;
    filed.workPlane.set(origin, u, v);
    if (const Tyrn::ErrorStatus es = dwgInPaths(pFiler, filed.geometry); es != Tyrn::eOk)
        return es;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 1, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TyGeomConstraint> pConstraint;
        if (const Tyrn::ErrorStatus es = dwgInConstraint(pFiler, pConstraint); es != Tyrn::eOk)
            return es;
        filed.constraints.push_back(std::move(pConstraint));
    }
    // No step from here on returns an error, so the action's part and the group's part change
    // together.
    storeActionPart(part);
    std::swap(mpImp->workPlane, filed.workPlane);
    std::swap(mpImp->geometry, filed.geometry);
    std::swap(mpImp->constraints, filed.constraints);
    return Tyrn::eOk;
}

// ----- Text filing: the work plane (10, 11, 12), the count of geometry paths (90) and of
// constraints (91); each path is its entity ids (330 after a 90 count), type (70) and index
// (160); each constraint its explicit flag (290), kind (71), value (40) and paths.

namespace {

// Group 90 serves twice: first for the number of paths, then for the number of ids in each. One
// path on a single entity comes out as 90 (1), 90 (1), 330, 70, 160, so a reader can tell the two
// counts apart only by their order.
void dxfOutPaths(TyDbDxfFiler* pFiler, const TyArray<TyDbFullSubentPath>& paths)
{
    pFiler->writeInt32(90, paths.length());
    for (const TyDbFullSubentPath& path : paths) {
        tyassocDxfOutIds(pFiler, 330, path.objectIds());
        pFiler->writeInt16(70, int16_t(path.subentId().type()));
        pFiler->writeInt64(160, path.subentId().index());
    }
}

// Demands that the next item has the given group code. An item with another code is pushed back,
// so the caller gets eBadDxfSequence with that item still waiting to be read.
Tyrn::ErrorStatus dxfInGroup(TyDbDxfFiler* pFiler, int groupCode, resbuf& item)
{
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype == groupCode)
        return Tyrn::eOk;
    pFiler->pushBackItem();
    return Tyrn::eBadDxfSequence;
}

Tyrn::ErrorStatus dxfInPaths(TyDbDxfFiler* pFiler, TyArray<TyDbFullSubentPath>& paths)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, 90, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectIdArray ids;
        if (const Tyrn::ErrorStatus es = tyassocDxfInIds(pFiler, 330, ids); es != Tyrn::eOk)
            return es;
        resbuf type{};
        resbuf index{};
        if (const Tyrn::ErrorStatus es = dxfInGroup(pFiler, 70, type); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = dxfInGroup(pFiler, 160, index); es != Tyrn::eOk)
            return es;
        paths.append(TyDbFullSubentPath(ids, TyDbSubentId(TyDb::SubentType(type.resval.rint), index.resval.mnInt64)));
    }
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocAction::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    TyGePoint3d origin;
    TyGeVector3d u, v;
    mpImp->workPlane.getCoordSystem(origin, u, v);
    pFiler->writePoint3d(10, origin);
    pFiler->writeVector3d(11, u);
    pFiler->writeVector3d(12, v);
    dxfOutPaths(pFiler, mpImp->geometry);
    pFiler->writeInt32(91, int32_t(mpImp->constraints.size()));
    // Each constraint has the groups 290, 71, 40 and then its paths, whether it is explicit or
    // not, because dxfInFields insists on that sequence. The 40 group of a constraint without a
    // value is 0.0.
    for (const std::unique_ptr<TyGeomConstraint>& pConstraint : mpImp->constraints) {
        const TyExplicitConstraint* pExplicit = TyExplicitConstraint::cast(pConstraint.get());
        pFiler->writeBool(290, pExplicit != nullptr);
        pFiler->writeInt16(71, int16_t(pConstraint->constraintType()));
        pFiler->writeDouble(40, pExplicit ? pExplicit->value() : 0.0);
        dxfOutPaths(pFiler, pConstraint->geometry());
    }
    return pFiler->filerStatus();
}

// The coordinate system of a horizontal constraint is not in the text form: it reads back as
// the work plane's.
Tyrn::ErrorStatus TyDbAssoc2dConstraintGroup::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInActionPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    resbuf axes[3] = {};
    // The three groups must come in the order 10, 11, 12, which puts the origin in axes[0] and the
    // two plane axes in axes[1] and axes[2].
    for (int i = 0; i < 3; ++i) {
        if (const Tyrn::ErrorStatus es = dxfInGroup(pFiler, 10 + i, axes[i]); es != Tyrn::eOk)
            return es;
    }
    const auto point = [](const resbuf& item) {
        return TyGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    };
    Imp filed;
    // The axes come back from the resbuf as points. Subtracting the origin turns them into vectors
    // with the same numbers: the point (0, 1, 0) gives the vector (0, 1, 0).
    filed.workPlane.set(point(axes[0]), point(axes[1]) - TyGePoint3d::kOrigin, point(axes[2]) - TyGePoint3d::kOrigin);
    if (const Tyrn::ErrorStatus es = dxfInPaths(pFiler, filed.geometry); es != Tyrn::eOk)
        return es;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, 91, count); es != Tyrn::eOk)
        return es;
    TyGeMatrix3d coordSystem;
    TyGePoint3d origin;
    TyGeVector3d u, v;
    filed.workPlane.getCoordSystem(origin, u, v);
    // The third axis is computed from the other two: u (1, 0, 0) and v (0, 1, 0) give (0, 0, 1).
    // The one matrix serves all constraints below that are not explicit.
    coordSystem.setCoordSystem(origin, u, v, u.crossProduct(v));
    for (int32_t i = 0; i < count; ++i) {
        bool isExplicit = false;
        resbuf type{};
        resbuf value{};
        if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, 290, isExplicit); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = dxfInGroup(pFiler, 71, type); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = dxfInGroup(pFiler, 40, value); es != Tyrn::eOk)
            return es;
        TyArray<TyDbFullSubentPath> geometry;
        if (const Tyrn::ErrorStatus es = dxfInPaths(pFiler, geometry); es != Tyrn::eOk)
            return es;
        // The kind from group 71 is used only in the other branch; for an explicit constraint it
        // is read to keep the sequence.
        if (isExplicit)
            filed.constraints.push_back(std::make_unique<TyExplicitConstraint>(geometry, value.resval.rreal));
        else
            filed.constraints.push_back(std::make_unique<TyGeomConstraint>(
                TyGeomConstraint::GeomConstraintType(type.resval.rint), geometry, coordSystem));
    }
    // Stored only now, after the last error return, as in dwgInFields.
    storeActionPart(part);
    std::swap(mpImp->workPlane, filed.workPlane);
    std::swap(mpImp->geometry, filed.geometry);
    std::swap(mpImp->constraints, filed.constraints);
    return Tyrn::eOk;
}
