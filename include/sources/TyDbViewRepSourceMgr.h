#pragma once
// The register of a drawing's model sources, kept under "HV_VIEWSOURCEMGR" in the
// model-documentation root dictionary: the one model-space source, the cloud-design sources
// (each key once) and the mechanical-design sources (one per base view that made one). It owns
// them; sources leave the drawing through it. In front of it, the operations through which views
// find or make their source, sources are erased and the sources' snapshots are kept.
#include "TyHvExport.h"
#include "db/TyDbCompositionManager.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

#include <vector>

class TyDbDatabase;
class TyDbIdMapping;
class TyDbViewRepInfo;
class TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

class TYHV_EXPORT TyDbViewRepSourceMgr : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepSourceMgr);
    TyDbViewRepSourceMgr();
    ~TyDbViewRepSourceMgr() override;

    TyDbObjectId modelSpaceSourceId() const;
    void setModelSpaceSourceId(const TyDbObjectId& sourceId);

    // Appends the id unless the list holds it already.
    void addLumbraSourceId(const TyDbObjectId& sourceId);
    // Removes every entry equal to a non-null id.
    void removeLumbraSourceId(const TyDbObjectId& sourceId);
    void getLumbraSourceIds(TyDbObjectIdArray& sourceIds) const;
    // Appends the id, duplicates included.
    void addBrontuleSourceId(const TyDbObjectId& sourceId);
    void removeBrontuleSourceId(const TyDbObjectId& sourceId);
    void getBrontuleSourceIds(TyDbObjectIdArray& sourceIds) const;

    // Erase the source, opened for write as its class, and forget it (the list entry goes
    // whatever the erase answered). The status of the open or of the erase. The manager is open
    // for write.
    Tyrn::ErrorStatus eraseModelSpaceSourceId(const TyDbObjectId& sourceId);
    Tyrn::ErrorStatus eraseLumbraSourceId(const TyDbObjectId& sourceId);
    Tyrn::ErrorStatus eraseBrontuleSourceId(const TyDbObjectId& sourceId);

    // The cloud-design list travels in drawing files only in a round-trip section, written
    // before every save; reading takes it out again, and from drawings up to version 31 the
    // older single-source section when the current one lists nothing.
    Tyrn::ErrorStatus roundTripOut();
    Tyrn::ErrorStatus roundTripIn();
    Tyrn::ErrorStatus roundTripIn2014();

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    struct Lists {
        TyDbObjectId modelSpaceSourceId;
        std::vector<TyDbObjectId> lumbraSourceIds;
        std::vector<TyDbObjectId> brontuleSourceIds;
    };

    // The cloud list of a round-trip section read whole before the section is taken out.
    Tyrn::ErrorStatus takeRoundTrip(const char16_t* sectionName, bool singleSource, std::vector<TyDbObjectId>& ids);
    // After the record of a file: the sections that carry the cloud list.
    Tyrn::ErrorStatus takeFileRoundTrips(int version, Lists& read);
    Tyrn::ErrorStatus finishReading(TyDb::FilerType filerType, int version, Lists& read, TyDbFiledHostPart& part);

    Lists mLists;
};

// Writes into the registry, the cloud-design sources and the other objects that keep data for
// older readers their round-trip sections, just before each of them is written to a drawing file.
class TYHV_EXPORT TyDbViewRepSourceMgrCompositionReactor : public TyDbCompositionReactor {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepSourceMgrCompositionReactor);
    Tyrn::ErrorStatus onComposeObject(TyDbCompositionData* pData, TyDbObject* pObject) override;

    // The one instance the registration pass adds to the host's composition manager.
    static TyDbViewRepSourceMgrCompositionReactor* instance();
    // Registration rows: add the instance to the host's manager / take it off (a host without a
    // composition manager has nothing to do).
    static void addToCompositionManager();
    static void removeFromCompositionManager();
};

namespace TyDbViewRepSourceMgrUtil {

// The id of the database's source manager. eInvalidInput for no database, eMissingCompanion
// without a root dictionary; without `create` a missing manager is eKeyNotFound and the null id.
TYHV_EXPORT Tyrn::ErrorStatus viewRepSourceMgrId(TyDbDatabase* pDatabase, TyDbObjectId& managerId, bool create);

// Finds or makes the source of the view the record describes and writes its id: a view with a
// parent shares the parent's; mechanical-design base views each get a new one; cloud-design
// views share the source of their design's key; all model-space views share one.
// eNotApplicable for a null record, a parent without implementation or an unknown kind.
TYHV_EXPORT Tyrn::ErrorStatus createViewRepSource(TyDbViewRepInfo* pInfo, TyDbObjectId& sourceId);

// Erases a source nothing refers to any more; one still referred to stays (eOk).
TYHV_EXPORT Tyrn::ErrorStatus eraseViewRepSource(const TyDbObjectId& sourceId);

// The snapshot of the database's model-space source.
TYHV_EXPORT Tyrn::ErrorStatus setModelSpaceViewSnapshot(TyDbDatabase* pDatabase,
                                                        const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
// A copy of the stored snapshot with the ids inside external references found again; `snapshot`
// stays as it was when nothing is stored.
TYHV_EXPORT Tyrn::ErrorStatus getModelSpaceViewSnapshot(TyDbDatabase* pDatabase,
                                                        TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
// Whether `snapshot` differs from the stored one (true when that cannot be read).
TYHV_EXPORT bool isModelSpaceSnapshotOutOfDate(TyDbDatabase* pDatabase,
                                               const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
TYHV_EXPORT TyDbObjectId modelSpaceViewSourceId(TyDbDatabase* pDatabase);
TYHV_EXPORT Tyrn::ErrorStatus fixupModelSpaceViewSnapshot(TyDbDatabase* pDatabase, TyDbIdMapping& idMap);

// The snapshots and keys of cloud-design sources.
TYHV_EXPORT Tyrn::ErrorStatus setLumbraViewSnapshot(const TyDbObjectId& sourceId,
                                                    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
// The snapshot the source keeps (it stays the source's), or null.
TYHV_EXPORT TyDbViewRepModelSpaceBodyOccurrenceSnapshot* getLumbraViewSnapshot(const TyDbObjectId& sourceId);
// The first cloud-design source whose key is exactly `key`; eNotApplicable when there is none.
TYHV_EXPORT Tyrn::ErrorStatus getLumbraViewSourceId(TyDbDatabase* pDatabase, const TyString& key, TyDbObjectId& sourceId);

// For the interactive side: highlights (or unhighlights) in the borders of the design's views
// the body instances whose occurrence path holds every id of `componentPath` after its first.
TYHV_EXPORT Tyrn::ErrorStatus highlightComponent(TyDbDatabase* pDatabase, const TyString& sourceKey,
                                                 const TyString& componentPath, bool highlight);
// The cloud-design keys of the borders' views, in order, empty ones left out.
TYHV_EXPORT Tyrn::ErrorStatus getSSViewSources(const TyDbObjectIdArray& borderIds, std::vector<TyString>& keys);
TYHV_EXPORT TyString getModelSourceIdFromViewBorder(const TyDbObjectId& borderId);

}
