// The operations through which views find or make their source, sources are erased, the
// sources' snapshots are kept and read, and the interactive side asks for keys and highlights.
#include "sources/TyDbViewRepSourceMgr.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSubentId.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbViewRepLogical.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSource.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewrep/TyHvViewData.h"

#include <algorithm>

namespace {

// Connects views with the sources registered in a drawing's manager, which sits in a dictionary
// under the key below. Creating a source gets the manager first, then reuses the parent view's
// source or finds or makes one of the wanted kind; addSource stores a new object, sets its owner
// and only then enters its id in the manager. Erasing lets the database's purge decide whether the
// source may go, then hands it to the manager by kind. Highlighting runs from a source key and
// component path to the views of that source and the matching body instances in their borders.
constexpr const char16_t* kManagerKey = u"HV_VIEWSOURCEMGR";
// Bit 19, value 524288, of the view data's flags; it is read only when a new lumbra source is
// made.
constexpr uint64_t kFlatPatternViewFlag = uint64_t(1) << 19;
constexpr const char16_t* kComponentSubEntityClass = u"TyDbViewBorderComponentSubEntity";

// The manager's id; a status other than eOk, or eMissingCompanion for a null id.
Tyrn::ErrorStatus foundManagerId(TyDbDatabase* pDatabase, bool create, TyDbObjectId& managerId)
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(pDatabase, managerId, create);
        es != Tyrn::eOk)
        return es;
    // A lookup can succeed and still give a null id, so callers would otherwise have to test both.
    return managerId.isNull() ? Tyrn::eMissingCompanion : Tyrn::eOk;
}

// The key of the view manager's active in-memory cloud design; empty without one.
TyString activeLumbraSourceKey(TyDbViewRepModelSpaceViewMgr* pViewMgr)
{
    if (!pViewMgr || !pViewMgr->activeLumbraSource())
        return TyString();
    return pViewMgr->activeLumbraSource()->key();
}

// Adds a new source to the database, owned by the manager, and lets `record` enter it in the
// manager's lists (the manager open for write).
template <class Record>
Tyrn::ErrorStatus addSource(TyDbDatabase* pDatabase, const TyDbObjectId& managerId, TyDbViewRepSource* pNew,
                            TyDbObjectId& sourceId, Record record)
{
    TyDbObjectPointer<TyDbViewRepSource> pSource;
    // The pointer takes the new object before anything can fail, so the early returns below need
    // no cleanup of their own.
    pSource.acquire(pNew);
    TyDbObjectId newId;
    if (const Tyrn::ErrorStatus es = pDatabase->addTyDbObject(newId, pSource.object()); es != Tyrn::eOk)
        return es;
    if (newId.isNull())
        return Tyrn::eMissingCompanion;
    if (const Tyrn::ErrorStatus es = pSource->setOwnerId(managerId); es != Tyrn::eOk)
        return es;
    // The source is closed before the manager is opened for write; from here on its id is enough.
    pSource.close();
    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForWrite);
    if (pManager.openStatus() != Tyrn::eOk)
        return pManager.openStatus();
    record(*pManager.object(), newId);
    // The caller's id is set only after the manager has recorded the source, so on failure it
    // keeps its earlier value.
    sourceId = newId;
    return Tyrn::eOk;
}

// Makes a new source on every call, without looking for one that already names the same file.
Tyrn::ErrorStatus createBrontuleSource(TyDbViewRepInfo& info, TyDbDatabase* pDatabase, const TyDbObjectId& managerId,
                                       TyDbObjectId& sourceId)
{
    return addSource(pDatabase, managerId, new TyDbViewRepBrontuleSource(info.fullFileName()), sourceId,
                     [](TyDbViewRepSourceMgr& manager, const TyDbObjectId& id) { manager.addBrontuleSourceId(id); });
}

// Finds the source of the active design by its key, or makes one with that key as its path, so
// later lookups by the same key find it.
Tyrn::ErrorStatus findOrCreateLumbraSource(TyDbViewRepInfo& info, TyDbDatabase* pDatabase, const TyDbObjectId& managerId,
                                           TyDbObjectId& sourceId)
{
    TyDbViewRepModelSpaceViewMgr* pViewMgr = TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(pDatabase, true, TyString());
    const TyString key = activeLumbraSourceKey(pViewMgr);
    // A cloud design's source is named by its key; without an active design there is none.
    if (key.isEmpty())
        return Tyrn::eNotApplicable;
    TyDbObjectId foundId;
    // Every answer other than eOk is taken as not found and leads to a new source. The search uses
    // its own id variable, so `sourceId` is not touched by a failed one.
    if (TyDbViewRepSourceMgrUtil::getLumbraViewSourceId(pDatabase, key, foundId) == Tyrn::eOk) {
        sourceId = foundId;
        return Tyrn::eOk;
    }
    auto* pNew = new TyDbViewRepLumbraSource;
    pNew->setPath(key);
    // View data may be absent, in which case the source keeps its default type.
    if (info.viewData() && (info.viewData()->flags & kFlatPatternViewFlag))
        pNew->setLumbraSourceType(TyDbViewRepLumbraSource::kLumbraFlatPattern);
    return addSource(pDatabase, managerId, pNew, sourceId,
                     [](TyDbViewRepSourceMgr& manager, const TyDbObjectId& id) { manager.addLumbraSourceId(id); });
}

// A drawing has one model-space source, so an id already registered is returned as it is, without
// a check that the object still opens.
Tyrn::ErrorStatus findOrCreateModelSpaceSource(TyDbDatabase* pDatabase, const TyDbObjectId& managerId, TyDbObjectId& sourceId)
{
    {
        // The inner block closes the manager again, because addSource opens the same object for
        // write.
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForRead);
        if (pManager.openStatus() != Tyrn::eOk)
            return pManager.openStatus();
        if (!pManager->modelSpaceSourceId().isNull()) {
            sourceId = pManager->modelSpaceSourceId();
            return Tyrn::eOk;
        }
    }
    return addSource(pDatabase, managerId, new TyDbViewRepModelSpaceSource, sourceId,
                     [](TyDbViewRepSourceMgr& manager, const TyDbObjectId& id) { manager.setModelSpaceSourceId(id); });
}

// The parent view's source, null without a parent view that opens; eNotApplicable for a parent
// without implementation.
Tyrn::ErrorStatus parentSourceId(const TyDbViewRepInfo& info, TyDbObjectId& sourceId)
{
    TyDbObjectPointer<TyDbViewRep> pParent(info.parentViewRepId(), TyDb::kForRead);
    // A view without a parent is not an error: eOk with `sourceId` left null tells the caller to
    // look further.
    if (pParent.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pParent);
    if (!pImp)
        return Tyrn::eNotApplicable;
    sourceId = pImp->getSourceId();
    return Tyrn::eOk;
}

// The decimal ids of a component path text, each ended by a character that is not a digit.
std::vector<uint64_t> componentPathIds(const TyString& path)
{
    // The value is stored at the first character after a run of digits, so "4/17/203/" gives 4,
    // 17, 203, while "4/17/203" gives 4 and 17. Several separators in a row add nothing, because
    // `inRun` is false by then.
    std::vector<uint64_t> ids;
    uint64_t value = 0;
    bool inRun = false;
    for (const char16_t* p = path; *p; ++p) {
        if (*p >= u'0' && *p <= u'9') {
            value = value * 10 + uint64_t(*p - u'0');
            inRun = true;
            continue;
        }
        if (inRun)
            ids.push_back(value);
        value = 0;
        inRun = false;
    }
    return ids;
}

// The cloud-design key of the view's source; empty for another kind or no source.
TyString lumbraSourceKeyOfView(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || !TyDbImpViewRep::of(pView))
        return TyString();
    // Opening as the lumbra class is itself the test of the kind: a source of another class does
    // not open, and the key comes back empty.
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(TyDbImpViewRep::of(pView)->getSourceId(), TyDb::kForRead);
    if (pSource.openStatus() != Tyrn::eOk)
        return TyString();
    return pSource->path();
}

// Tests membership only: neither order nor position matters, so {17, 4} matches the path 4, 9, 17.
// An empty id list would match everything, which highlightComponent rules out by asking for two
// ids and dropping one.
bool occursInPath(const std::vector<uint64_t>& ids, const std::vector<uint64_t>& occurrencePath)
{
    return std::all_of(ids.begin(), ids.end(), [&occurrencePath](uint64_t id) {
        return std::find(occurrencePath.begin(), occurrencePath.end(), id) != occurrencePath.end();
    });
}

void highlightInBorder(const TyDbObjectId& borderId, uint64_t bodyInstanceId, bool highlight)
{
    TyDbObjectPointer<TyDbEntity> pBorder(borderId, TyDb::kForRead, true);
    if (pBorder.openStatus() != Tyrn::eOk)
        return;
    TyDbObjectIdArray path;
    path.append(borderId);
    // The component is the upper 32 bits of the instance id: 0x0000000500000002 gives 5. Instances
    // that differ only in the lower half therefore address the same component.
    const TyDbSubentId component(tyrxFindTyRxClass(kComponentSubEntityClass), int64_t(bodyInstanceId >> 32));
    const TyDbFullSubentPath subentPath(path, component);
    // Highlights are pushed and popped, so a call with `highlight` false should use the same
    // border and component as the one that pushed.
    if (highlight)
        pBorder->pushHighlight(subentPath, TyGiHighlightStyle::kDefault);
    else
        pBorder->popHighlight(subentPath);
}

// The body instances of the view whose occurrence path holds every id, highlighted in its border.
void highlightInView(const TyDbObjectId& viewId, const std::vector<uint64_t>& ids, bool highlight)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || !TyDbImpViewRep::of(pView))
        return;
    const TyDbImpViewRep* pImp = TyDbImpViewRep::of(pView);
    const TyDbViewRepLogical* pLogical = pImp->logical();
    if (!pLogical)
        return;
    // There is no count to ask for: the first index that gives a null pointer ends the loop.
    for (int32_t n = 0; const TyDbBodyInstanceRep* pInstance = pLogical->getBodyInstanceRepByIndex(n); ++n)
        if (occursInPath(ids, pInstance->occPath()))
            highlightInBorder(pImp->viewBorderId(), pInstance->id(), highlight);
}

}

// Finds the manager through the root dictionary. Without `create` nothing is added, and a missing
// entry comes back as eKeyNotFound. With it, the root dictionary may be made too, and a new
// manager is stored under the key.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::viewRepSourceMgrId(TyDbDatabase* pDatabase, TyDbObjectId& managerId, bool create)
{
    managerId.setNull();
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    const TyDbObjectId rootId = TyDbViewRepStandardUtil::halvornRootDictId(pDatabase, create);
    if (rootId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbDictionary> pRoot(rootId, TyDb::kForRead);
    if (pRoot.openStatus() != Tyrn::eOk)
        return Tyrn::eMissingCompanion;
    const Tyrn::ErrorStatus es = pRoot->getAt(kManagerKey, managerId);
    // Only a missing key leads to a new manager; any other error is passed on, so an entry that
    // could not be looked up is not replaced.
    if (es != Tyrn::eKeyNotFound || !create)
        return es;
    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager;
    pManager.create();
    // The dictionary was opened for read, which is enough for the usual case of an existing
    // manager, and is raised to write only when an entry must be added.
    if (const Tyrn::ErrorStatus upgraded = pRoot->upgradeOpen(); upgraded != Tyrn::eOk)
        return upgraded;
    TyDbObjectId newId;
    if (const Tyrn::ErrorStatus stored = pRoot->setAt(kManagerKey, pManager.object(), newId); stored != Tyrn::eOk)
        return stored;
    managerId = newId;
    return Tyrn::eOk;
}

// Gives a view its source. Any parent source wins over finding or making one, so a child view
// shares the source of its parent. The manager is created first, so it may exist afterwards even
// when the kind of source is turned down.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::createViewRepSource(TyDbViewRepInfo* pInfo, TyDbObjectId& sourceId)
{
    if (!pInfo)
        return Tyrn::eNotApplicable;
    TyDbDatabase* pDatabase = pInfo->database();
    TyDbObjectId managerId;
    if (const Tyrn::ErrorStatus es = foundManagerId(pDatabase, true, managerId); es != Tyrn::eOk)
        return es;
    TyDbObjectId parentId;
    if (const Tyrn::ErrorStatus es = parentSourceId(*pInfo, parentId); es != Tyrn::eOk)
        return es;
    const TyDbViewRep::SourceType kind = pInfo->sourceType();
    // Kinds outside these three stop here, which is why the last return can assume a model-space
    // source.
    if (kind != TyDbViewRep::kBrontuleSource && kind != TyDbViewRep::kLumbraSource && kind != TyDbViewRep::kModelSpaceSource)
        return Tyrn::eNotApplicable;
    // Views of model space and of cloud designs are kept up to date by the drawing's view manager.
    if (kind == TyDbViewRep::kLumbraSource || kind == TyDbViewRep::kModelSpaceSource)
        TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(pDatabase, true, TyString());
    if (!parentId.isNull()) {
        sourceId = parentId;
        return Tyrn::eOk;
    }
    if (kind == TyDbViewRep::kBrontuleSource)
        return createBrontuleSource(*pInfo, pDatabase, managerId, sourceId);
    if (kind == TyDbViewRep::kLumbraSource)
        return findOrCreateLumbraSource(*pInfo, pDatabase, managerId, sourceId);
    return findOrCreateModelSpaceSource(pDatabase, managerId, sourceId);
}

// Erases a source if the database lets it go. One that is already erased, or that purge takes out
// of the candidates, gives eOk with nothing changed, so eOk alone does not mean that the source is
// gone.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::eraseViewRepSource(const TyDbObjectId& sourceId)
{
    if (sourceId.isNull())
        return Tyrn::eMissingCompanion;
    if (sourceId.isErased())
        return Tyrn::eOk;
    TyDbDatabase* pDatabase = sourceId.database();
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    TyDbObjectIdArray candidates;
    candidates.append(sourceId);
    if (const Tyrn::ErrorStatus es = pDatabase->purge(candidates); es != Tyrn::eOk)
        return es;
    // purge edits the array it is given; an id missing from it afterwards is not to be erased.
    if (!candidates.contains(sourceId))
        return Tyrn::eOk;
    TyDbObjectId managerId;
    if (const Tyrn::ErrorStatus es = foundManagerId(pDatabase, false, managerId); es != Tyrn::eOk)
        return es;
    TyDbViewRep::SourceType kind = TyDbViewRep::kSourceNotDefined;
    {
        // The kind is read in its own block, so the source is closed again before the manager
        // opens it for write to erase it.
        TyDbObjectPointer<TyDbViewRepSource> pSource(sourceId, TyDb::kForRead);
        if (pSource.openStatus() != Tyrn::eOk)
            return pSource.openStatus();
        kind = pSource->type();
    }
    TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForWrite);
    if (pManager.openStatus() != Tyrn::eOk)
        return pManager.openStatus();
    if (kind == TyDbViewRep::kBrontuleSource)
        return pManager->eraseBrontuleSourceId(sourceId);
    if (kind == TyDbViewRep::kLumbraSource)
        return pManager->eraseLumbraSourceId(sourceId);
    if (kind == TyDbViewRep::kModelSpaceSource)
        return pManager->eraseModelSpaceSourceId(sourceId);
    return Tyrn::eOk;
}

// ----- Cloud-design sources

Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(const TyDbObjectId& sourceId,
                                                                  const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    // A null id means there is nothing to store into and is not an error, while an id that does
    // not open gives its open status.
    if (sourceId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(sourceId, TyDb::kForWrite);
    if (pSource.openStatus() != Tyrn::eOk)
        return pSource.openStatus();
    pSource->setBodyOccSnapshot(snapshot);
    return Tyrn::eOk;
}

TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(const TyDbObjectId& sourceId)
{
    if (sourceId.isNull())
        return nullptr;
    TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(sourceId, TyDb::kForRead);
    if (pSource.openStatus() != Tyrn::eOk)
        return nullptr;
    return pSource->bodyOccSnapshot();
}

// Compares the key with the path of each listed source and returns the first match. `sourceId` is
// set only on a match; when none fits, the result is eNotApplicable.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::getLumbraViewSourceId(TyDbDatabase* pDatabase, const TyString& key,
                                                                  TyDbObjectId& sourceId)
{
    TyDbObjectId managerId;
    if (const Tyrn::ErrorStatus es = viewRepSourceMgrId(pDatabase, managerId, false); es != Tyrn::eOk)
        return es;
    if (managerId.isNull())
        return Tyrn::eNotApplicable;
    // The ids are copied out so that the manager is closed before the sources are opened one by
    // one.
    TyDbObjectIdArray ids;
    {
        TyDbObjectPointer<TyDbViewRepSourceMgr> pManager(managerId, TyDb::kForRead);
        if (pManager.openStatus() != Tyrn::eOk)
            return pManager.openStatus();
        pManager->getLumbraSourceIds(ids);
    }
    for (const TyDbObjectId& id : ids) {
        TyDbObjectPointer<TyDbViewRepLumbraSource> pSource(id, TyDb::kForRead);
        // An entry that no longer opens, such as a null left by a round trip, is passed over and
        // does not end the search.
        if (pSource.openStatus() != Tyrn::eOk || pSource->path() != key)
            continue;
        sourceId = id;
        return Tyrn::eOk;
    }
    return Tyrn::eNotApplicable;
}

// ----- The interactive side

Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::highlightComponent(TyDbDatabase* pDatabase, const TyString& sourceKey,
                                                               const TyString& componentPath, bool highlight)
{
    if (!pDatabase || sourceKey.isEmpty())
        return Tyrn::eOk;
    std::vector<uint64_t> ids = componentPathIds(componentPath);
    // The first id is dropped below and is not matched against occurrences, so a path needs at
    // least two: "4/17/203/" is matched as 17 and 203.
    if (ids.size() < 2)
        return Tyrn::eOk;
    ids.erase(ids.begin());
    TyDbObjectId sourceId;
    // The id itself is not used again. The lookup makes the call fail for a key without a
    // registered source before all views are gone through.
    if (const Tyrn::ErrorStatus es = getLumbraViewSourceId(pDatabase, sourceKey, sourceId); es != Tyrn::eOk)
        return es;
    TyDbObjectIdArray viewIds;
    TyDbViewRepModelSpaceViewMgr::getAllViewReps(pDatabase, viewIds, false, false);
    // Views are matched by key and not by source id, so every view whose source has this path is
    // treated.
    for (const TyDbObjectId& viewId : viewIds)
        if (viewId.isValid() && lumbraSourceKeyOfView(viewId) == sourceKey)
            highlightInView(viewId, ids, highlight);
    return Tyrn::eOk;
}

// Gives the keys in the order of the borders, leaving out borders without one. Keys are not made
// unique: two borders of views on the same source give the key twice.
Tyrn::ErrorStatus TyDbViewRepSourceMgrUtil::getSSViewSources(const TyDbObjectIdArray& borderIds, std::vector<TyString>& keys)
{
    keys.clear();
    for (const TyDbObjectId& borderId : borderIds) {
        TyString key = getModelSourceIdFromViewBorder(borderId);
        if (!key.isEmpty())
            keys.push_back(std::move(key));
    }
    return Tyrn::eOk;
}

// Goes from the border to its viewport, from there to the view, and from the view to its source's
// key. The result is empty when the border does not open or the view has no lumbra source.
TyString TyDbViewRepSourceMgrUtil::getModelSourceIdFromViewBorder(const TyDbObjectId& borderId)
{
    if (!borderId.isValid() || !borderId.objectClass())
        return TyString();
    TyDbObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return TyString();
    // The viewport id is taken while the border is open; the border is then closed before the view
    // and its source are opened.
    const TyDbObjectId viewportId = pBorder->viewportId();
    pBorder.close();
    TyDbObjectId viewId;
    TyDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId, viewId);
    return lumbraSourceKeyOfView(viewId);
}
