// The visitors of the model-space walk and the tests it applies to the entities it meets.
#include "sources/TyDbViewRepModelSpaceTraversal.h"

#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbEntity.h"
#include "db/TyDbExtents.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbRevisionGuid.h"
#include "db/TyDbSurface.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"

#include <cstdio>
#include <optional>

namespace {

constexpr const char16_t* kExcludedFromSnapshotApp = u"Halvorn_Excluded_From_Snapshot";

TyDbRevisionGuidPE* revisionGuidPE(const TyDbObject* pObject)
{
    TyRxObject* pExtension = pObject->queryX(TyDbRevisionGuidPE::desc());
    // The class is checked before the cast, so null covers both a missing extension and one of
    // another class.
    if (!pExtension || !pExtension->isKindOf(TyDbRevisionGuidPE::desc()))
        return nullptr;
    return static_cast<TyDbRevisionGuidPE*>(pExtension);
}

// Unlocks a locked layer for as long as it lives.
class LayerUnlocker {
public:
    explicit LayerUnlocker(const TyDbObjectId& layerId)
    {
        // This open ends with the constructor, so the layer is not held while the body is written.
        // The destructor opens it anew.
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
        if (pLayer.openStatus() != Tyrn::eOk || !pLayer->isLocked())
            return;
        if (pLayer->upgradeOpen() != Tyrn::eOk)
            return;
        pLayer->setIsLocked(false);
        // Set only after this object has done the unlocking. A layer found unlocked, or one that
        // could not be opened, leaves the id null and the destructor does nothing.
        mLayerId = layerId;
    }
    ~LayerUnlocker()
    {
        if (mLayerId.isNull())
            return;
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(mLayerId, TyDb::kForWrite);
        if (pLayer.openStatus() == Tyrn::eOk)
            pLayer->setIsLocked(true);
    }
    // A copy would lock the layer again on its own destruction, possibly while the body is still
    // to be written.
    LayerUnlocker(const LayerUnlocker&) = delete;
    LayerUnlocker& operator=(const LayerUnlocker&) = delete;

private:
    TyDbObjectId mLayerId;
};

// The entity is closed again on return, ahead of the write open in createRevisionGuid. Null when
// it cannot be opened.
TyDbObjectId layerOf(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    return pEntity.openStatus() == Tyrn::eOk ? pEntity->layerId() : TyDbObjectId();
}

// Write-locks the current document for as long as it lives, when the body's drawing is that
// document's and it holds no write lock yet.
class DocumentLocker {
public:
    explicit DocumentLocker(const TyDbDatabase* pDatabase)
    {
        TyApDocument* pDocument = tyapDocManager()->curDocument();
        // In these cases mpDocument stays null, so the destructor releases only a lock that was
        // taken here.
        if (!pDocument || !pDatabase || pDocument->database() != pDatabase || pDocument->isWriteLocked())
            return;
        if (tyapDocManager()->lockDocument(pDocument, TyAp::kWrite | TyAp::kRead) == Tyrn::eOk)
            mpDocument = pDocument;
    }
    ~DocumentLocker()
    {
        if (mpDocument)
            tyapDocManager()->unlockDocument(mpDocument);
    }
    DocumentLocker(const DocumentLocker&) = delete;
    DocumentLocker& operator=(const DocumentLocker&) = delete;

private:
    TyApDocument* mpDocument = nullptr;
};

// Gives the body a revision GUID; `guid` stays as it was when the body cannot be written.
void createRevisionGuid(const TyDbObjectId& bodyId, GUID& guid)
{
    // The order matters: unlocking the layer already writes to the drawing, so the document lock
    // comes first, and the body is opened last. Destruction runs backwards, closing the body
    // before the layer is locked again and releasing the document at the end.
    const DocumentLocker locked(bodyId.database());
    const LayerUnlocker unlocked(layerOf(bodyId));
    TyDbObjectPointer<TyDbObject> pBody(bodyId, TyDb::kForWrite);
    if (pBody.openStatus() != Tyrn::eOk)
        return;
    TyDbRevisionGuidPE* pExtension = revisionGuidPE(pBody.object());
    if (!pExtension || pExtension->enable(pBody.object(), true) != Tyrn::eOk)
        return;
    guid = pExtension->getGuid(pBody.object());
}

}

TyDbViewRepModelSpaceBodyOccurrenceVisitor::~TyDbViewRepModelSpaceBodyOccurrenceVisitor() = default;

// The default keeps no note of the reference; the snapshot visitor overrides it to record the
// file.
bool TyDbViewRepModelSpaceBodyOccurrenceVisitor::onExternalReference(const TyDbBlockTableRecord*)
{
    return true;
}

// By default each top-level object is accepted; the snapshot visitor narrows this to the selected
// ids.
bool TyDbViewRepModelSpaceBodyOccurrenceVisitor::acceptTopLevel(const TyDbObjectId&)
{
    return true;
}

bool TyDbViewRepModelSpaceBodyOccurrenceVisitor::isVisible(const TyDbObjectId& id)
{
    return isVisibleInSnapshot(id, true);
}

// One occurrence settles the question, hence false. The snapshot visitor, which gathers them all,
// returns true.
bool TyDbViewRepModelSpaceContainBodyOccurrenceVisitor::visit(const TyDbViewRepModelSpaceOccurrence*)
{
    mFound = true;
    return false;
}

TyDbViewRepModelSpaceCollectionVisitor::TyDbViewRepModelSpaceCollectionVisitor(bool layerTest)
    : mLayerTest(layerTest)
{
}

// Appends the top object's id without looking for duplicates; a null occurrence adds nothing.
bool TyDbViewRepModelSpaceCollectionVisitor::visit(const TyDbViewRepModelSpaceOccurrence* pOccurrence)
{
    if (pOccurrence)
        mIds.append(pOccurrence->topObjId());
    return false;
}

bool TyDbViewRepModelSpaceCollectionVisitor::isVisible(const TyDbObjectId& id)
{
    return isVisibleInSnapshot(id, mLayerTest);
}

TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor::TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor(
    const TyDbObjectIdArray& selectedIds)
    : mSelectedIds(selectedIds)
{
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor::acceptTopLevel(const TyDbObjectId& id)
{
    // An empty selection means no restriction, not that nothing is accepted.
    return mSelectedIds.isEmpty() || mSelectedIds.contains(id);
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor::onExternalReference(const TyDbBlockTableRecord* pRecord)
{
    if (!pRecord || !pRecord->isFromExternalReference())
        return true;
    const TyDbObjectId blockId = pRecord->objectId();
    // Keeps one file record per block, so a reference inserted five times still gives a single
    // entry.
    for (const TyDbViewRepModelSpaceXRefFileRecord& file : mSnapshot.getXRefFiles()) {
        if (file.xrefBlockId == blockId)
            return true;
    }
    TyDbViewRepModelSpaceXRefFileRecord file;
    file.xrefBlockId = blockId;
    if (pRecord->pathName(file.pathName) != Tyrn::eOk)
        file.pathName.setEmpty();
    TyString versionText;
    const TyDbDatabase* pXrefDatabase = pRecord->xrefDatabase(false);
    // No database, no version text and text that does not parse all end in a zero GUID. The file
    // is recorded all the same, as it is with an empty path.
    if (!pXrefDatabase || pXrefDatabase->getVersionGuid(versionText) != Tyrn::eOk || !parseGuidText(versionText, file.versionGuid))
        file.versionGuid = GUID{};
    mSnapshot.getXRefFiles().push_back(std::move(file));
    return true;
}

// Returns the position of the body's record, making the record at first sight. Bodies A, B, A give
// 0, 1, 0: both occurrences of A share a record, and its GUID and extents are worked out once.
int32_t TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor::bodyRecordIndex(
    const TyDbViewRepModelSpaceOccurrence& occurrence)
{
    const TyDbObjectId bodyId = occurrence.bodyObjId();
    if (const auto found = mRecordOfBody.find(bodyId); found != mRecordOfBody.end())
        return found->second;
    const TyDbObjectId xrefBlockId = innermostExternalReference(occurrence.bodyPath());
    GUID guid{};
    // A body inside an external reference lives in a database that is not written to.
    if (!getRevisionGuid(bodyId, !xrefBlockId.isNull(), guid))
        guid = GUID{};
    TyDbViewRepModelSpaceBodyRecord record(bodyId, guid, xrefBlockId);
    record.setBodyHandle(bodyId.handle());
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    // A body without extents still gets a record, its box shrunk to the origin, so its occurrences
    // have a valid index.
    if (getBodyExtents(bodyId, minPoint, maxPoint) != Tyrn::eOk) {
        minPoint = TyGePoint3d::kOrigin;
        maxPoint = TyGePoint3d::kOrigin;
    }
    record.setBoundingBox(minPoint, maxPoint);
    auto& records = mSnapshot.getBodyRecords();
    records.push_back(std::move(record));
    // This position is kept in the map and in the occurrences, so records may only be added at the
    // end; removing or sorting them would make those indices wrong.
    const int32_t index = int32_t(records.size() - 1);
    mRecordOfBody.emplace(bodyId, index);
    return index;
}

bool TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor::visit(const TyDbViewRepModelSpaceOccurrence* pOccurrence)
{
    if (!pOccurrence)
        return true;
    // The argument is const, so the record index is set on a copy.
    TyDbViewRepModelSpaceOccurrence occurrence = *pOccurrence;
    occurrence.setBodyRecordIndex(bodyRecordIndex(occurrence));
    mSnapshot.getOccurrences().push_back(std::move(occurrence));
    return true;
}

// An entity or layer that cannot be opened counts as visible. The entity's own visibility is
// tested even when layerTest is false.
bool isVisibleInSnapshot(const TyDbObjectId& id, bool layerTest)
{
    TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return true;
    if (pEntity->visibility() == TyDb::kInvisible)
        return false;
    if (!layerTest)
        return true;
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(pEntity->layerId(), TyDb::kForRead);
    if (pLayer.openStatus() != Tyrn::eOk)
        return true;
    return !pLayer->isOff() && !pLayer->isHidden() && !pLayer->isFrozen();
}

// An object that cannot be opened counts as not excluded. Having xdata under the application name
// is enough; its contents are not looked at.
bool isExcludedFromSnapshot(const TyDbObjectId& id)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
    if (pObject.openStatus() != Tyrn::eOk)
        return false;
    resbuf* pXData = pObject->xData(kExcludedFromSnapshotApp);
    const bool excluded = pXData != nullptr;
    tyutRelRb(pXData);
    return excluded;
}

// True means that the body could be opened and has the extension, not that a GUID was made. With
// noCreate a body without one gives a zero GUID. A failed creation leaves guid as passed in, so
// start from zero as bodyRecordIndex does.
bool getRevisionGuid(const TyDbObjectId& bodyId, bool noCreate, GUID& guid)
{
    // Lives to the end of the function, so it covers the write in createRevisionGuid as well.
    const TyDbAssocDependencyNotificationDisabler disabled;
    {
        // The enclosing block ends this read open before createRevisionGuid opens the same body
        // for write.
        TyDbObjectPointer<TyDbObject> pBody(bodyId, TyDb::kForRead);
        if (pBody.openStatus() != Tyrn::eOk)
            return false;
        const TyDbRevisionGuidPE* pExtension = revisionGuidPE(pBody.object());
        if (!pExtension)
            return false;
        if (pExtension->isEnabled(pBody.object())) {
            guid = pExtension->getGuid(pBody.object());
            return true;
        }
    }
    if (noCreate) {
        guid = GUID{};
        return true;
    }
    createRevisionGuid(bodyId, guid);
    return true;
}

// Both points keep their values on failure, and the caller supplies its own fallback.
Tyrn::ErrorStatus getBodyExtents(const TyDbObjectId& bodyId, TyGePoint3d& minPoint, TyGePoint3d& maxPoint)
{
    TyDbObjectPointer<TyDbEntity> pBody(bodyId, TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    TyDbExtents extents;
    if (const Tyrn::ErrorStatus es = pBody->getGeomExtents(extents); es != Tyrn::eOk)
        return es;
    minPoint = extents.minPoint();
    maxPoint = extents.maxPoint();
    return Tyrn::eOk;
}

TyDbObjectId innermostExternalReference(const TyDbViewRepModelSpaceBodyPath& path)
{
    // Searched from the inner end. For references to external file A, external file B within it
    // and then a plain block, the plain block is passed over and B's block is returned.
    for (auto segment = path.rbegin(); segment != path.rend(); ++segment) {
        TyDbObjectPointer<TyDbBlockReference> pReference(segment->objectId, TyDb::kForRead);
        // A segment that is no block reference, such as the body itself, fails to open as one and
        // is skipped.
        if (pReference.openStatus() != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForRead);
        if (pBlock.openStatus() == Tyrn::eOk && pBlock->isFromExternalReference())
            return pBlock->objectId();
    }
    return TyDbObjectId();
}

// A handle is unique within one database only, so the block decides where it is looked up: in the
// referenced drawing for an external reference, otherwise in the block's own database.
Tyrn::ErrorStatus getObjectIdInBlockDatabase(const TyDbObjectId& blockId, TyDbObjectId& id, const TyDbHandle& handle)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    TyDbDatabase* pDatabase = pBlock->database();
    if (pBlock->isFromExternalReference()) {
        // Falling back to the block's own database here could find an unrelated object with the
        // same handle.
        if (pBlock->xrefStatus() != TyDb::kXrfResolved)
            return Tyrn::eNoXrefDatabase;
        pDatabase = pBlock->xrefDatabase(false);
    }
    if (!pDatabase)
        return Tyrn::eNotApplicable;
    return pDatabase->getTyDbObjectId(id, false, handle);
}

bool parseGuidText(const TyString& text, GUID& guid)
{
    // The %x conversions of sscanf need unsigned int targets, so the parts are read wide and
    // narrowed to 16 and 8 bits at the end.
    unsigned int data1 = 0;
    unsigned int data2 = 0;
    unsigned int data3 = 0;
    unsigned int data4[8] = {};
    const std::string utf8 = text.utf8();
    const int fields = std::sscanf(utf8.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &data1, &data2, &data3,
                                   &data4[0], &data4[1], &data4[2], &data4[3], &data4[4], &data4[5], &data4[6],
                                   &data4[7]);
    // Three leading groups and eight bytes make eleven fields; with fewer, guid is left untouched.
    // The text {00112233-4455-6677-8899-AABBCCDDEEFF} gives Data1 0x00112233, Data2 0x4455, Data3
    // 0x6677 and Data4 starting 0x88, 0x99, 0xAA.
    if (fields != 11)
        return false;
    guid.Data1 = data1;
    guid.Data2 = uint16_t(data2);
    guid.Data3 = uint16_t(data3);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = uint8_t(data4[i]);
    return true;
}
