#include "db/TyDbBlockReference.h"

#include "TyDbBlockReferenceImp.h"
#include "TyDbDatabaseImp.h"
#include "TyDbObjectImp.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbExtents.h"
#include "db/TyDbObjectPointer.h"
#include "gi/TyGiViewportDraw.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <set>
#include <unordered_map>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbBlockReference, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"BLOCKREFERENCE", u"TyDb");

namespace {

constexpr int kBlockGroup = 340;
constexpr int kScaleXGroup = 41;
constexpr int kScaleYGroup = 42;
constexpr int kScaleZGroup = 43;
constexpr int kRotationGroup = 50;
constexpr int kNormalGroup = 210;

using Placement = TyDbBlockReference::Imp::Placement;

// The plane of a normal: x the unit part of its perpendicular vector, y = normal x x.
TyGeMatrix3d planeToWorld(const TyGeVector3d& normal)
{
    const TyGeVector3d xAxis = normal.perpVector().normal();
    TyGeMatrix3d plane;
    return plane.setCoordSystem(TyGePoint3d::kOrigin, xAxis, normal.crossProduct(xAxis), normal);
}

bool hasZeroFactor(const TyGeScale3d& scale)
{
    return scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0;
}

// The origin of the block shown; the origin point when it cannot be read (also while it is
// open for write elsewhere, the guard takes the object as it is open).
TyGePoint3d blockOrigin(TyDbObjectId blockId)
{
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(blockId, true);
    return pBlock.statusCode() == Tyrn::eOk ? pBlock->origin() : TyGePoint3d::kOrigin;
}

TyGeVector3d column(const TyGeMatrix3d& matrix, int index)
{
    return {matrix(0, index), matrix(1, index), matrix(2, index)};
}

bool isAffine(const TyGeMatrix3d& matrix, double tolerance)
{
    return std::fabs(matrix(3, 0)) <= tolerance && std::fabs(matrix(3, 1)) <= tolerance
        && std::fabs(matrix(3, 2)) <= tolerance && std::fabs(matrix(3, 3) - 1.0) <= tolerance;
}

// Splits translation x plane x rotation x scaling into its parts. The x and y columns give the
// x and y factors and the normal (x column x y column, so that a mirroring shows as a negative
// z factor); the z column must lie along the normal. False for any other matrix.
bool decompose(const TyGeMatrix3d& placed, Placement& placement)
{
    const double tolerance = TyGeContext::gTol.equalVector();
    if (!isAffine(placed, tolerance))
        return false;
    const TyGeVector3d columnX = column(placed, 0);
    const TyGeVector3d columnY = column(placed, 1);
    const TyGeVector3d columnZ = column(placed, 2);
    const double scaleX = columnX.length();
    const double scaleY = columnY.length();
    if (scaleX <= tolerance || scaleY <= tolerance)
        return false;
    const TyGeVector3d xDirection = columnX / scaleX;
    const TyGeVector3d yDirection = columnY / scaleY;
    if (std::fabs(xDirection.dotProduct(yDirection)) > tolerance)
        return false;
    const TyGeVector3d normal = xDirection.crossProduct(yDirection).normal();
    const double scaleZ = columnZ.dotProduct(normal);
    if (std::fabs(scaleZ) <= tolerance || (columnZ - normal * scaleZ).length() > tolerance * std::fabs(scaleZ))
        return false;
    const TyGeVector3d planeX = normal.perpVector().normal();
    const TyGeVector3d planeY = normal.crossProduct(planeX);
    double rotation = std::atan2(xDirection.dotProduct(planeY), xDirection.dotProduct(planeX));
    if (rotation < 0.0)
        rotation += 2.0 * std::numbers::pi;
    placement.mPosition = TyGePoint3d(placed(0, 3), placed(1, 3), placed(2, 3));
    placement.mScale = TyGeScale3d(scaleX, scaleY, scaleZ);
    placement.mRotation = rotation;
    placement.mNormal = normal;
    return true;
}

bool isValid(const Placement& placement)
{
    return !hasZeroFactor(placement.mScale) && !placement.mNormal.isZeroLength();
}

// A read normal of unit length stays bit for bit; another one (written by hand or damaged) is
// made unit. One that cannot be (of infinite or undefined length) is refused, as what it would
// save could not be read again.
bool takeReadNormal(TyGeVector3d& normal)
{
    if (!normal.isUnitLength())
        normal.normalize();
    return normal.isUnitLength();
}

// A reference that changes the block it shows makes the database's index of references stale.
void forgetReferenceIndexOf(TyDbDatabase* pDatabase) noexcept
{
    if (pDatabase)
        pDatabase->imp()->forgetReferenceIndex();
}

}

TyDbBlockReference::TyDbBlockReference() : mpImp(new Imp) {}

TyDbBlockReference::TyDbBlockReference(const TyGePoint3d& position, TyDbObjectId blockTableRecordId)
    : mpImp(new Imp)
{
    mpImp->mBlockTableRecord = blockTableRecordId;
    mpImp->mPlacement.mPosition = position;
}

TyDbBlockReference::~TyDbBlockReference()
{
    delete mpImp;
}

TyDbObjectId TyDbBlockReference::blockTableRecord() const
{
    assertReadEnabled();
    return mpImp->mBlockTableRecord;
}

Tyrn::ErrorStatus TyDbBlockReference::setBlockTableRecord(TyDbObjectId blockTableRecordId)
{
    if (blockTableRecordId.isNull())
        return Tyrn::eNullObjectId;
    if (!blockTableRecordId.isValid() || !blockTableRecordId.objectClass()->isDerivedFrom(TyDbBlockTableRecord::desc()))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mBlockTableRecord = blockTableRecordId;
    forgetReferenceIndexOf(database());
    return Tyrn::eOk;
}

TyGePoint3d TyDbBlockReference::position() const
{
    assertReadEnabled();
    return mpImp->mPlacement.mPosition;
}

Tyrn::ErrorStatus TyDbBlockReference::setPosition(const TyGePoint3d& position)
{
    assertWriteEnabled();
    mpImp->mPlacement.mPosition = position;
    return Tyrn::eOk;
}

TyGeScale3d TyDbBlockReference::scaleFactors() const
{
    assertReadEnabled();
    return mpImp->mPlacement.mScale;
}

Tyrn::ErrorStatus TyDbBlockReference::setScaleFactors(const TyGeScale3d& scale)
{
    if (hasZeroFactor(scale))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPlacement.mScale = scale;
    return Tyrn::eOk;
}

double TyDbBlockReference::rotation() const
{
    assertReadEnabled();
    return mpImp->mPlacement.mRotation;
}

Tyrn::ErrorStatus TyDbBlockReference::setRotation(double angle)
{
    assertWriteEnabled();
    mpImp->mPlacement.mRotation = angle;
    return Tyrn::eOk;
}

TyGeVector3d TyDbBlockReference::normal() const
{
    assertReadEnabled();
    return mpImp->mPlacement.mNormal;
}

Tyrn::ErrorStatus TyDbBlockReference::setNormal(const TyGeVector3d& normal)
{
    // A normal whose length overflows has no unit direction that could be kept.
    const TyGeVector3d unit = normal.normal();
    if (normal.isZeroLength() || !unit.isUnitLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPlacement.mNormal = unit;
    return Tyrn::eOk;
}

TyGeMatrix3d TyDbBlockReference::blockTransform() const
{
    assertReadEnabled();
    const Placement& placement = mpImp->mPlacement;
    return TyGeMatrix3d::translation(placement.mPosition.asVector()) * planeToWorld(placement.mNormal)
        * TyGeMatrix3d::rotation(placement.mRotation, TyGeVector3d::kZAxis) * TyGeMatrix3d::scaling(placement.mScale)
        * TyGeMatrix3d::translation(-blockOrigin(mpImp->mBlockTableRecord).asVector());
}

Tyrn::ErrorStatus TyDbBlockReference::setBlockTransform(const TyGeMatrix3d& transform)
{
    const TyGeMatrix3d placed = transform * TyGeMatrix3d::translation(blockOrigin(mpImp->mBlockTableRecord).asVector());
    Placement placement;
    if (!decompose(placed, placement))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mPlacement = placement;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBlockReference::subTransformBy(const TyGeMatrix3d& transform)
{
    return setBlockTransform(transform * blockTransform());
}

Tyrn::ErrorStatus TyDbBlockReference::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const Placement& placement = mpImp->mPlacement;
    pFiler->writeHardPointerId(mpImp->mBlockTableRecord);
    pFiler->writePoint3d(placement.mPosition);
    pFiler->writeScale3d(placement.mScale);
    pFiler->writeDouble(placement.mRotation);
    pFiler->writeVector3d(placement.mNormal);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBlockReference::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    TyDbHardPointerId blockId;
    Placement placement;
    pFiler->readHardPointerId(&blockId);
    pFiler->readPoint3d(&placement.mPosition);
    pFiler->readScale3d(&placement.mScale);
    pFiler->readDouble(&placement.mRotation);
    pFiler->readVector3d(&placement.mNormal);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isValid(placement) || !takeReadNormal(placement.mNormal)) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    part.imp()->mpBlockReference = std::make_unique<Imp>(Imp{blockId, placement});
    return Tyrn::eOk;
}

void TyDbBlockReference::storeHostPart(TyDbFiledHostPart& part) noexcept
{
    TyDbEntity::storeHostPart(part);
    std::swap(*mpImp, *part.imp()->mpBlockReference);
    forgetReferenceIndexOf(database());
}

Tyrn::ErrorStatus TyDbBlockReference::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBlockReference::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const Placement& placement = mpImp->mPlacement;
    pFiler->writeSubclassData(u"TyDbBlockReference");
    pFiler->writeObjectId(kBlockGroup, mpImp->mBlockTableRecord);
    pFiler->writePoint3d(TyDb::kDxfXCoord, placement.mPosition);
    pFiler->writeDouble(kScaleXGroup, placement.mScale.sx);
    pFiler->writeDouble(kScaleYGroup, placement.mScale.sy);
    pFiler->writeDouble(kScaleZGroup, placement.mScale.sz);
    pFiler->writeDouble(kRotationGroup, placement.mRotation);
    pFiler->writeVector3d(kNormalGroup, placement.mNormal);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBlockReference::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbBlockReference"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    const int codes[7] = {kBlockGroup, TyDb::kDxfXCoord, kScaleXGroup, kScaleYGroup, kScaleZGroup, kRotationGroup,
                          kNormalGroup};
    resbuf items[7] = {};
    for (int i = 0; i < 7; ++i) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&items[i]); es != Tyrn::eOk)
            return es;
        if (items[i].restype != codes[i])
            return Tyrn::eBadDxfSequence;
    }
    TyDbObjectId blockId;
    tydbGetObjectId(blockId, items[0].resval.rlname);
    Placement placement;
    placement.mPosition.set(items[1].resval.rpoint[0], items[1].resval.rpoint[1], items[1].resval.rpoint[2]);
    placement.mScale.set(items[2].resval.rreal, items[3].resval.rreal, items[4].resval.rreal);
    placement.mRotation = items[5].resval.rreal;
    placement.mNormal.set(items[6].resval.rpoint[0], items[6].resval.rpoint[1], items[6].resval.rpoint[2]);
    if (!isValid(placement) || !takeReadNormal(placement.mNormal))
        return Tyrn::eInvalidInput;
    part.imp()->mpBlockReference = std::make_unique<Imp>(Imp{blockId, placement});
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBlockReference::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBlockReference::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbBlockReference::cast(pOther)->mpImp;
    forgetReferenceIndexOf(database());
    return Tyrn::eOk;
}

// ----- Extents

namespace {

// The blocks whose extents are being summed, outermost first: a block met again is skipped.
std::vector<TyDbObjectId>& blocksBeingMeasured()
{
    static std::vector<TyDbObjectId> blocks;
    return blocks;
}

}

Tyrn::ErrorStatus TyDbBlockReference::subGetGeomExtents(TyDbExtents& extents) const
{
    const TyDbObjectId blockId = blockTableRecord();
    std::vector<TyDbObjectId>& measured = blocksBeingMeasured();
    if (std::find(measured.begin(), measured.end(), blockId) != measured.end())
        return Tyrn::eInvalidExtents;
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return Tyrn::eInvalidExtents;
    measured.push_back(blockId);
    TyDbExtents box;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        TyDbExtents entityBox;
        if (pEntity.openStatus() == Tyrn::eOk && pEntity->getGeomExtents(entityBox) == Tyrn::eOk)
            box.addExt(entityBox);
    }
    measured.pop_back();
    if (box.isEmpty())
        return Tyrn::eInvalidExtents;
    box.transformBy(blockTransform());
    extents = box;
    return Tyrn::eOk;
}

// ----- Drawing

namespace {

// The entities of the block handed to the context one by one, each open for read while it
// draws; the walk ends when the context stops it.
void drawBlockEntities(TyDbObjectId blockId, TyGiCommonDraw* pDraw)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        if (pEntity.openStatus() == Tyrn::eOk && !pDraw->geometry().draw(pEntity.object()))
            return;
    }
}

}

bool TyDbBlockReference::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    drawBlockEntities(mpImp->mBlockTableRecord, pWorldDraw);
    return true;
}

void TyDbBlockReference::subViewportDraw(TyGiViewportDraw* pViewportDraw)
{
    drawBlockEntities(mpImp->mBlockTableRecord, pViewportDraw);
}

// ----- The references of a block

namespace {

struct Reference {
    TyDbObjectId mId;
    TyDbObjectId mOwnerId;
};

// Adds the row's reference when it shows `blockId` and is not erased.
void addWhenShowing(TyDbStub& stub, TyDbObjectId blockId, std::vector<Reference>& found)
{
    if (stub.mErased || !TyDbBlockReference::cast(stub.mpObject))
        return;
    const TyDbObjectId referenceId(&stub);
    accessTyDbObjectForRead<TyDbBlockReference> pReference(referenceId);
    if (pReference.statusCode() == Tyrn::eOk && pReference->blockTableRecord() == blockId)
        found.push_back({referenceId, pReference->ownerId()});
}

// Indexes the block references of the rows from `from` on; false when one cannot be read, and
// then nothing is indexed.
bool indexRows(TyDbDatabase::Imp& imp, size_t from, size_t to,
               std::unordered_map<const TyDbStub*, std::vector<TyDbStub*>>& byBlock)
{
    for (size_t i = from; i < to; ++i) {
        TyDbStub& stub = imp.mStubs[i];
        if (!TyDbBlockReference::cast(stub.mpObject))
            continue;
        accessTyDbObjectForRead<TyDbBlockReference> pReference(TyDbObjectId(&stub), true);
        if (pReference.statusCode() != Tyrn::eOk)
            return false;
        byBlock[pReference->blockTableRecord().stub()].push_back(&stub);
    }
    return true;
}

// Brings the index up to the rows the table has: the rows added since it was made are indexed;
// a table that lost rows, or an index forgotten, is made anew. Reading a reference may read the
// fields of a drawing being read, which can change references: an index made meanwhile is not
// kept.
void updateReferenceIndex(TyDbDatabase::Imp& imp)
{
    TyDbDatabase::Imp::ReferenceIndex& index = imp.mReferenceIndex;
    const size_t count = imp.mStubs.size();
    if (index.mMade && index.mStubCount == count)
        return;
    const bool extend = index.mMade && index.mStubCount < count;
    const size_t from = extend ? index.mStubCount : 0;
    const uint64_t epoch = imp.mReferenceIndexEpoch;
    std::unordered_map<const TyDbStub*, std::vector<TyDbStub*>> byBlock;
    if (extend)
        byBlock = index.mByBlock;
    if (!indexRows(imp, from, count, byBlock) || epoch != imp.mReferenceIndexEpoch || count != imp.mStubs.size()) {
        imp.forgetReferenceIndex();
        return;
    }
    index.mByBlock.swap(byBlock);
    index.mStubCount = count;
    index.mMade = true;
}

// The references of the database that show `blockId` and are not erased: those the index names,
// then every row the index does not cover (all of them when it could not be made). Rows are
// walked by index: reading a reference of a drawing being read may add rows.
std::vector<Reference> referencesTo(const TyDbDatabase* pDatabase, TyDbObjectId blockId)
{
    TyDbDatabase::Imp& imp = *pDatabase->imp();
    updateReferenceIndex(imp);
    std::vector<TyDbStub*> candidates;
    size_t walkFrom = 0;
    if (imp.mReferenceIndex.mMade) {
        const auto found = imp.mReferenceIndex.mByBlock.find(blockId.stub());
        if (found != imp.mReferenceIndex.mByBlock.end())
            candidates = found->second;
        walkFrom = imp.mReferenceIndex.mStubCount;
    }
    std::vector<Reference> found;
    for (TyDbStub* pStub : candidates)
        addWhenShowing(*pStub, blockId, found);
    for (size_t i = walkFrom; i < imp.mStubs.size(); ++i)
        addWhenShowing(imp.mStubs[i], blockId, found);
    return found;
}

bool isLayoutBlock(TyDbObjectId blockId)
{
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(blockId, true);
    return pBlock.statusCode() != Tyrn::eOk || pBlock->isLayout();
}

}

Tyrn::ErrorStatus TyDbBlockTableRecord::getBlockReferenceIds(TyDbObjectIdArray& ids, bool directOnly, bool) const
{
    assertReadEnabled();
    ids.removeAll();
    if (!database())
        return Tyrn::eNotInDatabase;
    // Blocks whose references are still to be collected. Each block is visited once, so that
    // blocks holding references to each other end the walk.
    std::vector<TyDbObjectId> pending{objectId()};
    std::set<TyDbObjectId> visited{objectId()};
    std::vector<TyDbObjectId> collected;
    while (!pending.empty()) {
        const TyDbObjectId blockId = pending.back();
        pending.pop_back();
        for (const Reference& reference : referencesTo(database(), blockId)) {
            collected.push_back(reference.mId);
            if (directOnly || reference.mOwnerId.isNull() || isLayoutBlock(reference.mOwnerId))
                continue;
            if (visited.insert(reference.mOwnerId).second)
                pending.push_back(reference.mOwnerId);
        }
    }
    std::sort(collected.begin(), collected.end(),
              [](const TyDbObjectId& a, const TyDbObjectId& b) { return a.handle() < b.handle(); });
    for (const TyDbObjectId& id : collected)
        ids.append(id);
    return Tyrn::eOk;
}

namespace {

// Copies of the block's entities moved by the transform; the caller owns them.
Tyrn::ErrorStatus transformedCopiesOf(const TyDbObjectId& blockId, const TyGeMatrix3d& transform,
                                      std::vector<std::unique_ptr<TyDbEntity>>& copies)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        if (pEntity.openStatus() != Tyrn::eOk)
            return pEntity.openStatus();
        std::unique_ptr<TyDbEntity> pCopy(TyDbEntity::cast(pEntity->clone()));
        if (!pCopy)
            return Tyrn::eNotApplicable;
        if (const Tyrn::ErrorStatus es = pCopy->transformBy(transform); es != Tyrn::eOk)
            return es;
        copies.push_back(std::move(pCopy));
    }
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbBlockReference::explodeToOwnerSpace(TyDbObjectIdArray* pNewIds) const
{
    assertReadEnabled();
    if (ownerId().isNull())
        return Tyrn::eNotInDatabase;
    std::vector<std::unique_ptr<TyDbEntity>> copies;
    if (const Tyrn::ErrorStatus es = transformedCopiesOf(blockTableRecord(), blockTransform(), copies); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbBlockTableRecord> pOwner(ownerId(), TyDb::kForWrite);
    if (pOwner.openStatus() != Tyrn::eOk)
        return pOwner.openStatus();
    for (std::unique_ptr<TyDbEntity>& pCopy : copies) {
        TyDbObjectId newId;
        if (const Tyrn::ErrorStatus es = pOwner->appendTyDbEntity(newId, pCopy.get()); es != Tyrn::eOk)
            return es;
        TyDbEntity* pAppended = pCopy.release();
        pAppended->close();
        if (pNewIds)
            pNewIds->append(newId);
    }
    return Tyrn::eOk;
}
