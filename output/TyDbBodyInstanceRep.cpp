/*
 * Keeps a body's identity, flags, transform and occurrence path together with a map of its
 * features, and files the whole to and from DWG and DXF. Reading gathers a Record first and hands
 * it to takeRecord once the last field is in, so a failed read leaves the body as it was. Edge
 * lookups by index use a table of pointers into the features' edges, built on the first lookup.
 * Code that adds, removes or replaces features or edges has to call forgetFirstEdges, or later
 * lookups would follow stale pointers. Obsolete marks run down to the features, and
 * removeObsoleteChildren erases those that report themselves obsolete.
 */
#include "output/TyDbBodyInstanceRep.h"

#include "TyDbViewRepLogicalFiling.h"
#include "TyDbViewRepLogicalReps.h"
#include "output/TyHvGeDbFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtilFiling.h"
#include "viewutil/TyDbViewRepUtilObjectIdPath.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

// Brings the upper 32 bits of a body id down for getGsMarker.
constexpr int kBodyIdShift = 32;

// The classes of the bodies a model-space path ends with belong to the geometry-objects module,
// which the host binds on first use; they are found by name.
bool isModelBody(const TyDbObjectId& id)
{
    // The class comes from the id, so the object need not be opened here; an id that gives no
    // class is not a body.
    const TyRxClass* pClass = id.objectClass();
    if (!pClass)
        return false;
    for (const char16_t* name : {u"TyDb3dSolid", u"TyDbSurface", u"TyDbRegion"}) {
        // A name that is not found is skipped, so without the geometry module the answer is false
        // rather than an error. Classes derived from one of the three count as well.
        const TyRxClass* pBodyClass = tyrxFindTyRxClass(name);
        if (pBodyClass && pClass->isDerivedFrom(pBodyClass))
            return true;
    }
    return false;
}

}

// A body record being read: its fields gathered before any of them replaces the body's own.
struct TyDbBodyInstanceRep::Record {
    uint64_t mId = 0;
    // The older layout stores neither this nor mOccPath, so a body read from it ends up with a
    // zero GUID and an empty path.
    GUID mGuid{};
    uint8_t mFlags = 0;
    TyGeMatrix3d mTransform;
    std::vector<uint64_t> mOccPath;
    // After the swap in takeRecord this holds the body's former features, which are destroyed with
    // the record.
    FeatureMap mFeatures;
};

TyDbBodyInstanceRep::TyDbBodyInstanceRep() = default;

TyDbBodyInstanceRep::TyDbBodyInstanceRep(uint64_t id) : mId(id)
{
}

TyDbBodyInstanceRep::~TyDbBodyInstanceRep() = default;

uint64_t TyDbBodyInstanceRep::id() const
{
    return mId;
}

void TyDbBodyInstanceRep::setId(uint64_t id)
{
    mId = id;
}

const GUID& TyDbBodyInstanceRep::guid() const
{
    return mGuid;
}

void TyDbBodyInstanceRep::setGuid(const GUID& guid)
{
    mGuid = guid;
}

const TyGeMatrix3d& TyDbBodyInstanceRep::transform() const
{
    return mTransform;
}

void TyDbBodyInstanceRep::setTransform(const TyGeMatrix3d& transform)
{
    mTransform = transform;
}

const std::vector<uint64_t>& TyDbBodyInstanceRep::occPath() const
{
    return mOccPath;
}

void TyDbBodyInstanceRep::setOccPath(const std::vector<uint64_t>& path)
{
    mOccPath = path;
}

uint8_t TyDbBodyInstanceRep::flags() const
{
    return mFlags;
}

void TyDbBodyInstanceRep::setFlags(uint8_t flags)
{
    mFlags = flags;
}

TyDbViewRepLogical* TyDbBodyInstanceRep::parent() const
{
    return mpParent;
}

// The parent is not filed, and takeRecord does not touch it, so reading a record keeps the link.
void TyDbBodyInstanceRep::setParent(TyDbViewRepLogical* pParent)
{
    mpParent = pParent;
}

bool TyDbBodyInstanceRep::isReference() const
{
    return (mFlags & kReference) != 0;
}

bool TyDbBodyInstanceRep::isTrail() const
{
    return (mFlags & kTrail) != 0;
}

bool TyDbBodyInstanceRep::isThread() const
{
    return (mFlags & kThread) != 0;
}

bool TyDbBodyInstanceRep::isStandard() const
{
    return (mFlags & kStandard) != 0;
}

bool TyDbBodyInstanceRep::showHiddenLine() const
{
    return (mFlags & kShowHiddenLine) != 0;
}

void TyDbBodyInstanceRep::setShowHiddenLine(bool show)
{
    setFlag(kShowHiddenLine, show);
}

bool TyDbBodyInstanceRep::isAllowCut() const
{
    return (mFlags & kAllowCut) != 0;
}

void TyDbBodyInstanceRep::setAllowCut(bool allow)
{
    setFlag(kAllowCut, allow);
}

bool TyDbBodyInstanceRep::isAllowSlice() const
{
    return (mFlags & kAllowSlice) != 0;
}

void TyDbBodyInstanceRep::setAllowSlice(bool allow)
{
    setFlag(kAllowSlice, allow);
}

void TyDbBodyInstanceRep::setFlag(uint8_t flag, bool on)
{
    // Integer promotion makes both results int, hence the casts back to a byte. With mFlags 0x05
    // and flag 0x04, off gives 0x01 and on leaves 0x05.
    mFlags = on ? uint8_t(mFlags | flag) : uint8_t(mFlags & ~flag);
}

TyDbFeatureRep* TyDbBodyInstanceRep::addFeatureRep(uint32_t id)
{
    // A feature with a lower id than the present ones can change which edge comes first for an
    // index, so the table is dropped before the map changes.
    forgetFirstEdges();
    TyDbFeatureRep* pFeature = tyhvAddHeldRep(mFeatureReps, id);
    // Edges reach the body through this link, for instance to ask whether hidden lines are shown.
    if (pFeature)
        pFeature->setParent(this);
    return pFeature;
}

TyDbFeatureRep* TyDbBodyInstanceRep::getFeatureRep(uint32_t id) const
{
    // An unknown id gives null. The cast lets callers change the feature through a const body, so
    // constness covers the map and not the features in it.
    const auto found = mFeatureReps.find(id);
    return found == mFeatureReps.end() ? nullptr : const_cast<TyDbFeatureRep*>(&found->second);
}

TyDbFeatureRep* TyDbBodyInstanceRep::getFeatureRepByIndex(int32_t n) const
{
    // The index counts positions in map order, not ids: with ids 3, 7 and 9, index 1 gives feature
    // 7. A lower id added later shifts the positions after it. Out of range gives null.
    if (n < 0 || size_t(n) >= mFeatureReps.size())
        return nullptr;
    return const_cast<TyDbFeatureRep*>(&std::next(mFeatureReps.begin(), n)->second);
}

int32_t TyDbBodyInstanceRep::featureRepLength() const
{
    return int32_t(mFeatureReps.size());
}

void TyDbBodyInstanceRep::clearFeatureReps()
{
    mFeatureReps.clear();
    // The table points into edges that have just been destroyed.
    forgetFirstEdges();
}

bool TyDbBodyInstanceRep::hasViewEntity(const TyDbObjectId& entityId) const
{
    return std::any_of(mFeatureReps.begin(), mFeatureReps.end(),
                       [&](const auto& entry) { return entry.second.hasViewEntity(entityId); });
}

void TyDbBodyInstanceRep::getSegments(TyDbObjectIdArray& entityIds, bool unused) const
{
    for (const auto& [id, feature] : mFeatureReps)
        feature.getSegments(entityIds, unused);
}

void TyDbBodyInstanceRep::getSegments(int32_t edgeIndex, TyDbObjectIdArray& entityIds, bool unused) const
{
    // Takes the segments of one edge, even if several features hold an edge of that index; when
    // none does, the array is left as it came.
    if (const TyDbEdgeRep* pEdge = firstEdgeRep(edgeIndex))
        pEdge->getSegments(entityIds, unused);
}

// Looks the edge up in the table, building it on first use. If features 3 and 7 both hold edge 12,
// the answer is the one in feature 3. When memory is too short for the table, the features are
// searched directly, so the lookup still works at the cost of a walk.
TyDbEdgeRep* TyDbBodyInstanceRep::firstEdgeRep(int32_t edgeIndex) const
{
    if (!mFirstEdgesMade && !buildFirstEdges())
        return walkForFirstEdgeRep(edgeIndex);
    const auto found = mFirstEdges.find(edgeIndex);
    return found == mFirstEdges.end() ? nullptr : found->second;
}

TyDbEdgeRep* TyDbBodyInstanceRep::walkForFirstEdgeRep(int32_t edgeIndex) const
{
    // Goes in the same map order as buildFirstEdges, so both routes prefer the lowest feature.
    for (const auto& [id, feature] : mFeatureReps) {
        if (TyDbEdgeRep* pEdge = feature.getEdgeRep(edgeIndex))
            return pEdge;
    }
    return nullptr;
}

// Indexes the edges of every feature, the lowest feature's edge kept for each index; false,
// with nothing indexed, when memory runs out.
bool TyDbBodyInstanceRep::buildFirstEdges() const
{
    try {
        for (const auto& [id, feature] : mFeatureReps) {
            // try_emplace leaves an index that is already present alone, and as features come in
            // ascending order, the lowest feature's edge stays.
            for (const TyDbEdgeRep& edge : feature.mEdgeReps)
                mFirstEdges.try_emplace(edge.id(), const_cast<TyDbEdgeRep*>(&edge));
        }
    } catch (const std::bad_alloc&) {
        // A half-filled table would hide edges that exist, so it is emptied. mFirstEdgesMade stays
        // false and the next lookup tries again.
        mFirstEdges.clear();
        return false;
    }
    mFirstEdgesMade = true;
    return true;
}

void TyDbBodyInstanceRep::forgetFirstEdges() const
{
    // Edges are added one by one while a regeneration runs, mostly with nothing indexed.
    if (!mFirstEdgesMade)
        return;
    mFirstEdges.clear();
    // Left true, this would make the emptied table answer null for edges that exist.
    mFirstEdgesMade = false;
}

int64_t TyDbBodyInstanceRep::getGsMarker() const
{
    // An id of 0x0000000500000007 gives 5. The shift works on the unsigned value, so the marker
    // cannot be negative.
    return int64_t(mId >> kBodyIdShift);
}

// Resolves the occurrence path and takes its last object as the body. The output is written on
// success alone: a failed path passes its status on, an empty path gives eInvalidInput, and a last
// object of another class gives eWrongObjectType.
Tyrn::ErrorStatus TyDbBodyInstanceRep::bodyObjId(TyDbDatabase* pDb, TyDbObjectId& bodyId) const
{
    TyDbObjectIdArray path;
    if (const Tyrn::ErrorStatus es = fullBodyObjPath(pDb, path); es != Tyrn::eOk)
        return es;
    if (path.isEmpty())
        return Tyrn::eInvalidInput;
    if (!isModelBody(path.last()))
        return Tyrn::eWrongObjectType;
    bodyId = path.last();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBodyInstanceRep::fullBodyObjPath(TyDbDatabase* pDb, TyDbObjectIdArray& objectIds) const
{
    // The path is kept as 64-bit handles rather than object ids, so it is resolved against the
    // given database whenever it is asked for.
    return TyDbViewRepUtil::getObjectIdPathFromHandles(pDb, mOccPath, objectIds);
}

void TyDbBodyInstanceRep::setObsolete()
{
    mObsolete = true;
    for (auto& [id, feature] : mFeatureReps)
        feature.setObsolete();
}

void TyDbBodyInstanceRep::unsetObsolete()
{
    // Clears the body's own mark alone. Features marked by setObsolete are not touched, so
    // removeObsoleteChildren can still find the leftovers.
    mObsolete = false;
}

bool TyDbBodyInstanceRep::isObsolete() const
{
    // A body without features counts as obsolete whatever its own mark says, even right after
    // unsetObsolete.
    return mObsolete || mFeatureReps.empty();
}

void TyDbBodyInstanceRep::removeObsoleteChildren()
{
    // Whole features go first, so the pass below visits the survivors alone.
    std::erase_if(mFeatureReps, [](const auto& entry) { return entry.second.isObsolete(); });
    for (auto& [id, feature] : mFeatureReps)
        feature.removeObsoleteChildren();
    // Edges the table points at may be gone by now; nothing above reads it in between.
    forgetFirstEdges();
}

// Last step of the four readers, reached once the record is complete. The swaps move the
// containers without copying, and the map's nodes keep their addresses, so the parent links set
// while reading stay good. The table is dropped because it points at the former edges.
void TyDbBodyInstanceRep::takeRecord(Record& record)
{
    mId = record.mId;
    mGuid = record.mGuid;
    mFlags = record.mFlags;
    mTransform = record.mTransform;
    mOccPath.swap(record.mOccPath);
    mFeatureReps.swap(record.mFeatures);
    mObsolete = false;
    forgetFirstEdges();
}

// The order of the fields is the format, and dwgInFields reads them back in the same order. The
// map key is not written on its own, since the reader takes it from the feature's id.
Tyrn::ErrorStatus TyDbBodyInstanceRep::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    TyDbViewRepUtil::dwgOutUInt64(pFiler, mId);
    TyDbViewRepUtil::dwgOutGuid(pFiler, mGuid);
    pFiler->writeUInt8(mFlags);
    TyHvGeDbFiling::dwgOutMatrix(pFiler, mTransform);
    TyDbViewRepUtil::dwgOutUInt64Vector(pFiler, mOccPath);
    pFiler->writeInt32(int32_t(mFeatureReps.size()));
    for (const auto& [id, feature] : mFeatureReps)
        feature.dwgOutFields(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBodyInstanceRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    TyDbViewRepUtil::dxfOutUInt64(pFiler, mId);
    TyDbViewRepUtil::dxfOutGuid(pFiler, mGuid);
    // DXF carries the flags as a signed byte: 0x81 goes out as -127, and dxfInFields reads it back
    // into an unsigned byte.
    pFiler->writeInt8(TyDb::kDxfInt8, int8_t(mFlags));
    TyHvGeDbFiling::dxfOutMatrix(pFiler, mTransform);
    TyDbViewRepUtil::dxfOutUInt64Vector(pFiler, mOccPath);
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mFeatureReps.size()));
    for (const auto& [id, feature] : mFeatureReps)
        feature.dxfOutFields(pFiler);
    return Tyrn::eOk;
}

// A feature of a record being read, made with this body as parent in a node of its own, so that
// it keeps its place when it goes into the record's features; an empty node when memory is
// exhausted.
TyDbBodyInstanceRep::FeatureMap::node_type TyDbBodyInstanceRep::newFeature()
{
    FeatureMap made;
    try {
        // Key 0 is a placeholder; the readers put the real id into the node once the feature has
        // been read.
        made.try_emplace(0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    FeatureMap::node_type node = made.extract(made.begin());
    node.mapped().setParent(this);
    return node;
}

Tyrn::ErrorStatus TyDbBodyInstanceRep::dwgInFeatures(TyDbDwgFiler* pFiler, int32_t version, FeatureMap& features)
{
    int32_t count = 0;
    if (pFiler->readInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    // The count comes from the file, so it is checked before it drives the loop.
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        FeatureMap::node_type read = newFeature();
        if (read.empty())
            return Tyrn::eOutOfMemory;
        if (const Tyrn::ErrorStatus es = read.mapped().dwgInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        // A node's key may be changed while it is outside a map. If the id is already present,
        // insert keeps the earlier feature and the later one is destroyed with its node.
        read.key() = read.mapped().id();
        features.insert(std::move(read));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBodyInstanceRep::dxfInFeatures(TyDbDxfFiler* pFiler, int32_t version, FeatureMap& features)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    // Same steps as in dwgInFeatures. An error part way leaves the features read so far in the
    // caller's map, to be discarded with the record.
    for (int32_t i = 0; i < count; ++i) {
        FeatureMap::node_type read = newFeature();
        if (read.empty())
            return Tyrn::eOutOfMemory;
        if (const Tyrn::ErrorStatus es = read.mapped().dxfInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        read.key() = read.mapped().id();
        features.insert(std::move(read));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBodyInstanceRep::dwgInFields(TyDbDwgFiler* pFiler, int32_t version)
{
    // The version and the kind of filer decide the layout: one that is too new is refused before a
    // field is read, and an older one goes to the migrating reader.
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    if (layout == TyHvLogicalLayout::kOlder)
        return dwgInFieldsMigrate(pFiler, version);
    Record record;
    TyDbViewRepUtil::dwgInUInt64(pFiler, record.mId);
    TyDbViewRepUtil::dwgInGuid(pFiler, record.mGuid);
    pFiler->readUInt8(&record.mFlags);
    TyHvGeDbFiling::dwgInMatrix(pFiler, record.mTransform);
    if (TyDbViewRepUtil::dwgInUInt64Vector(pFiler, record.mOccPath) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = dwgInFeatures(pFiler, version, record.mFeatures); es != Tyrn::eOk)
        return es;
    takeRecord(record);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBodyInstanceRep::dxfInFields(TyDbDxfFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    if (layout == TyHvLogicalLayout::kOlder)
        return dxfInFieldsMigrate(pFiler, version);
    Record record;
    // The reads follow the order of dxfOutFields. The first failure returns with the record unused
    // and the body unchanged.
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64(pFiler, record.mId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInGuid(pFiler, record.mGuid); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt8(pFiler, TyDb::kDxfInt8, record.mFlags); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInMatrix(pFiler, record.mTransform); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64Vector(pFiler, record.mOccPath); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInFeatures(pFiler, version, record.mFeatures); es != Tyrn::eOk)
        return es;
    takeRecord(record);
    return Tyrn::eOk;
}

// Reads the older layout, which goes from the id straight to the flags and from the transform
// straight to the features. It accepts kTyHvLogicalOlderVersion and refuses other versions before
// reading.
Tyrn::ErrorStatus TyDbBodyInstanceRep::dwgInFieldsMigrate(TyDbDwgFiler* pFiler, int32_t version)
{
    if (version != kTyHvLogicalOlderVersion)
        return Tyrn::eVersionTooNew;
    Record record;
    TyDbViewRepUtil::dwgInUInt64(pFiler, record.mId);
    pFiler->readUInt8(&record.mFlags);
    if (TyHvGeDbFiling::dwgInMatrix(pFiler, record.mTransform) != Tyrn::eOk)
        return pFiler->filerStatus();
    // The version goes along because the features choose their own layout by it.
    if (const Tyrn::ErrorStatus es = dwgInFeatures(pFiler, version, record.mFeatures); es != Tyrn::eOk)
        return es;
    takeRecord(record);
    return Tyrn::eOk;
}

// DXF counterpart of dwgInFieldsMigrate, with the same fields in the same order and the same
// version test.
Tyrn::ErrorStatus TyDbBodyInstanceRep::dxfInFieldsMigrate(TyDbDxfFiler* pFiler, int32_t version)
{
    if (version != kTyHvLogicalOlderVersion)
        return Tyrn::eVersionTooNew;
    Record record;
    if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64(pFiler, record.mId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt8(pFiler, TyDb::kDxfInt8, record.mFlags); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInMatrix(pFiler, record.mTransform); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInFeatures(pFiler, version, record.mFeatures); es != Tyrn::eOk)
        return es;
    takeRecord(record);
    return Tyrn::eOk;
}
