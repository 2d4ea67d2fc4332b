#include "output/TyDbFeatureRep.h"

#include "TyDbViewRepLogicalFiling.h"
#include "TyDbViewRepLogicalReps.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "output/TyDbBodyInstanceRep.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

using EdgeMap = std::map<int32_t, std::unique_ptr<TyDbEdgeRep>>;

// The older layout numbers a feature's edges from 1 in reading order, across its groups.
constexpr int32_t kFirstOlderEdgeIndex = 1;

template <class Map>
typename Map::mapped_type::element_type* atPosition(const Map& map, int32_t n)
{
    if (n < 0 || size_t(n) >= map.size())
        return nullptr;
    return std::next(map.begin(), n)->second.get();
}

// An edge of a record being read, made with its feature as parent; null when memory is
// exhausted.
std::unique_ptr<TyDbEdgeRep> newEdge(TyDbFeatureRep* pFeature, int32_t index, uint32_t edgeType)
{
    std::unique_ptr<TyDbEdgeRep> pEdge(new (std::nothrow) TyDbEdgeRep(index, edgeType));
    if (pEdge)
        pEdge->setParent(pFeature);
    return pEdge;
}

// An edge of the older layout, its segments read, under the next index; a repeated index keeps
// the edge read first.
Tyrn::ErrorStatus addOlderEdge(TyDbFeatureRep* pFeature, int32_t& nextIndex, uint32_t edgeType,
                               const TyDbEdgeSegmentArray& segments, EdgeMap& edges)
{
    std::unique_ptr<TyDbEdgeRep> pEdge = newEdge(pFeature, nextIndex++, edgeType);
    if (!pEdge)
        return Tyrn::eOutOfMemory;
    for (const TyDbEdgeSegment& segment : segments)
        pEdge->addEdgeSegment(segment);
    const int32_t index = pEdge->id();
    edges.try_emplace(index, std::move(pEdge));
    return Tyrn::eOk;
}

// One group of edges of the older layout: their view edge type and count, then per edge its
// segments.
Tyrn::ErrorStatus dwgInOlderGroup(TyDbDwgFiler* pFiler, TyDbFeatureRep* pFeature, int32_t& nextIndex, EdgeMap& edges)
{
    uint32_t edgeType = 0;
    int32_t edgeCount = 0;
    pFiler->readUInt32(&edgeType);
    if (pFiler->readInt32(&edgeCount) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, edgeCount); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < edgeCount; ++i) {
        TyDbEdgeSegmentArray segments;
        if (const Tyrn::ErrorStatus es = tyhvDwgInEdgeSegments(pFiler, segments); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = addOlderEdge(pFeature, nextIndex, edgeType, segments, edges); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dxfInOlderGroup(TyDbDxfFiler* pFiler, TyDbFeatureRep* pFeature, int32_t& nextIndex, EdgeMap& edges)
{
    uint32_t edgeType = 0;
    int32_t edgeCount = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, edgeType); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, edgeCount); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, edgeCount); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < edgeCount; ++i) {
        TyDbEdgeSegmentArray segments;
        if (const Tyrn::ErrorStatus es = tyhvDxfInEdgeSegments(pFiler, segments); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = addOlderEdge(pFeature, nextIndex, edgeType, segments, edges); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

}

TyDbFeatureRep::TyDbFeatureRep() = default;

TyDbFeatureRep::TyDbFeatureRep(uint32_t id) : mId(id)
{
}

TyDbFeatureRep::~TyDbFeatureRep() = default;

uint32_t TyDbFeatureRep::id() const
{
    return mId;
}

TyDbBodyInstanceRep* TyDbFeatureRep::parent() const
{
    return mpParent;
}

void TyDbFeatureRep::setParent(TyDbBodyInstanceRep* pParent)
{
    edgesChanged();
    mpParent = pParent;
    edgesChanged();
}

TyDbEdgeRep* TyDbFeatureRep::addEdgeRep(int32_t index)
{
    TyDbEdgeRep* pEdge = tyhvAddRep(mEdgeReps, index);
    if (pEdge)
        pEdge->setParent(this);
    edgesChanged();
    return pEdge;
}

TyDbEdgeRep* TyDbFeatureRep::getEdgeRep(int32_t index) const
{
    const auto found = mEdgeReps.find(index);
    return found == mEdgeReps.end() ? nullptr : found->second.get();
}

TyDbEdgeRep* TyDbFeatureRep::getEdgeRepByIndex(int32_t n) const
{
    return atPosition(mEdgeReps, n);
}

int32_t TyDbFeatureRep::edgeRepLength() const
{
    return int32_t(mEdgeReps.size());
}

void TyDbFeatureRep::addViewEdge(TyDbEdgeRep* pEdge)
{
    if (!pEdge || mEdgeReps.count(pEdge->id()) != 0)
        return;
    pEdge->setParent(this);
    mEdgeReps.emplace(pEdge->id(), pEdge);
    edgesChanged();
}

bool TyDbFeatureRep::viewEdges(uint32_t edgeType, std::vector<TyDbEdgeRep*>& edges) const
{
    for (const auto& [index, pEdge] : mEdgeReps)
        if (pEdge->edgeType() == edgeType)
            edges.push_back(pEdge.get());
    return false;
}

bool TyDbFeatureRep::viewEdges(std::vector<TyDbEdgeRep*>& edges) const
{
    edges.clear();
    for (const auto& [index, pEdge] : mEdgeReps)
        edges.push_back(pEdge.get());
    return true;
}

bool TyDbFeatureRep::hasViewEdge(uint32_t edgeType, const bool* pFilter) const
{
    return std::any_of(mEdgeReps.begin(), mEdgeReps.end(), [&](const auto& entry) {
        return entry.second->edgeType() == edgeType && entry.second->hasEdgeSegment(pFilter);
    });
}

bool TyDbFeatureRep::hasViewEntity(const TyDbObjectId& entityId) const
{
    return std::any_of(mEdgeReps.begin(), mEdgeReps.end(),
                       [&](const auto& entry) { return entry.second->hasViewEntity(entityId); });
}

void TyDbFeatureRep::getSegments(TyDbObjectIdArray& entityIds, bool unused) const
{
    for (const auto& [index, pEdge] : mEdgeReps)
        pEdge->getSegments(entityIds, unused);
}

Tyrn::ErrorStatus TyDbFeatureRep::updateViewEdgeVisibility(uint32_t typeMask, const bool* pFilter, bool visible)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (const auto& [index, pEdge] : mEdgeReps)
        if ((pEdge->edgeType() & typeMask) != 0)
            es = pEdge->updateViewEdgeVisibility(pFilter, visible);
    return es;
}

Tyrn::ErrorStatus TyDbFeatureRep::updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                      TyDbViewProp::LineType lineType)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (const auto& [index, pEdge] : mEdgeReps)
        es = pEdge->updateReferenceEdge(pDb, bodyFlags, lineType);
    return es;
}

void TyDbFeatureRep::clearEdgeReps(bool destroy)
{
    if (!destroy)
        for (auto& [index, pEdge] : mEdgeReps)
            pEdge.release();
    mEdgeReps.clear();
    edgesChanged();
}

void TyDbFeatureRep::setObsolete()
{
    mObsolete = true;
    for (const auto& [index, pEdge] : mEdgeReps)
        pEdge->setObsolete();
}

void TyDbFeatureRep::unsetObsolete()
{
    mObsolete = false;
}

bool TyDbFeatureRep::isObsolete() const
{
    return mObsolete || mEdgeReps.empty();
}

void TyDbFeatureRep::removeObsoleteChildren()
{
    std::erase_if(mEdgeReps, [](const auto& entry) { return entry.second->isObsolete(); });
    edgesChanged();
}

void TyDbFeatureRep::takeEdges(uint32_t id, EdgeMap& edges)
{
    mId = id;
    mEdgeReps.swap(edges);
    mObsolete = false;
    edgesChanged();
}

void TyDbFeatureRep::edgesChanged() const
{
    if (mpParent)
        mpParent->forgetFirstEdges();
}

Tyrn::ErrorStatus TyDbFeatureRep::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt32(mId);
    pFiler->writeInt32(int32_t(mEdgeReps.size()));
    for (const auto& [index, pEdge] : mEdgeReps)
        pEdge->dwgOutFields(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFeatureRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeUInt32(TyDb::kDxfInt32, mId);
    const Tyrn::ErrorStatus es = pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mEdgeReps.size()));
    for (const auto& [index, pEdge] : mEdgeReps)
        pEdge->dxfOutFields(pFiler);
    return es;
}

Tyrn::ErrorStatus TyDbFeatureRep::dwgInFields(TyDbDwgFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    if (layout == TyHvLogicalLayout::kOlder)
        return dwgInFieldsMigrate(pFiler, version);
    uint32_t id = 0;
    int32_t count = 0;
    pFiler->readUInt32(&id);
    if (pFiler->readInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    EdgeMap edges;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TyDbEdgeRep> pEdge = newEdge(this, 0, TyDbEdgeRep::kDefaultEdgeType);
        if (!pEdge)
            return Tyrn::eOutOfMemory;
        if (const Tyrn::ErrorStatus es = pEdge->dwgInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        const int32_t index = pEdge->id();
        edges.try_emplace(index, std::move(pEdge));
    }
    takeEdges(id, edges);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFeatureRep::dxfInFields(TyDbDxfFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    if (layout == TyHvLogicalLayout::kOlder)
        return dxfInFieldsMigrate(pFiler, version);
    uint32_t id = 0;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, id); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    EdgeMap edges;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TyDbEdgeRep> pEdge = newEdge(this, 0, TyDbEdgeRep::kDefaultEdgeType);
        if (!pEdge)
            return Tyrn::eOutOfMemory;
        if (const Tyrn::ErrorStatus es = pEdge->dxfInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        const int32_t index = pEdge->id();
        edges.try_emplace(index, std::move(pEdge));
    }
    takeEdges(id, edges);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFeatureRep::dwgInFieldsMigrate(TyDbDwgFiler* pFiler, int32_t version)
{
    if (version != kTyHvLogicalOlderVersion)
        return Tyrn::eVersionTooNew;
    uint32_t id = 0;
    int32_t groupCount = 0;
    pFiler->readUInt32(&id);
    if (pFiler->readInt32(&groupCount) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, groupCount); es != Tyrn::eOk)
        return es;
    EdgeMap edges;
    int32_t nextIndex = kFirstOlderEdgeIndex;
    for (int32_t group = 0; group < groupCount; ++group)
        if (const Tyrn::ErrorStatus es = dwgInOlderGroup(pFiler, this, nextIndex, edges); es != Tyrn::eOk)
            return es;
    takeEdges(id, edges);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFeatureRep::dxfInFieldsMigrate(TyDbDxfFiler* pFiler, int32_t version)
{
    if (version != kTyHvLogicalOlderVersion)
        return Tyrn::eVersionTooNew;
    uint32_t id = 0;
    int32_t groupCount = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, id); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, groupCount); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, groupCount); es != Tyrn::eOk)
        return es;
    EdgeMap edges;
    int32_t nextIndex = kFirstOlderEdgeIndex;
    for (int32_t group = 0; group < groupCount; ++group)
        if (const Tyrn::ErrorStatus es = dxfInOlderGroup(pFiler, this, nextIndex, edges); es != Tyrn::eOk)
            return es;
    takeEdges(id, edges);
    return Tyrn::eOk;
}
