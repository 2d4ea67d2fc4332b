// The drawing view's blocks: the view block that holds the generated curves, the sketch block
// that holds the view block reference, their references, and how they are made, filled from a
// projection result and erased again.
#include "viewrep/TyDbImpViewRep.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepBodyManager.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRepHiddenLineData.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilLayoutIds.h"
#include "viewutil/TyDbViewRepUtilViewports.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvPerfUtil.h"
#include "win/TyWindows.h"

#include <new>
#include <vector>

namespace {

// The view block reference stands at the engine block's centre, or the view's base point on the
// sheet, minus this offset in x and y.
constexpr double kBlockOffset = 10000.0;
// The name under which the host numbers the view's anonymous blocks.
constexpr const char16_t* kSketchBlockName = u"*S";

// The pair brackets one regeneration in the timing data: the begin mark is written once the
// result's header has supplied the label, the end mark only when every later step of
// generateGraphicEntities has succeeded.
constexpr const char* kBeginResultsMark = "TYRN_Begin_Results";
constexpr const char* kEndResultsMark = "TYRN_End_Results";

// Without a registered reactor the answer is no, and the view then keeps the drawing view id that
// came with the result.
bool isReplacingBrontule()
{
    const ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    return pReactor && pReactor->isReplaceBrontule();
}

// The absolute form of the path, its "." and ".." steps resolved; empty when it cannot be made.
TyString fullPathOf(const TyString& path)
{
    // GetFullPathNameW is called twice: with no buffer it answers the size needed, terminating
    // null included, and the second call fills a buffer of that size. Zero means failure in both
    // calls.
    const DWORD needed = GetFullPathNameW(path.kwszPtr(), 0, nullptr, nullptr);
    if (needed == 0)
        return TyString();
    std::vector<WCHAR> buffer(needed);
    if (GetFullPathNameW(path.kwszPtr(), needed, buffer.data(), nullptr) == 0)
        return TyString();
    return TyString(buffer.data());
}

// Whether the path, resolved, names something inside the temporary folder.
bool liesInTempFolder(const TyString& path)
{
    // Both paths are resolved before they are compared, so "..\" steps cannot make a path outside
    // the folder look as if it began with it.
    TyString folder = fullPathOf(TyDbViewRepUtil::getTempDirEndsWithBackSlash());
    if (folder.isEmpty())
        return false;
    // The closing backslash makes the comparison end at a folder boundary: without it "C:\Temp"
    // would also match "C:\Temp2\a.png".
    if (folder.findLast(u'\\') != folder.length() - 1)
        folder += u'\\';
    const TyString full = fullPathOf(path);
    // The path must be longer than the folder, so the folder itself and a path that could not be
    // resolved (length 0) are both refused. With "C:\Temp\" (8 characters), "c:\temp\a.png" (13)
    // passes, as case is ignored the way Windows file names ignore it.
    return full.length() > folder.length() && full.left(folder.length()).compareNoCase(folder) == 0;
}

// The engine writes the image of a result into the temporary folder for the view to take; a
// path elsewhere is never the engine's and is left alone.
void deleteImageFile(const tybr::DVO::ImageInfo& image)
{
    // All three conditions must hold before anything is deleted: the result brought an image, it
    // names a path, and that path resolves to somewhere inside the temporary folder.
    if (!image.mPresent || image.mPath.isEmpty() || !liesInTempFolder(image.mPath))
        return;
    if (PathFileExistsW(image.mPath.kwszPtr()))
        DeleteFileW(image.mPath.kwszPtr());
}

// The file name part of a mechanical-design source's document path, from its last backslash.
TyString brontuleDocumentName(const TyDbObjectId&)
{
    // Not built yet: the mechanical-design source object and its document path; a source that
    // cannot be opened names nothing.
    return TyString();
}

// The last counter of the numbered names "name (n)" a new block may take.
constexpr int kLastBlockNameCounter = 10000;

// Adds the block to the table under its name or, while the host answers that the name is in
// use, under "name (0)", "name (1)", ...; no free name up to the last counter gives 151.
Tyrn::ErrorStatus addUnderFreeName(TyDbBlockTable* pTable, TyDbBlockTableRecord* pBlock, const char16_t* name,
                                   TyDbObjectId& blockId)
{
    Tyrn::ErrorStatus es = pTable->add(blockId, pBlock);
    // Only a duplicate name keeps the loop going; any other status ends it and is returned as it
    // is. If "Part" and "Part (0)" are taken, the block is renamed to "Part (1)" and added on the
    // third attempt.
    for (int counter = 0; es == Tyrn::eDuplicateRecordName; ++counter) {
        pBlock->setName(TyString::format(u"%s (%d)", name, counter));
        es = pTable->add(blockId, pBlock);
        // Counter 10000 is still tried before giving up, so there are at most 10002 attempts: the
        // plain name and the counters 0 to 10000. Any failure on that last attempt is reported as
        // eNoFreeBlockName, whatever its own status was.
        if (es != Tyrn::eOk && counter == kLastBlockNameCounter)
            return Tyrn::eNoFreeBlockName;
    }
    return es;
}

// The reference of the kind asked for; null when memory runs out.
TyDbBlockReference* newReference(TyDbImpViewRep::BlockType type, const TyGePoint3d& position,
                                 const TyDbObjectId& blockId)
{
    // By now the caller has already added the block to the table. Turning the exception into null
    // lets it erase that block instead of leaving it behind without a reference.
    try {
        if (type == TyDbImpViewRep::kViewRepBlockReference)
            return new TyDbViewRepBlockReference(position, blockId);
        return new TyDbBlockReference(position, blockId);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Takes back a block that createAndInsertBlock added before a later step failed. A failure here is
// passed over, since the caller is already returning the error that matters.
void eraseBlock(const TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    if (pBlock.openStatus() == Tyrn::eOk)
        pBlock->erase();
}

// The block of the reference, then depth first those of its nested references. `path` holds
// the blocks being walked, from the top: a reference to one of them is not entered again.
Tyrn::ErrorStatus collectBlocks(const TyDbObjectId& referenceId, TyDbObjectIdArray& path, TyDbObjectIdArray& blockIds)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForRead, true);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    const TyDbObjectId blockId = pReference->blockTableRecord();
    // The reference is closed before the walk goes deeper, and the block likewise once its entity
    // ids are copied, so no level of the recursion keeps an object open while the next one runs.
    pReference.close();
    if (path.contains(blockId))
        return Tyrn::eOk;
    // A block is listed on each visit, not just the first: if A holds references to B and C, and
    // both of these hold one to D, the list becomes A, B, D, C, D. Callers that need each block
    // once pass it through distinctIds.
    blockIds.append(blockId);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    const TyDbObjectIdArray entityIds = pBlock->entityIds();
    pBlock.close();
    // The block is on the path only while its own entities are walked. Taking it off afterwards
    // lets a sibling branch enter it again, while a block that reaches itself through its contents
    // still ends the recursion.
    path.append(blockId);
    for (const TyDbObjectId& entityId : entityIds) {
        // The class is asked of the id, so entities that are not block references, such as the
        // generated curves, are passed over without being opened.
        const TyRxClass* pClass = entityId.objectClass();
        if (!pClass || !pClass->isDerivedFrom(TyDbBlockReference::desc()))
            continue;
        // The first error ends the whole walk. The path is then left as it stands, which does no
        // harm because no caller continues with it.
        if (const Tyrn::ErrorStatus es = collectBlocks(entityId, path, blockIds); es != Tyrn::eOk)
            return es;
    }
    path.removeLast();
    return Tyrn::eOk;
}

// Each id once, in the order of its first appearance.
TyDbObjectIdArray distinctIds(const TyDbObjectIdArray& ids)
{
    TyDbObjectIdArray distinct;
    // A, B, D, C, D becomes A, B, D, C. Each id is searched for in the result so far, which keeps
    // the outer blocks ahead of those nested in them at first sight.
    for (const TyDbObjectId& id : ids) {
        if (!distinct.contains(id))
            distinct.append(id);
    }
    return distinct;
}

// A reference that is already erased counts as success, so erasing a view's blocks can be repeated
// without an error from this step.
Tyrn::ErrorStatus eraseReference(const TyDbObjectId& referenceId)
{
    if (referenceId.isErased())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForWrite);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    return pReference->erase();
}


}

// The prefix ends in an underscore because the label from the result's header is appended to it: a
// model-space result labelled "Front" is timed as "ModelSpace_Front".
TyString TyDbImpViewRep::timingLabelPrefix() const
{
    switch (sourceType()) {
    case TyDbViewRep::kModelSpaceSource:
        return u"ModelSpace_";
    case TyDbViewRep::kLumbraSource:
        return u"Lumbra_";
    default:
        return brontuleDocumentName(mSourceId) + u"_";
    }
}

// Refills the existing view block from a result in a fixed order: open the block, set up the sink,
// let atHeader take what it needs from the header and supply the transform, then read the
// entities. The caller's callback runs while the block is open for write, and an error from it
// stops the work before any entity is read.
Tyrn::ErrorStatus TyDbImpViewRep::regenerateViewBlock(const TyDbObjectId& viewBlockId,
                                                      const TyDbViewRepHiddenLineData& result,
                                                      TyDbAssocViewRepHatchManager* pHatchManager,
                                                      const HeaderStep& atHeader,
                                                      TyHvViewBlockRegeneration& regeneration)
{
    if (!_logical())
        return Tyrn::eNoGeometry;
    // A plain pointer with explicit close calls is used because locals are destroyed in reverse
    // order: a smart pointer declared before the sink would close the block only after the sink's
    // destructor had run. Each return from here on must therefore close the block first.
    TyDbBlockTableRecord* pBlock = nullptr;
    if (const Tyrn::ErrorStatus es = tydbOpenObject(pBlock, viewBlockId, TyDb::kForWrite); es != Tyrn::eOk)
        return es;
    // The sink erases what was not reused when it goes, after the block was closed.
    TyDbViewRepOutput sink(this, pHatchManager, pBlock);
    sink.setReferenceLineType(mReferenceEdgeLineType);
    TyDbObjectId sectionStyleId;
    TyDbObjectId sectionViewId;
    // The style is handed over only when the search succeeds and finds a non-null one; otherwise
    // the sink is left with the setting it was constructed with.
    if (TyDbAssocViewRepActionBodyUtil::getClosestSectionStyleFromParentViewReps(mpOwner->objectId(), sectionStyleId,
                                                                                 sectionViewId)
            == Tyrn::eOk
        && !sectionStyleId.isNull())
        sink.setSectionViewStyleId(sectionStyleId);
    tybr::DVO::ResultReader reader(result.buffer(), result.bufferSize(), &sink);
    TyGeMatrix3d worldToView;
    if (const Tyrn::ErrorStatus es = atHeader(reader, worldToView); es != Tyrn::eOk) {
        pBlock->close();
        return es;
    }
    // The transform has to reach the sink before readAll, because the entities are delivered to
    // the sink during that call.
    sink.setViewTransform(worldToView);
    reader.readAll();
    // Draw order is applied after reading, when the sink has received all the entities it is to
    // arrange.
    sink.applyDrawOrder();
    // The extents are copied out while the sink exists, and before either status is checked, so
    // they are filled in even when an error is returned. The caller may use them only on eOk.
    regeneration.minPoint = sink.minPoint();
    regeneration.maxPoint = sink.maxPoint();
    regeneration.extentsEmpty = sink.isExtentsEmpty();
    pBlock->close();
    // A reader error takes precedence over one from the sink, so the sink's status is seen only
    // when the result itself was read to the end.
    if (reader.status() != Tyrn::eOk)
        return reader.status();
    return sink.status();
}

// Takes a projection result through to the finished view: block contents first, then viewport,
// border, hatches and image. Each step returns on error, so the later ones can count on the
// earlier ones having succeeded; what was already changed is not rolled back here.
Tyrn::ErrorStatus TyDbImpViewRep::generateGraphicEntities(const TyGePoint3d& basePoint,
                                                          const TyDbViewRepHiddenLineData* pResult,
                                                          TyDbAssocViewRepHatchManager* pHatchManager,
                                                          const TyDbViewRepInfo* pInfo)
{
    if (!pResult)
        return Tyrn::eNoGeometry;
    assertWrite();
    TyString timingLabel = timingLabelPrefix();
    uint64_t sourceViewId = 0;
    tybr::DVO::ImageInfo image;
    // The reader lives only inside regenerateViewBlock, so whatever is needed later (label, source
    // view id, image information) is copied into the locals captured by reference. The camera is
    // set before the transform is computed, so that the view's direction is that of this result.
    const auto atHeader = [&](const tybr::DVO::ResultReader& reader, TyGeMatrix3d& worldToView) {
        timingLabel += reader.label();
        TyHvPerfUtil::writeTimingData(timingLabel.kwszPtr(), kBeginResultsMark);
        setCamera(reader.eye(), reader.target(), reader.upVector());
        sourceViewId = reader.sourceDrawingViewId();
        image = reader.imageInfo();
        return computeViewTransform(worldToView);
    };
    TyHvViewBlockRegeneration regeneration;
    if (const Tyrn::ErrorStatus es =
            regenerateViewBlock(blockTableRecordId(), *pResult, pHatchManager, atHeader, regeneration);
        es != Tyrn::eOk)
        return es;
    // While the reactor reports that it is replacing, the view is identified by its own handle;
    // otherwise the id read from the result's header is kept.
    setBrontuleDrawingViewId(isReplacingBrontule() ? mpOwner->objectId().handle().value() : sourceViewId);

    // The viewport is fitted to the extents just regenerated, so this cannot run before the view
    // block has been filled. The border follows it.
    if (const Tyrn::ErrorStatus es = updateViewport(basePoint, regeneration.minPoint, regeneration.maxPoint);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = updateViewBorder(); es != Tyrn::eOk)
        return es;
    if (pHatchManager) {
        TyGeMatrix3d viewToPaper;
        viewModelSpaceToPaperSpaceXform(viewToPaper);
        if (const Tyrn::ErrorStatus es = pHatchManager->updateViewRepHatches(this, viewToPaper); es != Tyrn::eOk)
            return es;
    }
    // The image has to be taken over before deleteImageFile runs, since that removes the file it
    // comes from. An error up to this point leaves the file in place.
    if (const Tyrn::ErrorStatus es = refreshImage(image, pInfo); es != Tyrn::eOk)
        return es;
    deleteImageFile(image);
    TyHvPerfUtil::writeTimingData(timingLabel.kwszPtr(), kEndResultsMark);
    return Tyrn::eOk;
}

// The two groups of sources treat failure differently: for Lumbra and model-space sources the
// status of updateImageViewport is dropped and eOk returned, while for the others it decides the
// outcome of the whole regeneration.
Tyrn::ErrorStatus TyDbImpViewRep::refreshImage(const tybr::DVO::ImageInfo& image, const TyDbViewRepInfo* pInfo)
{
    const TyDbViewRep::SourceType source = sourceType();
    if (source != TyDbViewRep::kLumbraSource && source != TyDbViewRep::kModelSpaceSource) {
        // A shaded view keeps its image while results bring none.
        if (!image.mPresent && isShaded())
            return Tyrn::eOk;
        return updateImageViewport(image, nullptr);
    }
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    // The reactor is told only about views without external source holders, and before the image
    // viewport is updated.
    if (pReactor && _bodyManager()->externalSourceHolderCount() == 0)
        pReactor->onViewGraphicsGenerated(mpOwner->objectId());
    updateImageViewport(image, pInfo);
    return Tyrn::eOk;
}

// Builds the nesting of a new view: a view block reference is first inserted in model space, then
// moved into a new sketch block whose own reference stays in model space. Model space is held open
// for write throughout, as both insertions append to it.
Tyrn::ErrorStatus TyDbImpViewRep::generateBlockReferenceForView(TyDbViewRepInfo* pInfo, const TyDbObjectId& viewportId)
{
    if (!pInfo)
        return Tyrn::eNullObjectPointer;
    assertWrite();
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpOwner->database()->modelSpaceId(), TyDb::kForWrite);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return pModelSpace.openStatus();
    const TyGePoint3d center = pInfo->center();
    // A centre of (12, 8, 0) puts the reference at (-9988, -9992, 0); z is taken over unchanged.
    const TyGePoint3d position(center.x - kBlockOffset, center.y - kBlockOffset, center.z);
    TyDbObjectId viewBlockId;
    TyDbObjectId viewReferenceId;
    if (const Tyrn::ErrorStatus es = createAndInsertBlock(kSketchBlockName, position, pModelSpace,
                                                          kViewRepBlockReference, viewBlockId, viewReferenceId);
        es != Tyrn::eOk)
        return es;
    // Must be stored before createSketchBlock is called, which reads this member to know which
    // reference the sketch block takes over.
    mViewBlockReferenceId = viewReferenceId;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::makeViewportExclusive(viewportId, false); es != Tyrn::eOk)
        return es;
    {
        // The inner scope closes the reference again before the sketch block takes ownership of
        // it.
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(viewReferenceId, TyDb::kForWrite);
        if (pReference.openStatus() != Tyrn::eOk)
            return pReference.openStatus();
        pReference->setOwnerViewportId(viewportId);
    }
    TyDbObjectId sketchReferenceId;
    if (const Tyrn::ErrorStatus es = createSketchBlock(pModelSpace, viewportId, sketchReferenceId); es != Tyrn::eOk)
        return es;
    replaceSketchManager(sketchReferenceId);
    if (sourceType() == TyDbViewRep::kModelSpaceSource) {
        TyDbObjectId bodyReferenceId;
        findBodyBlockReference(mpOwner->database(), bodyReferenceId);
    }
    return Tyrn::eOk;
}

// Expects mViewBlockReferenceId to name the reference to be taken in. The sketch block's reference
// stands at the origin, so moving the view block reference inside it does not shift the view. Only
// a failed insertion is returned as an error; the steps after it are passed over when an object
// cannot be opened.
Tyrn::ErrorStatus TyDbImpViewRep::createSketchBlock(TyDbBlockTableRecord* pOwner, const TyDbObjectId& viewportId,
                                                    TyDbObjectId& sketchReferenceId)
{
    TyDbObjectId sketchBlockId;
    TyDbObjectId referenceId;
    if (const Tyrn::ErrorStatus es = createAndInsertBlock(kSketchBlockName, TyGePoint3d::kOrigin, pOwner,
                                                          kViewRepBlockReference, sketchBlockId, referenceId);
        es != Tyrn::eOk)
        return es;
    {
        TyDbObjectPointer<TyDbViewRepBlockReference> pReference(referenceId, TyDb::kForWrite);
        if (pReference.openStatus() == Tyrn::eOk)
            pReference->setOwnerViewportId(viewportId);
    }
    TyDbViewRepUtil::setEntityExclusiveViewport(referenceId, viewportId);
    TyDbObjectPointer<TyDbBlockTableRecord> pSketchBlock(sketchBlockId, TyDb::kForWrite);
    if (pSketchBlock.openStatus() == Tyrn::eOk)
        pSketchBlock->assumeOwnershipOf(TyDbObjectIdArray{mViewBlockReferenceId});
    sketchReferenceId = referenceId;
    return Tyrn::eOk;
}

// Gives a view that has its block reference but no sketch block the same nesting that
// generateBlockReferenceForView builds, then redirects what pointed at the old arrangement: the
// sketch manager, the action and the dimensions.
Tyrn::ErrorStatus TyDbImpViewRep::migrateToSketchBlock()
{
    assertWrite();
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpOwner->database()->modelSpaceId(), TyDb::kForWrite);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return pModelSpace.openStatus();
    TyDbObjectId sketchReferenceId;
    if (const Tyrn::ErrorStatus es = createSketchBlock(pModelSpace, viewportId(), sketchReferenceId); es != Tyrn::eOk)
        return es;
    pModelSpace.close();
    replaceSketchManager(sketchReferenceId);
    // The action is reset before the dimensions are moved; if that fails, they keep measuring
    // through the viewport.
    if (const Tyrn::ErrorStatus es = resetActionTopBlockReference(); es != Tyrn::eOk)
        return es;
    // The dimensions measuring the view through its viewport now measure through the sketch
    // block reference.
    TyDbObjectIdArray dimAssocIds;
    tydbGetDimAssocIds(viewportId(), dimAssocIds);
    for (const TyDbObjectId& dimAssocId : dimAssocIds)
        TyDbViewRepUtil::migrateDimAssocObjToSketchBlock(dimAssocId, sketchReferenceId, mpOwner->objectId());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::resetActionTopBlockReference()
{
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pActionBody(mpOwner->ownerId(), TyDb::kForWrite);
    if (pActionBody.openStatus() != Tyrn::eOk)
        return pActionBody.openStatus();
    // The action reads the view's new sketch block reference: the view is only read meanwhile.
    if (const Tyrn::ErrorStatus es = mpOwner->downgradeOpen(); es != Tyrn::eOk)
        return es;
    // The status is held back so that the view is open for write again even when the reset fails,
    // as the caller had it. A failed upgrade is reported in place of the reset's own status.
    const Tyrn::ErrorStatus status = pActionBody->resetTopLevelCompoundId();
    if (const Tyrn::ErrorStatus es = mpOwner->upgradeOpen(); es != Tyrn::eOk)
        return es;
    return status;
}

void TyDbImpViewRep::replaceSketchManager(const TyDbObjectId& sketchReferenceId)
{
    // The old manager goes first, since overwriting the pointer would lose it. The new one is
    // bound to this sketch block reference, so a new reference needs a new manager.
    _deleteSketchManager();
    mpSketchManager = new TyRxSketchManager(mpOwner->objectId(), sketchReferenceId);
}

// Both ids are written only on complete success; a caller that gets an error finds its variables
// unchanged. Once the block is in the table, each failing step erases it again. The owner must
// already belong to a database, from which the block table and current layer are taken.
Tyrn::ErrorStatus TyDbImpViewRep::createAndInsertBlock(const char16_t* name, const TyGePoint3d& position,
                                                       TyDbBlockTableRecord* pOwner, BlockType type,
                                                       TyDbObjectId& blockId, TyDbObjectId& referenceId)
{
    TyDbDatabase* pDatabase = pOwner->database();
    TyDbObjectPointer<TyDbBlockTable> pTable(pDatabase->blockTableId(), TyDb::kForWrite);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
    pBlock.create();
    pBlock->setName(name);
    TyDbObjectId newBlockId;
    if (const Tyrn::ErrorStatus es = addUnderFreeName(pTable, pBlock, name, newBlockId); es != Tyrn::eOk)
        return es;
    // Block and table are closed here because eraseBlock has to open the block for write itself if
    // a later step fails.
    pBlock.close();
    pTable.close();

    TyDbBlockReference* pReference = newReference(type, position, newBlockId);
    if (!pReference) {
        eraseBlock(newBlockId);
        return Tyrn::eOutOfMemory;
    }
    pReference->setLayer(pDatabase->clayer());
    TyDbObjectId newReferenceId;
    if (const Tyrn::ErrorStatus es = pOwner->appendTyDbEntity(newReferenceId, pReference); es != Tyrn::eOk) {
        // A reference that was not appended belongs to no database and has to be deleted here;
        // after a successful append the database owns it and it is only closed.
        delete pReference;
        eraseBlock(newBlockId);
        return es;
    }
    pReference->close();
    blockId = newBlockId;
    referenceId = newReferenceId;
    return Tyrn::eOk;
}

// A null list erases everything in the view block. Otherwise an entity goes only when it is both
// listed and in the block, so ids from elsewhere are not touched. The block itself stays, and
// entities that cannot be opened are skipped.
void TyDbImpViewRep::eraseGraphicEntities(const TyDbObjectIdArray* pEntityIds)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockTableRecordId(), TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        if (pEntityIds && !pEntityIds->contains(entityId))
            continue;
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
        if (pEntity.openStatus() == Tyrn::eOk)
            pEntity->erase();
    }
}

// Works in rounds, because erasing an outer block releases those nested in it. If A holds the only
// reference to B, the first round erases A and the second B. The list shrinks in each round that
// does not return, so the loop ends.
Tyrn::ErrorStatus TyDbImpViewRep::erasePurgeableBlocks(TyDbDatabase* pDatabase, TyDbObjectIdArray& blockIds)
{
    while (!blockIds.isEmpty()) {
        // purge narrows the array it is given, so it works on a copy; blockIds keeps the ones
        // still waiting for a later round.
        TyDbObjectIdArray purgeable = blockIds;
        if (const Tyrn::ErrorStatus es = pDatabase->purge(purgeable); es != Tyrn::eOk)
            return es;
        // What remains is still referenced from elsewhere and stays in the drawing; this counts as
        // success.
        if (purgeable.isEmpty())
            return Tyrn::eOk;
        for (const TyDbObjectId& blockId : purgeable) {
            blockIds.remove(blockId);
            TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
            if (pBlock.openStatus() != Tyrn::eOk)
                return pBlock.openStatus();
            if (const Tyrn::ErrorStatus es = pBlock->erase(); es != Tyrn::eOk)
                return es;
        }
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::eraseBlockReferenceAndBlockTableRecord(const TyDbObjectId& referenceId)
{
    if (referenceId.isNull())
        return Tyrn::eOk;
    TyDbObjectIdArray listed;
    // The blocks are collected first, because the walk starts from the reference. The reference is
    // erased next, since as long as it exists it keeps its block from being purged.
    if (const Tyrn::ErrorStatus es = getAllBTRs(referenceId, listed); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = eraseReference(referenceId); es != Tyrn::eOk)
        return es;
    // A block referenced twice is listed twice but erased once.
    TyDbObjectIdArray blockIds = distinctIds(listed);
    return erasePurgeableBlocks(referenceId.database(), blockIds);
}

Tyrn::ErrorStatus TyDbImpViewRep::getAllBTRs(const TyDbObjectId& referenceId, TyDbObjectIdArray& blockIds)
{
    // The walk starts with an empty path and appends to blockIds without clearing it, so ids the
    // caller already has in there are kept.
    TyDbObjectIdArray path;
    return collectBlocks(referenceId, path, blockIds);
}
