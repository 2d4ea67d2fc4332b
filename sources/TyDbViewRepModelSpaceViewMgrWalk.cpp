// The model-space view manager's walk of model space: through nested block references and
// resolved external references, once per block definition and walk, the rest from the cache.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSurface.h"
#include "output/TyDbViewRepBlockReference.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceTraversal.h"

#include <memory>

namespace {

bool derivesFrom(const TyDbObjectId& id, const TyRxClass* pBase)
{
    const TyRxClass* pClass = id.objectClass();
    return pClass && pBase && pClass->isDerivedFrom(pBase);
}

bool isBody(const TyDbObjectId& id)
{
    return derivesFrom(id, TyDb3dSolid::desc()) || derivesFrom(id, TyDbSurface::desc()) ||
           derivesFrom(id, TyDbRegion::desc());
}

// A block reference that places model geometry, not one that shows a drawing view.
bool isEligibleBlockReference(const TyDbObjectId& id)
{
    return derivesFrom(id, TyDbBlockReference::desc()) && !derivesFrom(id, TyDbViewRepBlockReference::desc());
}

bool startsWith(const TyDbViewRepModelSpaceBodyPath& path, const TyDbViewRepModelSpaceBodyPath& prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!(path[i] == prefix[i]))
            return false;
    }
    return true;
}

// The transform and block of a reference; false when it does not open.
bool readReference(const TyDbObjectId& id, TyGeMatrix3d& transform, TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockReference> pReference(id, TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return false;
    transform = pReference->blockTransform();
    blockId = pReference->blockTableRecord();
    return true;
}

// path must be the way down to the reference without the reference itself, since the segment takes
// its context from the innermost external reference above it.
TyDbViewRepModelSpaceBodyPathSegment segmentOf(const TyDbObjectId& referenceId,
                                               const TyDbViewRepModelSpaceBodyPath& path)
{
    TyDbViewRepModelSpaceBodyPathSegment segment;
    segment.objectId = referenceId;
    segment.handle = referenceId.handle();
    segment.setContextObjectId(innermostExternalReference(path));
    return segment;
}

}

// Starts a walk at model space with an empty path and the identity transform. The cache is cleared
// on both sides because its lists hold only what this visitor let through: another visitor may
// judge visibility differently, and the drawing may change between walks.
Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::traversal(TyDbViewRepModelSpaceBodyOccurrenceVisitor* pVisitor)
{
    if (!mpDb)
        return Tyrn::eInvalidInput;
    const TyDbObjectId modelSpaceId = mpDb->modelSpaceId();
    TyDbViewRepModelSpaceBodyPath path;
    bool goOn = true;
    TyDbViewRepModelSpaceOccurrenceList occurrences;
    mBlockOccurrenceCache.clear();
    const Tyrn::ErrorStatus es = traversal(modelSpaceId, path, TyGeMatrix3d::kIdentity, pVisitor, goOn, occurrences);
    mBlockOccurrenceCache.clear();
    return es;
}

// Walks one block, calling the visitor for the bodies and recursing into block references.
// occurrences returns the bodies with paths and transforms counted from the start of the walk,
// while the cache keeps them relative to this block, so that another reference to it can reuse
// them.
Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::traversal(const TyDbObjectId& blockId,
                                                          TyDbViewRepModelSpaceBodyPath& path,
                                                          const TyGeMatrix3d& transform,
                                                          TyDbViewRepModelSpaceBodyOccurrenceVisitor* pVisitor,
                                                          bool& goOn, TyDbViewRepModelSpaceOccurrenceList& occurrences)
{
    if (const auto cached = mBlockOccurrenceCache.find(blockId); cached != mBlockOccurrenceCache.end()) {
        occurrences.clear();
        occurrences.reserve(cached->second.size());
        // Rebases the cached occurrences onto this reference: a body at x = 5 inside the block,
        // met through a reference moved by 30 along x, comes out at 35. The visitor is called
        // again because this is another occurrence of the same body.
        for (const TyDbViewRepModelSpaceOccurrence& relative : cached->second) {
            TyDbViewRepModelSpaceBodyPath fullPath = path;
            fullPath.insert(fullPath.end(), relative.bodyPath().begin(), relative.bodyPath().end());
            occurrences.emplace_back(fullPath, relative.bodyObjId(), transform * relative.transform());
            pVisitor->visit(&occurrences.back());
        }
        return Tyrn::eOk;
    }
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    if (pBlock->isFromExternalReference()) {
        // An unresolved external reference counts as an empty block, not as an error, and is not
        // cached.
        if (pBlock->xrefStatus() != TyDb::kXrfResolved)
            return Tyrn::eOk;
        pVisitor->onExternalReference(pBlock.object());
    }
    TyDbBlockTableRecordIterator* pIterator = nullptr;
    if (const Tyrn::ErrorStatus es = pBlock->newIterator(pIterator); es != Tyrn::eOk)
        return es;
    const std::unique_ptr<TyDbBlockTableRecordIterator> pEntities(pIterator);
    TyDbViewRepModelSpaceOccurrenceList found;
    for (; !pEntities->done() && goOn; pEntities->step()) {
        TyDbObjectId id;
        pEntities->getEntityId(id);
        if (id.isNull() || id.isErased())
            continue;
        // The path is empty only for entities lying directly in model space, so acceptTopLevel is
        // not asked about what lies inside a block.
        if (path.empty() && !pVisitor->acceptTopLevel(id))
            continue;
        if (isEligibleBlockReference(id)) {
            TyGeMatrix3d blockTransform;
            TyDbObjectId referencedId;
            if (!pVisitor->isVisible(id) || !readReference(id, blockTransform, referencedId))
                continue;
            // path is shared by the whole recursion, so the segment may stay on it only while the
            // block is walked, and the push needs its pop before the loop goes on.
            path.push_back(segmentOf(id, path));
            TyDbViewRepModelSpaceOccurrenceList inner;
            // The reference's own transform applies first, then the enclosing one. A nested block
            // that does not open leaves inner empty and the walk goes on with the next entity.
            // goOn is passed by reference, so a stop inside ends the outer loops too.
            traversal(referencedId, path, transform * blockTransform, pVisitor, goOn, inner);
            found.insert(found.end(), inner.begin(), inner.end());
            path.pop_back();
            continue;
        }
        if (!isBody(id) || !pVisitor->isVisible(id) || isExcludedFromSnapshot(id))
            continue;
        found.emplace_back(path, id, transform);
        goOn = pVisitor->visit(&found.back());
    }
    // The caller's copy is taken before the list is made relative. With path {A}, bodies at {A}
    // and {A, B} are cached as {} and {B}; a later reference C turns them into {C} and {C, B}.
    occurrences = found;
    makePathRelativeTo(found, path);
    makeTransformRelativeTo(found, transform);
    // After an early stop this list may be incomplete, but no loop goes on to read it and the
    // starter of the walk clears the cache.
    mBlockOccurrenceCache.emplace(blockId, std::move(found));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::makePathRelativeTo(TyDbViewRepModelSpaceOccurrenceList& occurrences,
                                                                   const TyDbViewRepModelSpaceBodyPath& prefix)
{
    for (TyDbViewRepModelSpaceOccurrence& occurrence : occurrences) {
        TyDbViewRepModelSpaceBodyPath& path = occurrence.bodyPath();
        if (startsWith(path, prefix))
            path.erase(path.begin(), path.begin() + std::ptrdiff_t(prefix.size()));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::makeTransformRelativeTo(
    TyDbViewRepModelSpaceOccurrenceList& occurrences, const TyGeMatrix3d& transform)
{
    // Undoes the enclosing placement: with a move by 10 along x, a body at 15 becomes 5. The
    // transform must be invertible.
    const TyGeMatrix3d inverse = transform.inverse();
    for (TyDbViewRepModelSpaceOccurrence& occurrence : occurrences)
        occurrence.setTransform(inverse * occurrence.transform());
    return Tyrn::eOk;
}

// Walks one block as seen through a reference in model space. The path starts with that reference,
// so it is not empty and acceptTopLevel is not called.
void TyDbViewRepModelSpaceViewMgr::walkReferencedBlock(const TyDbObjectId& referenceId, const TyDbObjectId& blockId,
                                                       const TyGeMatrix3d& blockTransform,
                                                       TyDbViewRepModelSpaceBodyOccurrenceVisitor* pVisitor)
{
    TyDbViewRepModelSpaceBodyPath path = {segmentOf(referenceId, {})};
    bool goOn = true;
    TyDbViewRepModelSpaceOccurrenceList occurrences;
    mBlockOccurrenceCache.clear();
    traversal(blockId, path, blockTransform, pVisitor, goOn, occurrences);
    mBlockOccurrenceCache.clear();
}

// Walks model space again only when the snapshot is marked out of date. The pointer returned is to
// the manager's own member, whose contents the next rebuild replaces.
TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyDbViewRepModelSpaceViewMgr::getOccurrenceSnapshot()
{
    if (!mSnapshotNeedUpdate)
        return &mSnapshot;
    TyDbObjectIdArray selectedIds;
    getAllMSViewsSelectedObjIds(&selectedIds);
    TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor visitor(selectedIds);
    traversal(&visitor);
    mSnapshot = std::move(visitor.snapshot());
    mSnapshotNeedUpdate = false;
    return &mSnapshot;
}

bool TyDbViewRepModelSpaceViewMgr::containBody()
{
    TyDbViewRepModelSpaceContainBodyOccurrenceVisitor visitor;
    traversal(&visitor);
    return visitor.found();
}

// A body qualifies when it is visible. A block reference must be visible and also lead to a body
// somewhere in its nested content, so a reference to a block of plain lines is refused.
bool TyDbViewRepModelSpaceViewMgr::isValidMSselection(const TyDbObjectId& id)
{
    if (!mpDb || id.database() != mpDb)
        return false;
    if (!isEligibleBlockReference(id))
        return isBody(id) && isVisibleInSnapshot(id, true);
    TyGeMatrix3d blockTransform;
    TyDbObjectId blockId;
    if (!isVisibleInSnapshot(id, true) || !readReference(id, blockTransform, blockId))
        return false;
    TyDbViewRepModelSpaceContainBodyOccurrenceVisitor visitor;
    walkReferencedBlock(id, blockId, blockTransform, &visitor);
    return visitor.found();
}

// Collects the bodies and the block references of model space that hold models. A reference goes
// in by its own id, once, however many bodies lie in it. ids is filled only at the end, so a false
// result leaves it empty.
bool TyDbViewRepModelSpaceViewMgr::collectAllMSmodels(TyDbObjectIdArray& ids, bool layerTest)
{
    ids.removeAll();
    if (!mpDb)
        return false;
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(mpDb->modelSpaceId(), TyDb::kForRead);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return false;
    TyDbObjectIdArray collected;
    for (const TyDbObjectId& id : pModelSpace->entityIds()) {
        if (id.isNull() || id.isErased() || !isVisibleInSnapshot(id, layerTest))
            continue;
        if (isBody(id)) {
            collected.append(id);
            continue;
        }
        if (!isEligibleBlockReference(id))
            continue;
        TyGeMatrix3d blockTransform;
        TyDbObjectId blockId;
        if (!readReference(id, blockTransform, blockId))
            return false;
        TyDbViewRepModelSpaceCollectionVisitor visitor(layerTest);
        walkReferencedBlock(id, blockId, blockTransform, &visitor);
        if (!visitor.ids().isEmpty())
            collected.append(id);
    }
    ids = collected;
    return true;
}
