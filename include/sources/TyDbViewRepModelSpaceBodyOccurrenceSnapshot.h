#pragma once
// Which bodies a model holds and where each copy of a body sits: one body record per body and
// one occurrence per placed copy, with the path of block references that leads to it. Plain
// values: copied into the sources, compared with a fresh snapshot to tell whether views are out
// of date, and turned into the exchange records of the projection engine.
#include "TyHvExport.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <vector>

class TyDbDwgFiler;
class TyDbDxfFiler;

namespace tybr {
struct DWGBodyRecord;
struct DWGBodyOccurrence;
}

// One step of an occurrence path. In model space: the block reference (or, last, the body) of
// the step, its handle, and in `contextId` the innermost external-reference block definition on
// the way (an id in its integer form; 0 for none). In a cloud design: no object, the design's
// entity id as handle and its segment id as `contextId`.
struct TYHV_EXPORT TyDbViewRepModelSpaceBodyPathSegment {
    TyDbObjectId objectId;
    TyDbHandle handle;
    uint64_t contextId = 0;

    bool hasContext() const { return contextId != 0; }
    // The external-reference block definition `contextId` names in model space.
    TyDbObjectId contextObjectId() const;
    void setContextObjectId(const TyDbObjectId& blockId);

    bool operator==(const TyDbViewRepModelSpaceBodyPathSegment& other) const = default;

    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus roundTripOut(resbuf*& pLast) const;
    Tyrn::ErrorStatus roundTripIn(resbuf*& pCurrent);
};

// The segments of one occurrence, outermost first.
using TyDbViewRepModelSpaceBodyPath = std::vector<TyDbViewRepModelSpaceBodyPathSegment>;

class TYHV_EXPORT TyDbViewRepModelSpaceBodyRecord {
public:
    // Passed to the projection engine as it is.
    using BodySourceType = uint32_t;

    TyDbViewRepModelSpaceBodyRecord() = default;
    // The handle is taken from the id.
    TyDbViewRepModelSpaceBodyRecord(const TyDbObjectId& bodyId, const GUID& versionGuid);
    TyDbViewRepModelSpaceBodyRecord(const TyDbObjectId& bodyId, const GUID& versionGuid, const TyDbObjectId& xrefBlockId);

    TyDbObjectId bodyObjId() const { return mBodyObjId; }
    void setBodyObjId(const TyDbObjectId& id) { mBodyObjId = id; }
    TyDbHandle bodyHandle() const { return mBodyHandle; }
    void setBodyHandle(const TyDbHandle& handle) { mBodyHandle = handle; }
    const GUID& bodyVerGuid() const { return mBodyVerGuid; }
    void setBodyVerGuid(const GUID& guid) { mBodyVerGuid = guid; }
    const TyString& visualMaterialID() const { return mVisualMaterialID; }
    void setVisualMaterialID(const TyString& material) { mVisualMaterialID = material; }
    TyDbObjectId blockDefObjId() const { return mBlockDefObjId; }
    void setBlockDefObjId(const TyDbObjectId& id) { mBlockDefObjId = id; }
    bool isXRef() const { return !mBlockDefObjId.isNull(); }
    void boundingBox(TyGePoint3d& minPoint, TyGePoint3d& maxPoint) const;
    void setBoundingBox(const TyGePoint3d& minPoint, const TyGePoint3d& maxPoint);
    BodySourceType getBodySourceType() const { return mBodySourceType; }
    void setBodySourceType(BodySourceType type) { mBodySourceType = type; }
    const TyGeVector3d& getNormalNode() const { return mNormalNode; }
    void setNormalNode(const TyGeVector3d& normal) { mNormalNode = normal; }

    // Finds the body again from its handle in the drawing of its external reference.
    Tyrn::ErrorStatus fixObjId();
    // eInvalidInput for a null record.
    Tyrn::ErrorStatus transfer2DWGBodyRecord(tybr::DWGBodyRecord* pOut) const;

    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus roundTripOut(resbuf*& pLast) const;
    Tyrn::ErrorStatus roundTripIn(resbuf*& pCurrent);

private:
    // The forms of drawings older than version 30, which flag whether the body id follows.
    Tyrn::ErrorStatus dwgOutFieldsDowngrade(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFieldsMigrate(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFieldsDowngrade(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFieldsMigrate(TyDbDxfFiler* pFiler);
    // The current form's tail: the body id outside external references, the material in undo.
    Tyrn::ErrorStatus dwgInBodyAndMaterial(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfInBodyAndMaterial(TyDbDxfFiler* pFiler);

    TyDbObjectId mBodyObjId;
    TyDbHandle mBodyHandle;
    GUID mBodyVerGuid{};
    TyString mVisualMaterialID;
    TyDbObjectId mBlockDefObjId;
    TyGePoint3d mMinPoint;
    TyGePoint3d mMaxPoint;
    BodySourceType mBodySourceType = 0;
    TyGeVector3d mNormalNode{0.0, 0.0, 0.0};
};

using TyDbViewRepModelSpaceBodyRecordList = std::vector<TyDbViewRepModelSpaceBodyRecord>;

class TYHV_EXPORT TyDbViewRepModelSpaceOccurrence {
public:
    TyDbViewRepModelSpaceOccurrence() = default;
    TyDbViewRepModelSpaceOccurrence(const TyDbViewRepModelSpaceBodyPath& path, const TyDbObjectId& bodyId,
                                    const TyGeMatrix3d& transform);
    TyDbViewRepModelSpaceOccurrence(const TyDbViewRepModelSpaceBodyPath& path, int32_t recordIndex,
                                    const TyGeMatrix3d& transform);

    const TyDbViewRepModelSpaceBodyPath& bodyPath() const { return mBodyPath; }
    TyDbViewRepModelSpaceBodyPath& bodyPath() { return mBodyPath; }
    void setBodyPath(const TyDbViewRepModelSpaceBodyPath& path) { mBodyPath = path; }
    int32_t bodyRecordIndex() const { return mBodyRecordIndex; }
    void setBodyRecordIndex(int32_t index) { mBodyRecordIndex = index; }
    TyDbObjectId bodyObjId() const { return mBodyObjId; }
    void setBodyObjId(const TyDbObjectId& id) { mBodyObjId = id; }
    // The first segment's object, or the body for an empty path.
    TyDbObjectId topObjId() const;
    const TyGeMatrix3d& transform() const { return mTransform; }
    void setTransform(const TyGeMatrix3d& transform) { mTransform = transform; }

    // The textual order of the paths' decimal handle keys ("10-" before "9-").
    bool operator<(const TyDbViewRepModelSpaceOccurrence& other) const;

    // Finds again the objects of segments inside external references from their handles.
    Tyrn::ErrorStatus fixObjId();
    // The exchange record of the occurrence; in stored form with the record's body handle and a
    // null GUID (for occurrences that were removed). eInvalidInput for a null record.
    Tyrn::ErrorStatus transfer2DWGOccurrence(const TyDbViewRepModelSpaceBodyRecordList& records,
                                             tybr::DWGBodyOccurrence* pOut, bool storedForm) const;

    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus roundTripOut(resbuf*& pLast) const;
    Tyrn::ErrorStatus roundTripIn(resbuf*& pCurrent);

private:
    TyDbViewRepModelSpaceBodyPath mBodyPath;
    int32_t mBodyRecordIndex = -1;
    TyDbObjectId mBodyObjId;
    TyGeMatrix3d mTransform;
};

using TyDbViewRepModelSpaceOccurrenceList = std::vector<TyDbViewRepModelSpaceOccurrence>;

// One external reference met while snapshotting model space.
struct TYHV_EXPORT TyDbViewRepModelSpaceXRefFileRecord {
    TyDbObjectId xrefBlockId;
    TyString pathName;
    GUID versionGuid{};

    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
};

using TyDbViewRepModelSpaceXRefFileList = std::vector<TyDbViewRepModelSpaceXRefFileRecord>;

class TYHV_EXPORT TyDbViewRepModelSpaceBodyOccurrenceSnapshot {
public:
    static constexpr uint16_t kNewVersion = 1;

    TyDbViewRepModelSpaceBodyOccurrenceSnapshot() = default;
    // An empty snapshot of that version (a source that reads its snapshot from a round-trip
    // section starts from version 0).
    explicit TyDbViewRepModelSpaceBodyOccurrenceSnapshot(uint16_t version) : mVersion(version) {}

    const TyDbViewRepModelSpaceOccurrenceList& getOccurrences() const { return mOccurrences; }
    TyDbViewRepModelSpaceOccurrenceList& getOccurrences() { return mOccurrences; }
    const TyDbViewRepModelSpaceBodyRecordList& getBodyRecords() const { return mBodyRecords; }
    TyDbViewRepModelSpaceBodyRecordList& getBodyRecords() { return mBodyRecords; }
    const TyDbViewRepModelSpaceXRefFileList& getXRefFiles() const { return mXRefFiles; }
    TyDbViewRepModelSpaceXRefFileList& getXRefFiles() { return mXRefFiles; }
    uint16_t getVersionNum() const { return mVersion; }

    // Model space: the same occurrences in the same order, on the same bodies and objects, none
    // of them erased, with the same versions.
    static bool isEqual(const TyDbViewRepModelSpaceOccurrenceList& occurrences1,
                        const TyDbViewRepModelSpaceBodyRecordList& records1,
                        const TyDbViewRepModelSpaceXRefFileList& files1,
                        const TyDbViewRepModelSpaceOccurrenceList& occurrences2,
                        const TyDbViewRepModelSpaceBodyRecordList& records2,
                        const TyDbViewRepModelSpaceXRefFileList& files2);
    bool isEqualTo(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& other) const;
    // Only the occurrences under the given top-level objects (all of them for none).
    bool isEqualTo(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& other, const TyDbObjectIdArray& topIds) const;
    // Cloud design: the same occurrences in any order, on bodies of the same ids, versions and
    // materials.
    static bool isLumbraEqual(const TyDbViewRepModelSpaceOccurrenceList& occurrences1,
                              const TyDbViewRepModelSpaceBodyRecordList& records1,
                              const TyDbViewRepModelSpaceOccurrenceList& occurrences2,
                              const TyDbViewRepModelSpaceBodyRecordList& records2);
    bool isLumbraEqualTo(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& other) const;

    // Finds again the ids of bodies and path objects inside external references; the last
    // failure met, the others resolved all the same.
    Tyrn::ErrorStatus fixObjId();
    // The occurrences under the given top-level objects, in snapshot order; all for none.
    Tyrn::ErrorStatus getSubOccurrences(const TyDbObjectIdArray& topIds, TyDbViewRepModelSpaceOccurrenceList& out) const;
    const TyDbViewRepModelSpaceOccurrence* findOccurrence(const TyDbViewRepModelSpaceBodyPath& path,
                                                          const TyDbObjectId& bodyId) const;
    void sortOccurrences();

    // The readers read into an empty snapshot, element by element, and stop at the first element
    // that fails: what was read before it stays.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);
    // The items of the snapshot inside a source's round-trip section; the external-reference
    // files are not carried. Reading never fails: what is missing counts as 0.
    Tyrn::ErrorStatus roundTripOut(resbuf*& pLast) const;
    Tyrn::ErrorStatus roundTripIn(resbuf*& pCurrent);

private:
    TyDbViewRepModelSpaceOccurrenceList mOccurrences;
    TyDbViewRepModelSpaceBodyRecordList mBodyRecords;
    TyDbViewRepModelSpaceXRefFileList mXRefFiles;
    uint16_t mVersion = kNewVersion;
};
