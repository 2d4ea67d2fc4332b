#pragma once
// The walk of model space: the visitors that hear every body occurrence found through nested
// block references and resolved external references, and the tests the walk applies to the
// entities it meets.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "win/TyWinTypes.h"

#include <map>

class TyDbBlockTableRecord;

// Hears the occurrences of one walk.
class TYHV_EXPORT TyDbViewRepModelSpaceBodyOccurrenceVisitor {
public:
    virtual ~TyDbViewRepModelSpaceBodyOccurrenceVisitor();
    // A resolved external reference the walk enters (its block, open for read).
    virtual bool onExternalReference(const TyDbBlockTableRecord* pRecord);
    // One occurrence of a body; the answer says whether the walk goes on.
    virtual bool visit(const TyDbViewRepModelSpaceOccurrence* pOccurrence) = 0;
    // Whether an entity directly in model space takes part; all do.
    virtual bool acceptTopLevel(const TyDbObjectId& id);
    // Whether an entity is seen: visible, on a layer that is on, shown and thawed.
    virtual bool isVisible(const TyDbObjectId& id);
};

// Stops at the first body.
class TYHV_EXPORT TyDbViewRepModelSpaceContainBodyOccurrenceVisitor : public TyDbViewRepModelSpaceBodyOccurrenceVisitor {
public:
    bool visit(const TyDbViewRepModelSpaceOccurrence* pOccurrence) override;
    bool found() const { return mFound; }

private:
    bool mFound = false;
};

// Collects the top-level object of the first body found, and stops.
class TYHV_EXPORT TyDbViewRepModelSpaceCollectionVisitor : public TyDbViewRepModelSpaceBodyOccurrenceVisitor {
public:
    explicit TyDbViewRepModelSpaceCollectionVisitor(bool layerTest);
    bool visit(const TyDbViewRepModelSpaceOccurrence* pOccurrence) override;
    bool isVisible(const TyDbObjectId& id) override;
    const TyDbObjectIdArray& ids() const { return mIds; }

private:
    bool mLayerTest;
    TyDbObjectIdArray mIds;
};

// Builds a snapshot: one body record per body (revision GUID and extents), one occurrence per
// instance path, one file record per resolved external reference. With selected ids only those
// top-level objects are walked.
class TYHV_EXPORT TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor : public TyDbViewRepModelSpaceBodyOccurrenceVisitor {
public:
    explicit TyDbViewRepModelSpaceBodyOccurrenceSnapshotVisitor(const TyDbObjectIdArray& selectedIds);
    bool onExternalReference(const TyDbBlockTableRecord* pRecord) override;
    bool visit(const TyDbViewRepModelSpaceOccurrence* pOccurrence) override;
    bool acceptTopLevel(const TyDbObjectId& id) override;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot() { return mSnapshot; }

private:
    int32_t bodyRecordIndex(const TyDbViewRepModelSpaceOccurrence& occurrence);

    TyDbViewRepModelSpaceBodyOccurrenceSnapshot mSnapshot;
    TyDbObjectIdArray mSelectedIds;
    // The body records by body, so that a body with many occurrences is looked up once.
    std::map<TyDbObjectId, int32_t> mRecordOfBody;
};

// Whether an entity shows: false for an invisible entity and, with the layer test, for one on a
// layer that is off, hidden or frozen. An entity or layer that does not open shows.
TYHV_EXPORT bool isVisibleInSnapshot(const TyDbObjectId& id, bool layerTest);
// Whether an entity carries extended data of "Halvorn_Excluded_From_Snapshot".
TYHV_EXPORT bool isExcludedFromSnapshot(const TyDbObjectId& id);
// The body's revision GUID; without `noCreate` a body without one is given one (its layer
// unlocked meanwhile). False when the body offers no revision GUID.
TYHV_EXPORT bool getRevisionGuid(const TyDbObjectId& bodyId, bool noCreate, GUID& guid);
// The body's geometric extents; the status of opening it or of asking it.
TYHV_EXPORT Tyrn::ErrorStatus getBodyExtents(const TyDbObjectId& bodyId, TyGePoint3d& minPoint,
                                             TyGePoint3d& maxPoint);
// The block of the innermost external reference along the path; null when there is none.
TYHV_EXPORT TyDbObjectId innermostExternalReference(const TyDbViewRepModelSpaceBodyPath& path);
// The object of `handle` in the database a block belongs to (an external reference's own for a
// block of one): the block's open status, eNoXrefDatabase for an unresolved reference,
// eNotApplicable without database, else the status of the lookup.
TYHV_EXPORT Tyrn::ErrorStatus getObjectIdInBlockDatabase(const TyDbObjectId& blockId, TyDbObjectId& id,
                                                         const TyDbHandle& handle);
// The GUID text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" read with all its fields (either case).
TYHV_EXPORT bool parseGuidText(const TyString& text, GUID& guid);
