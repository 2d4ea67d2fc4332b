/*
 * Holds the id of one dimension and a fixed array of osnap point references, files them in binary
 * and group-code form, and finds the associations that belong to an object. A mask with one bit
 * per slot goes ahead of the references and tells the reader which slots follow. The readers
 * descend from the record to a reference, its two paths and their ids, and check values before
 * building from them; the object is changed only once the whole record is good. updateDimension
 * checks the paths and marks the dimension as written, without computing geometry.
 */
#include "db/TyDbDimAssoc.h"

#include "TyDbCurveFiling.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "rx/TyRxClass.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbDimAssoc, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"DIMASSOC", u"TyDb");

namespace {

using PointRefs = std::array<std::unique_ptr<TyDbOsnapPointRef>, TyDbDimAssoc::kMaxPointRefs>;

constexpr int kDimGroup = TyDb::kDxfSoftPointerId;
constexpr int kMaskGroup = 90;
constexpr int kOsnapTypeGroup = 72;
constexpr int kPointGroup = TyDb::kDxfXCoord;
constexpr int kNearParamGroup = 40;
// The groups of the main path and of the intersection path: count, ids, sub-entity kind, index.
struct PathGroups {
    int mCount;
    int mId;
    int mSubentType;
    int mSubentIndex;
};
constexpr PathGroups kIdPathGroups{93, 331, 91, 160};
constexpr PathGroups kIntIdPathGroups{94, 332, 92, 161};
// A path runs from the outermost block reference down to one entity: far fewer ids than this.
constexpr int32_t kMaxDxfPathLength = 1 << 16;

// The test relies on the enumerators running without gaps between these two; a type outside them
// is refused before it is cast.
bool isOsnapType(int16_t type)
{
    return type >= TyDbPointRef::kOsnapNone && type <= TyDbPointRef::kOsnapStart;
}

bool isFinite(const TyGePoint3d& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Bit i stands for slot i: with slots 0 and 1 filled the mask is 1 + 2 = 3. The binary form gives
// it one byte, so there can be at most eight slots.
uint8_t maskOf(const PointRefs& refs)
{
    uint8_t mask = 0;
    for (int i = 0; i < TyDbDimAssoc::kMaxPointRefs; ++i) {
        if (refs[i])
            mask |= uint8_t(1u << i);
    }
    return mask;
}

// A bit beyond the last slot would announce a reference that no loop reads, and the rest of the
// record would be misread. The 32-bit parameter lets the group-code form's mask be tested whole,
// negatives included.
bool isMask(int32_t mask)
{
    return mask >= 0 && mask < (1 << TyDbDimAssoc::kMaxPointRefs);
}

// ----- Binary

void dwgOutPath(TyDbDwgFiler* pFiler, const TyDbFullSubentPath& path)
{
    // The count goes ahead because nothing marks the end of the ids; an empty path still files 0,
    // its kind and its index, so the layout does not vary.
    pFiler->writeInt32(path.objectIds().length());
    for (const TyDbObjectId& id : path.objectIds())
        pFiler->writeSoftPointerId(id);
    pFiler->writeInt32(path.subentId().type());
    pFiler->writeInt64(path.subentId().index());
}

// Reads in the order dwgOutPath writes. path is assigned only at the end, so a failure leaves it
// as it was.
Tyrn::ErrorStatus dwgInPath(TyDbDwgFiler* pFiler, TyDbFullSubentPath& path)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, 1, count); es != Tyrn::eOk)
        return es;
    TyDbObjectIdArray ids;
    for (int32_t i = 0; i < count; ++i) {
        TyDbSoftPointerId id;
        if (const Tyrn::ErrorStatus es = pFiler->readSoftPointerId(&id); es != Tyrn::eOk)
            return es;
        ids.append(id);
    }
    int32_t type = 0;
    int64_t index = 0;
    pFiler->readInt32(&type);
    pFiler->readInt64(&index);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!tydbIsSubentType(type))
        return Tyrn::eInvalidInput;
    path = TyDbFullSubentPath(ids, TyDbSubentId(TyDb::SubentType(type), index));
    return Tyrn::eOk;
}

// The order here is the format: dwgInPointRef has no tags to go by, so a field added or moved in
// one must be in the other.
void dwgOutPointRef(TyDbDwgFiler* pFiler, const TyDbOsnapPointRef& ref)
{
    TyDbFullSubentPath idPath;
    TyDbFullSubentPath intIdPath;
    ref.getIdPath(idPath);
    ref.getIntIdPath(intIdPath);
    pFiler->writeInt16(ref.osnapType());
    dwgOutPath(pFiler, idPath);
    dwgOutPath(pFiler, intIdPath);
    pFiler->writePoint3d(ref.point());
    pFiler->writeDouble(ref.nearPointParam());
}

Tyrn::ErrorStatus dwgInPointRef(TyDbDwgFiler* pFiler, std::unique_ptr<TyDbOsnapPointRef>& pRef)
{
    int16_t type = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt16(&type); es != Tyrn::eOk)
        return es;
    TyDbFullSubentPath idPath;
    TyDbFullSubentPath intIdPath;
    if (const Tyrn::ErrorStatus es = dwgInPath(pFiler, idPath); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dwgInPath(pFiler, intIdPath); es != Tyrn::eOk)
        return es;
    TyGePoint3d point;
    double nearParam = 0.0;
    pFiler->readPoint3d(&point);
    pFiler->readDouble(&nearParam);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // A damaged record can hold a type out of range, an infinity or a NaN; these are refused
    // before a reference is made, and pRef stays as it was.
    if (!isOsnapType(type) || !isFinite(point) || !std::isfinite(nearParam))
        return Tyrn::eInvalidInput;
    pRef = std::make_unique<TyDbOsnapPointRef>(TyDbPointRef::OsnapType(type), idPath, intIdPath, point);
    pRef->setNearPointParam(nearParam);
    return Tyrn::eOk;
}

// ----- Group codes

void dxfOutPath(TyDbDxfFiler* pFiler, const TyDbFullSubentPath& path, const PathGroups& groups)
{
    pFiler->writeInt32(groups.mCount, path.objectIds().length());
    for (const TyDbObjectId& id : path.objectIds())
        pFiler->writeObjectId(groups.mId, id);
    pFiler->writeInt32(groups.mSubentType, path.subentId().type());
    pFiler->writeInt64(groups.mSubentIndex, path.subentId().index());
}

Tyrn::ErrorStatus dxfInPath(TyDbDxfFiler* pFiler, const PathGroups& groups, TyDbFullSubentPath& path)
{
    int32_t count = 0;
    // The limit, 1 << 16 = 65536, keeps a damaged count from driving the loop below.
    if (const Tyrn::ErrorStatus es = tydbDxfInCount(pFiler, groups.mCount, kMaxDxfPathLength, count); es != Tyrn::eOk)
        return es;
    TyDbObjectIdArray ids;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, groups.mId, id); es != Tyrn::eOk)
            return es;
        ids.append(id);
    }
    int32_t type = 0;
    int64_t index = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, groups.mSubentType, type); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt64(pFiler, groups.mSubentIndex, index); es != Tyrn::eOk)
        return es;
    if (!tydbIsSubentType(type))
        return Tyrn::eInvalidInput;
    path = TyDbFullSubentPath(ids, TyDbSubentId(TyDb::SubentType(type), index));
    return Tyrn::eOk;
}

void dxfOutPointRef(TyDbDxfFiler* pFiler, const TyDbOsnapPointRef& ref)
{
    TyDbFullSubentPath idPath;
    TyDbFullSubentPath intIdPath;
    ref.getIdPath(idPath);
    ref.getIntIdPath(intIdPath);
    pFiler->writeInt16(kOsnapTypeGroup, ref.osnapType());
    dxfOutPath(pFiler, idPath, kIdPathGroups);
    dxfOutPath(pFiler, intIdPath, kIntIdPathGroups);
    pFiler->writePoint3d(kPointGroup, ref.point());
    pFiler->writeDouble(kNearParamGroup, ref.nearPointParam());
}

Tyrn::ErrorStatus dxfInPointRef(TyDbDxfFiler* pFiler, std::unique_ptr<TyDbOsnapPointRef>& pRef)
{
    int16_t type = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kOsnapTypeGroup, type); es != Tyrn::eOk)
        return es;
    if (!isOsnapType(type))
        return Tyrn::eInvalidInput;
    TyDbFullSubentPath idPath;
    TyDbFullSubentPath intIdPath;
    if (const Tyrn::ErrorStatus es = dxfInPath(pFiler, kIdPathGroups, idPath); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInPath(pFiler, kIntIdPathGroups, intIdPath); es != Tyrn::eOk)
        return es;
    TyGePoint3d point;
    double nearParam = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kPointGroup, point); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kNearParamGroup, nearParam); es != Tyrn::eOk)
        return es;
    if (!isFinite(point) || !std::isfinite(nearParam))
        return Tyrn::eInvalidInput;
    pRef = std::make_unique<TyDbOsnapPointRef>(TyDbPointRef::OsnapType(type), idPath, intIdPath, point);
    pRef->setNearPointParam(nearParam);
    return Tyrn::eOk;
}

// Whether every id of the reference's paths names a live object of the database.
bool pathsAreLive(const TyDbOsnapPointRef& ref, const TyDbDatabase* pDatabase)
{
    TyDbFullSubentPath paths[2];
    ref.getIdPath(paths[0]);
    ref.getIntIdPath(paths[1]);
    // An empty path has nothing to fail, so a reference without an intersection path is judged by
    // its main path alone.
    for (const TyDbFullSubentPath& path : paths) {
        for (const TyDbObjectId& id : path.objectIds()) {
            if (id.isNull() || id.isErased() || id.database() != pDatabase)
                return false;
        }
    }
    return true;
}

}

// The slots own their references. A null slot is a point without one, and is filed as a zero bit.
struct TyDbDimAssoc::Imp {
    TyDbObjectId mDimId;
    PointRefs mRefs;
};

TyDbDimAssoc::TyDbDimAssoc() : mpImp(new Imp) {}

TyDbDimAssoc::~TyDbDimAssoc()
{
    delete mpImp;
}

TyDbObjectId TyDbDimAssoc::dimObjId() const
{
    assertReadEnabled();
    return mpImp->mDimId;
}

// Takes a null id as well; updateDimension is where that is reported.
Tyrn::ErrorStatus TyDbDimAssoc::setDimObjId(TyDbObjectId dimId)
{
    assertWriteEnabled();
    mpImp->mDimId = dimId;
    return Tyrn::eOk;
}

// The slot keeps ownership, so the pointer is good only until setPointRef or a read replaces the
// reference. Null means an empty slot or an index out of range.
const TyDbPointRef* TyDbDimAssoc::pointRef(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= kMaxPointRefs)
        return nullptr;
    return mpImp->mRefs[index].get();
}

// On success the association owns the reference and frees the one it replaces, and a null pointer
// empties the slot; on an error status the caller still owns what it passed.
Tyrn::ErrorStatus TyDbDimAssoc::setPointRef(int index, TyDbPointRef* pPointRef)
{
    if (index < 0 || index >= kMaxPointRefs)
        return Tyrn::eInvalidIndex;
    TyDbOsnapPointRef* pOsnapRef = TyDbOsnapPointRef::cast(pPointRef);
    if (pPointRef && !pOsnapRef)
        return Tyrn::eWrongObjectType;
    assertWriteEnabled();
    mpImp->mRefs[index].reset(pOsnapRef);
    return Tyrn::eOk;
}

// Checks first, in both modes: a null dimension id gives eNullObjectId, and one dead or foreign id
// in a filled slot gives eInvalidInput. With update false the answer is that check alone.
Tyrn::ErrorStatus TyDbDimAssoc::updateDimension(bool update, bool skipReactors)
{
    assertReadEnabled();
    if (mpImp->mDimId.isNull())
        return Tyrn::eNullObjectId;
    for (const auto& pRef : mpImp->mRefs) {
        if (pRef && !pathsAreLive(*pRef, database()))
            return Tyrn::eInvalidInput;
    }
    if (!update)
        return Tyrn::eOk;
    accessTyDbObjectForWrite<TyDbObject> pDimension(mpImp->mDimId);
    if (pDimension.openStatus() != Tyrn::eOk)
        return pDimension.openStatus();
    // No field of the dimension is set; it is only declared as being modified, and skipReactors
    // turns off the second flag of that call.
    pDimension->assertWriteEnabled(true, !skipReactors);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDimAssoc::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSoftPointerId(mpImp->mDimId);
    // The references that follow carry no slot numbers, so the mask has to come first and the loop
    // has to run in slot order.
    pFiler->writeUInt8(maskOf(mpImp->mRefs));
    for (const auto& pRef : mpImp->mRefs) {
        if (pRef)
            dwgOutPointRef(pFiler, *pRef);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbDimAssoc::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyDbSoftPointerId dimId;
    uint8_t mask = 0;
    pFiler->readSoftPointerId(&dimId);
    pFiler->readUInt8(&mask);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isMask(mask))
        return Tyrn::eInvalidInput;
    // Read into a local array: when the second reference is bad, the first is freed with it and
    // the object keeps its own.
    PointRefs refs;
    for (int i = 0; i < kMaxPointRefs; ++i) {
        if (!(mask & (1u << i)))
            continue;
        if (const Tyrn::ErrorStatus es = dwgInPointRef(pFiler, refs[i]); es != Tyrn::eOk)
            return es;
    }
    storeHostPart(hostPart);
    mpImp->mDimId = dimId;
    std::swap(mpImp->mRefs, refs);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDimAssoc::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbDimAssoc");
    pFiler->writeObjectId(kDimGroup, mpImp->mDimId);
    pFiler->writeInt32(kMaskGroup, maskOf(mpImp->mRefs));
    for (const auto& pRef : mpImp->mRefs) {
        if (pRef)
            dxfOutPointRef(pFiler, *pRef);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbDimAssoc::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbDimAssoc"); es != Tyrn::eOk)
        return es;
    TyDbObjectId dimId;
    int32_t mask = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kDimGroup, dimId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kMaskGroup, mask); es != Tyrn::eOk)
        return es;
    if (!isMask(mask))
        return Tyrn::eInvalidInput;
    PointRefs refs;
    for (int i = 0; i < kMaxPointRefs; ++i) {
        if (!(mask & (1 << i)))
            continue;
        if (const Tyrn::ErrorStatus es = dxfInPointRef(pFiler, refs[i]); es != Tyrn::eOk)
            return es;
    }
    storeHostPart(hostPart);
    mpImp->mDimId = dimId;
    std::swap(mpImp->mRefs, refs);
    return Tyrn::eOk;
}

// ----- Finding the dim assocs of an object

namespace {

// The class is asked of the id, so the object need not be opened; an id without a class is turned
// down before isDerivedFrom is called on it.
bool isLiveDimAssoc(TyDbObjectId id)
{
    return !id.isNull() && !id.isErased() && id.objectClass() && id.objectClass()->isDerivedFrom(TyDbDimAssoc::desc());
}

TyDbObjectId dimAssocInExtension(TyDbObjectId extensionId)
{
    if (extensionId.isNull())
        return TyDbObjectId();
    accessTyDbObjectForRead<TyDbDictionary> pExtension(extensionId);
    TyDbObjectId id;
    // The status can be ignored: getAt leaves id null when the key is missing, and a null id is
    // the answer for that.
    if (pExtension.openStatus() == Tyrn::eOk)
        pExtension->getAt(kTyDbDimAssocKey, id);
    return id;
}

}

// An association can be found among the object's persistent reactors or under a key of its
// extension dictionary. Both are gathered and then filtered: reactors A and B with A in the
// dictionary give A, B.
Tyrn::ErrorStatus tydbGetDimAssocIds(TyDbObjectId objectId, TyDbObjectIdArray& dimAssocIds)
{
    // Emptied before the checks, so that an error status comes with no ids.
    dimAssocIds.removeAll();
    if (objectId.isNull())
        return Tyrn::eNullObjectId;
    accessTyDbObjectForRead<TyDbObject> pObject(objectId);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    TyDbObjectIdArray found = pObject->getPersistentReactors();
    found.append(dimAssocInExtension(pObject->extensionDictionary()));
    for (const TyDbObjectId& id : found) {
        if (isLiveDimAssoc(id) && !dimAssocIds.contains(id))
            dimAssocIds.append(id);
    }
    return Tyrn::eOk;
}
