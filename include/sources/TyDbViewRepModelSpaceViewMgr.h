#pragma once
// The per-database manager of model-space views: the working folder in which the files the
// projection engine reads are written, whether the snapshot of model-space bodies must be
// rebuilt, the selection context that decides which model-space objects take part, the
// database reactor that marks the snapshot out of date and the per-view cache of out-of-date
// answers.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "sources/TyMemLumbraSource.h"

#include <map>
#include <memory>

class TyDbDatabase;
class TyDbViewRepModelSpaceBodyOccurrenceVisitor;
class TyDbViewRepModelSpaceNullGuidBodyMgr;
class TyDbViewRepModelSpaceReactor;
class TyDbViewRepModelSpaceViewMgrDefaultContext;

// Which top-level model-space objects (bodies or block references) take part in the snapshot;
// an empty answer means all of model space.
class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrContext {
public:
    // Fills `pIds`; does nothing for a null `pIds`.
    virtual void getAllSelectedObjIds(TyDbObjectIdArray* pIds) = 0;
    virtual ~TyDbViewRepModelSpaceViewMgrContext();
};

// What the existing model-space views of the database show together.
class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrDefaultContext : public TyDbViewRepModelSpaceViewMgrContext {
public:
    explicit TyDbViewRepModelSpaceViewMgrDefaultContext(TyDbDatabase* pDb);
    void getAllSelectedObjIds(TyDbObjectIdArray* pIds) override;

private:
    TyDbDatabase* mpDb;
};

// The existing selections with those of a view about to be created.
class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrCreateContext : public TyDbViewRepModelSpaceViewMgrContext {
public:
    TyDbViewRepModelSpaceViewMgrCreateContext(TyDbDatabase* pDb, const TyDbObjectIdArray& ids);
    void getAllSelectedObjIds(TyDbObjectIdArray* pIds) override;

private:
    TyDbDatabase* mpDb;
    TyDbObjectIdArray mIds;
};

// The selections of every other view with those newly chosen for an edited view; the edited
// view, its direct children and the views sharing its selection set do not count.
class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrEditContext : public TyDbViewRepModelSpaceViewMgrContext {
public:
    TyDbViewRepModelSpaceViewMgrEditContext(TyDbDatabase* pDb, const TyDbObjectId& viewId,
                                            const TyDbObjectIdArray& ids);
    void getAllSelectedObjIds(TyDbObjectIdArray* pIds) override;

private:
    TyDbDatabase* mpDb;
    TyDbObjectId mViewId;
    TyDbObjectIdArray mIds;
};

class TYHV_EXPORT TyDbViewRepModelSpaceViewMgr {
public:
    // With a database the manager's reactor is added to it for the manager's whole life.
    TyDbViewRepModelSpaceViewMgr(TyDbDatabase* pDb, TyString folder);
    // Takes the reactor off the database; an installed override context stays its owner's.
    ~TyDbViewRepModelSpaceViewMgr();
    TyDbViewRepModelSpaceViewMgr(const TyDbViewRepModelSpaceViewMgr&) = delete;
    TyDbViewRepModelSpaceViewMgr& operator=(const TyDbViewRepModelSpaceViewMgr&) = delete;

    TyDbDatabase* database() const { return mpDb; }

    // Replaces the working folder in which the manager writes the exchange files.
    void setDirectory(TyString folder);
    // The folder with one backslash at its end; empty for an empty folder.
    TyString getDirectoryEndsWithBackSlash() const;
    // "Halvorn_OccInfo.hvi" in the working folder (both the same path).
    TyString manifestFilePath() const;
    TyString lumbraManifestFilePath() const;
    TyString lumbraFolder() const;

    // The snapshot of model-space bodies, rebuilt first when marked: the bodies of the objects
    // the current context selects (all of model space for none).
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot* getOccurrenceSnapshot();
    // Marks the snapshot for rebuilding; marking it empties the per-view cache. A value the flag
    // already has changes nothing.
    void setSnapshotNeedUpdate(bool needUpdate);
    bool isSnapshotNeedUpdate() const;

    // The context that takes the place of the default one while set; never deleted here.
    void setOverrideContext(TyDbViewRepModelSpaceViewMgrContext* pContext);
    TyDbViewRepModelSpaceViewMgrContext* getOverrideContext() const;
    // The ids the current context answers; nothing for a null `pIds`.
    void getAllMSViewsSelectedObjIds(TyDbObjectIdArray* pIds);
    // The union of the selections of the database's model-space views, empty as soon as one
    // view shows all of model space.
    static void getAllExistingMSViewsSelectedObjIds(TyDbDatabase* pDb, TyDbObjectIdArray* pIds);

    // The per-view cache of out-of-date answers.
    std::map<TyDbObjectId, bool>& mapViewRepObjId2Dirty() { return mMapViewRepObjId2Dirty; }
    // Empties the per-view cache and drops the designs the in-memory sources cached, so that
    // the next question reads their files again.
    void clearMapViewRepObjId2Dirty();

    // The views of a layout: all of them with both flags false, else those of one source kind
    // (cloud design when `cloudDesign`, else model space).
    static Tyrn::ErrorStatus getViewsOnTheSheet(const TyDbObjectId& layoutId, TyDbObjectIdArray& ids,
                                                bool modelSpace, bool cloudDesign);
    // The views of every layout of the database, by getViewsOnTheSheet; eInvalidInput for a null
    // database.
    static Tyrn::ErrorStatus getAllViewReps(TyDbDatabase* pDb, TyDbObjectIdArray& ids, bool modelSpace,
                                            bool cloudDesign);
    static Tyrn::ErrorStatus getAllModelSpaceViews(TyDbDatabase* pDb, TyDbObjectIdArray& ids);
    // The number of distinct sources of the views getViewsOnTheSheet gives into `ids`.
    static int getModelSourceNumsFromViewsOnTheSheet(const TyDbObjectId& layoutId, TyDbObjectIdArray& ids,
                                                     bool modelSpace, bool cloudDesign);

    // Deletes from the temporary folder the occurrence-information file and every body file the
    // managers wrote there; failures are ignored and the answer is always 0. Files in other
    // working folders stay.
    static Tyrn::ErrorStatus deleteDumpedFiles();
    // deleteDumpedFiles for the module's unload: nothing that goes wrong leaves it.
    static Tyrn::ErrorStatus clear();

    // Walks all of model space, handing every body occurrence to the visitor; eInvalidInput
    // without database, else the status of opening model space. The block cache is emptied
    // before and after, so that no walk answers from another's entries.
    Tyrn::ErrorStatus traversal(TyDbViewRepModelSpaceBodyOccurrenceVisitor* pVisitor);
    // Walks one block reached along `path` with `transform`; `goOn` turns false when the visitor
    // stops the walk, `occurrences` receives the block's occurrences. A block walked before
    // answers from the cache with no further test.
    Tyrn::ErrorStatus traversal(const TyDbObjectId& blockId, TyDbViewRepModelSpaceBodyPath& path,
                                const TyGeMatrix3d& transform, TyDbViewRepModelSpaceBodyOccurrenceVisitor* pVisitor,
                                bool& goOn, TyDbViewRepModelSpaceOccurrenceList& occurrences);
    // Removes the leading `prefix` from every path that starts with it.
    static Tyrn::ErrorStatus makePathRelativeTo(TyDbViewRepModelSpaceOccurrenceList& occurrences,
                                                const TyDbViewRepModelSpaceBodyPath& prefix);
    // Each transform T becomes `transform` inverted times T.
    static Tyrn::ErrorStatus makeTransformRelativeTo(TyDbViewRepModelSpaceOccurrenceList& occurrences,
                                                     const TyGeMatrix3d& transform);
    // Whether model space shows a body that is not excluded from snapshots.
    bool containBody();
    // Whether a picked object of this database may take part in a view: a shown body, or a
    // shown block reference holding one.
    bool isValidMSselection(const TyDbObjectId& id);
    // The top-level objects of model space that are bodies or hold one, in model-space order;
    // false (and nothing) when model space or one of its block references does not open.
    bool collectAllMSmodels(TyDbObjectIdArray& ids, bool layerTest);

    // Writes what the projection engine needs into the working folder: a body file for every
    // body listed (an existing one rewritten only for a body named in `bodyIds`) and the
    // occurrence information of what changed since the views were generated; `force` lists the
    // unchanged occurrences too. The old occurrence information goes
    // first, so that a dump that fails leaves none: eInvalidInput for an empty folder, the
    // status of a body file that could not be written, eFileAccessErr for the list itself.
    Tyrn::ErrorStatus dumpToSAB(bool force, const TyDbObjectIdArray& bodyIds, int saveVersion);
    // The body file of one record, named by its GUID, in `folder`; an existing one is kept
    // unless `forced`. The status of opening the body or of saving it.
    Tyrn::ErrorStatus bodyOut(const TyString& folder, const TyDbViewRepModelSpaceBodyRecord& record, bool forced,
                              int saveVersion);
    // The GUIDs given to bodies without one, made on first use.
    TyDbViewRepModelSpaceNullGuidBodyMgr* getNullGuidBodyMgr();

    // ----- In-memory cloud-design sources, by key, owned by the manager
    // The source of exactly that key, or null.
    TyMemLumbraSource* getMemLumbraSource(const TyString& key) const;
    // The source of that key, made for the manager's database when there is none yet; the active
    // source stays as it was.
    TyMemLumbraSource* addMemLumbraSource(const TyString& key);
    // The source whose design the cloud-design views being made show; null when there is none.
    TyMemLumbraSource* activeLumbraSource() const { return mpActiveLumbraSource; }
    // Makes one of the manager's sources (or none, for null) the active one; a source the
    // manager does not own is refused and the active source stays as it was.
    void setActiveLumbraSource(TyMemLumbraSource* pSource);
    // The design that source reads for `pDb`; null for a null source.
    static TyDbViewRepModelSpaceBodyOccurrenceSnapshot* getLumbraOccurrenceSnapshot(TyDbDatabase* pDb,
                                                                                   TyMemLumbraSource* pSource);
    // Every source in key order (a comparison of the 16-bit code units).
    const std::map<TyString, std::unique_ptr<TyMemLumbraSource>>& memLumbraSources() const
    {
        return mMemLumbraSources;
    }

    // ----- Out-of-date and unresolved model-space views, and the views' flags after regenerating

    // Whether the stored model-space snapshot differs from the current one over all objects.
    bool isModelSpaceSnapshotOutOfDate();
    // Whether the stored snapshot (an empty one when the drawing has no model-space source)
    // differs from `snapshot` under the top-level objects `ids` (all of them for none); false for
    // a null database.
    static bool isModelSpaceSnapshotOutOfDate(TyDbDatabase* pDb, const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot,
                                              const TyDbObjectIdArray& ids);
    // A view is dirty when its persistent flag is set or its part of the snapshot changed; a view
    // that does not open is not. Unless `bypassCache`, the answer comes from, and goes into, the
    // per-view cache while the snapshot is current.
    bool isModelSpaceViewDirty(const TyDbObjectId& viewId, bool bypassCache);
    // Whether a body or a block reference the view was generated from can no longer be reached:
    // an id that is neither in memory nor erased. With `ignoreExternalReferences`, bodies inside
    // external references and an external reference that cannot be read never count. A view that
    // does not open is unresolved, one of another source kind is not.
    static bool isModelSpaceViewUnresolved(const TyDbObjectId& viewId, bool ignoreExternalReferences);
    // After the views `ids` were regenerated: clears their flags when the snapshot did not
    // change; otherwise flags every other view whose part changed and stores the current snapshot
    // (eInvalidInput without database, else the status of storing it).
    Tyrn::ErrorStatus updateModelSpaceViewSnapshot(const TyDbObjectIdArray& ids);
    // Stores the current (or the given) snapshot into the drawing's model-space source;
    // eInvalidInput without database.
    Tyrn::ErrorStatus doUpdateModelSpaceViewSnapshot();
    static Tyrn::ErrorStatus doUpdateModelSpaceViewSnapshot(TyDbDatabase* pDb,
                                                            const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
    // Sets the persistent flag of every model-space view not in `ids` whose part of the snapshot
    // changed, then clears the flags of `ids`. Views that do not open are passed over; eOk.
    Tyrn::ErrorStatus setModelSpaceViewsDirtyExcept(const TyDbObjectIdArray& ids);
    // Clears the persistent flag of each view of `ids` that opens for write; eOk.
    Tyrn::ErrorStatus clearDirtyFlag(const TyDbObjectIdArray& ids);
    // Enters or overwrites the view's cached answer; eOk.
    Tyrn::ErrorStatus cacheViewRepDirtyStatus(const TyDbObjectId& viewId, bool dirty);

    // ----- Out-of-date and unresolved cloud-design views, by the in-memory source of their key

    // A view is dirty when its persistent flag is set or, while no ViewDirtyCheckDisabler lives,
    // when the in-memory source of its design's key is out of date; a view, source or in-memory
    // source that cannot be found makes it not dirty. No cache is used.
    bool isLumbraViewDirty(const TyDbObjectId& viewId);
    // Whether the design-information file of the view's design cannot be read; a view or source
    // that does not open is unresolved, a design without in-memory source is not.
    static bool isLumbraViewUnresolved(const TyDbObjectId& viewId);
    // The in-memory source's own answer; false for null.
    bool isLumbraSnapshotOutOfDate(TyMemLumbraSource* pSource);
    // Whether `pSnapshot` differs from what the persistent source of that key stores; false for a
    // null source.
    static bool isLumbraSnapshotOutOfDate(TyMemLumbraSource* pSource,
                                          const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pSnapshot);
    // Whether any in-memory source, in key order, is out of date.
    bool isLumbraSnapshotOutOfDate();
    // After the cloud-design views `ids` were regenerated: clears their flags when no design
    // changed; otherwise flags every other view of a changed design and stores the designs of
    // `ids` as their sources' snapshots (the first failing status of storing one).
    Tyrn::ErrorStatus updateLumbraViewSnapshot(const TyDbObjectIdArray& ids);
    // Stores the design each in-memory source of the views `ids` reads as the snapshot of its
    // persistent source, each design once; the first failing status.
    Tyrn::ErrorStatus doUpdateLumbraViewSnapshot(const TyDbObjectIdArray& ids);
    // Stores `snapshot` as the snapshot of the persistent source of that in-memory source;
    // eInvalidInput for a null source.
    static Tyrn::ErrorStatus doUpdateLumbraViewSnapshot(TyMemLumbraSource* pSource,
                                                        const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
    // Sets the persistent flag of every cloud-design view not in `ids` whose design changed,
    // then clears the flags of `ids`. Views that do not open are passed over; eOk.
    Tyrn::ErrorStatus setLumbraViewsDirtyExcept(const TyDbObjectIdArray& ids);
    // Whether a design read by an in-memory source holds a body of source type 2.
    bool hasTrail();
    // Gives each stored body record of a design the visual material the design file now names,
    // record by record, when stored and read designs hold as many records.
    void migrateVisualMaterialInBodyRecords();

    // Writes the occurrence information of the active cloud design into the working folder:
    // what changed since its views were generated (every occurrence when `force`), against the
    // snapshot its persistent source keeps. The old list goes first, so that a dump that fails
    // leaves none: eInvalidInput for an empty folder, eNotApplicable without active source or
    // when its design cannot be read, eFileAccessErr for a list that cannot be written.
    Tyrn::ErrorStatus dumpLumbraToSAB(bool force);

private:
    // Walks the block of one top-level reference with a visitor that stops early; the cache is
    // emptied before and after, as the visitor's partial answers fit no other walk.
    void walkReferencedBlock(const TyDbObjectId& referenceId, const TyDbObjectId& blockId,
                             const TyGeMatrix3d& blockTransform, TyDbViewRepModelSpaceBodyOccurrenceVisitor* pVisitor);

    TyDbDatabase* mpDb;
    TyString mFolder;
    bool mSnapshotNeedUpdate = true;
    std::unique_ptr<TyDbViewRepModelSpaceReactor> mpReactor;
    TyDbViewRepModelSpaceViewMgrContext* mpOverrideContext = nullptr;
    std::unique_ptr<TyDbViewRepModelSpaceViewMgrDefaultContext> mpDefaultContext;
    std::unique_ptr<TyDbViewRepModelSpaceNullGuidBodyMgr> mpNullGuidBodyMgr;
    std::map<TyDbObjectId, bool> mMapViewRepObjId2Dirty;
    // Block definition -> its occurrences relative to the block, for one walk.
    std::map<TyDbObjectId, TyDbViewRepModelSpaceOccurrenceList> mBlockOccurrenceCache;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot mSnapshot;
    std::map<TyString, std::unique_ptr<TyMemLumbraSource>> mMemLumbraSources;
    TyMemLumbraSource* mpActiveLumbraSource = nullptr;
};

// Installs a context on the manager of a database for as long as the switcher lives; every
// change marks the snapshot for rebuilding. A database without manager is left alone.
class TYHV_EXPORT TyDbViewRepModelSpaceViewMgrContextSwitcher {
public:
    explicit TyDbViewRepModelSpaceViewMgrContextSwitcher(TyDbDatabase* pDb);
    // Installs `pContext`, a context allocated with new.
    TyDbViewRepModelSpaceViewMgrContextSwitcher(TyDbDatabase* pDb, TyDbViewRepModelSpaceViewMgrContext* pContext);
    // Installs `pContext` in place of the current one, which goes back to whoever made it: the
    // switcher deletes only the context it installed last.
    void switchContext(TyDbViewRepModelSpaceViewMgrContext* pContext);
    // Deletes the context this switcher installed last when it is still installed, and puts
    // back the one that was installed before the switcher's first.
    ~TyDbViewRepModelSpaceViewMgrContextSwitcher();
    TyDbViewRepModelSpaceViewMgrContextSwitcher(const TyDbViewRepModelSpaceViewMgrContextSwitcher&) = delete;
    TyDbViewRepModelSpaceViewMgrContextSwitcher& operator=(const TyDbViewRepModelSpaceViewMgrContextSwitcher&) =
        delete;

private:
    TyDbViewRepModelSpaceViewMgr* manager() const;
    void install(TyDbViewRepModelSpaceViewMgrContext* pContext);

    TyDbDatabase* mpDb;
    bool mInstalled = false;
    TyDbViewRepModelSpaceViewMgrContext* mpPrevious = nullptr;
    TyDbViewRepModelSpaceViewMgrContext* mpInstalled = nullptr;
};
