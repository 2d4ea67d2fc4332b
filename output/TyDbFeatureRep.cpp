#include "output/TyDbFeatureRep.h"

#include "TyDbViewRepLogicalFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "output/TyDbBodyInstanceRep.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

using EdgeList = std::vector<TyDbEdgeRep>;

// The older layout numbers a feature's edges from 1 in reading order, across its groups.
constexpr int32_t kFirstOlderEdgeIndex = 1;

// Where the edge of `index` is in ascending edges, or where it would go.
template <class Edges>
auto positionOf(Edges& edges, int32_t index)
{
    return std::lower_bound(edges.begin(), edges.end(), index,
                            [](const TyDbEdgeRep& edge, int32_t wanted) { return edge.id() < wanted; });
}

// Moves `edge` in under its index and answers the edge held; null, with `edges` and `edge` as
// they were, when the index is taken. Throws std::bad_alloc, changing nothing, when the edges
// need a larger block that cannot be had.
TyDbEdgeRep* insertEdge(EdgeList& edges, TyDbEdgeRep&& edge)
{
    const auto at = positionOf(edges, edge.id());
    if (at != edges.end() && at->id() == edge.id())
        return nullptr;
    return &*edges.insert(at, std::move(edge));
}

// The edges of a record in reading order put in ascending index order, in a block of their own
// size; of edges with one index the one read first is kept. Records this code writes are in that
// order already; any other order is sorted once through the indices, so that a record of many
// edges in any order costs n log n moves rather than a move of every later edge per edge. Throws
// std::bad_alloc, with `edges` as they were, when a block cannot be had: a reader fails whole
// rather than keep a block larger than it needs.
void orderReadEdges(EdgeList& edges)
{
    const auto outOfOrder = [](const TyDbEdgeRep& a, const TyDbEdgeRep& b) { return a.id() >= b.id(); };
    const bool ascending = std::adjacent_find(edges.begin(), edges.end(), outOfOrder) == edges.end();
    if (ascending && edges.capacity() - edges.size() <= edges.size() / 4)
        return;
    std::vector<std::pair<int32_t, size_t>> order;
    order.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        order.emplace_back(edges[i].id(), i);
    std::sort(order.begin(), order.end());
    EdgeList ordered;
    ordered.reserve(edges.size());
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && order[k].first == order[k - 1].first)
            continue;
        ordered.push_back(std::move(edges[order[k].second]));
    }
    edges.swap(ordered);
}

// An edge of the older layout, its segments read, under the next index.
void addOlderEdge(TyDbFeatureRep* pFeature, int32_t& nextIndex, uint32_t edgeType,
                  const TyDbEdgeSegmentArray& segments, EdgeList& edges)
{
    TyDbEdgeRep edge(nextIndex++, edgeType);
    edge.setParent(pFeature);
    for (const TyDbEdgeSegment& segment : segments)
        edge.addEdgeSegment(segment);
    edges.push_back(std::move(edge));
}

// One group of edges of the older layout: their view edge type and count, then per edge its
// segments.
Tyrn::ErrorStatus dwgInOlderGroup(TyDbDwgFiler* pFiler, TyDbFeatureRep* pFeature, int32_t& nextIndex, EdgeList& edges)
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
        addOlderEdge(pFeature, nextIndex, edgeType, segments, edges);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dxfInOlderGroup(TyDbDxfFiler* pFiler, TyDbFeatureRep* pFeature, int32_t& nextIndex, EdgeList& edges)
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
        addOlderEdge(pFeature, nextIndex, edgeType, segments, edges);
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
    edgesChanged();
    const auto at = positionOf(mEdgeReps, index);
    if (at != mEdgeReps.end() && at->id() == index)
        return &*at;
    TyDbEdgeRep edge(index);
    edge.setParent(this);
    try {
        return &*mEdgeReps.insert(at, std::move(edge));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TyDbEdgeRep* TyDbFeatureRep::getEdgeRep(int32_t index) const
{
    const auto at = positionOf(mEdgeReps, index);
    if (at == mEdgeReps.end() || at->id() != index)
        return nullptr;
    return const_cast<TyDbEdgeRep*>(&*at);
}

TyDbEdgeRep* TyDbFeatureRep::getEdgeRepByIndex(int32_t n) const
{
    if (n < 0 || size_t(n) >= mEdgeReps.size())
        return nullptr;
    return const_cast<TyDbEdgeRep*>(&mEdgeReps[size_t(n)]);
}

int32_t TyDbFeatureRep::edgeRepLength() const
{
    return int32_t(mEdgeReps.size());
}

TyDbEdgeRep* TyDbFeatureRep::addViewEdge(TyDbEdgeRep&& edge)
{
    TyDbFeatureRep* pFormerParent = edge.parent();
    edge.setParent(this);
    try {
        if (TyDbEdgeRep* pHeld = insertEdge(mEdgeReps, std::move(edge))) {
            edgesChanged();
            return pHeld;
        }
    } catch (const std::bad_alloc&) {
    }
    edge.setParent(pFormerParent);
    return nullptr;
}

bool TyDbFeatureRep::viewEdges(uint32_t edgeType, std::vector<TyDbEdgeRep*>& edges) const
{
    for (const TyDbEdgeRep& edge : mEdgeReps)
        if (edge.edgeType() == edgeType)
            edges.push_back(const_cast<TyDbEdgeRep*>(&edge));
    return false;
}

bool TyDbFeatureRep::viewEdges(std::vector<TyDbEdgeRep*>& edges) const
{
    edges.clear();
    for (const TyDbEdgeRep& edge : mEdgeReps)
        edges.push_back(const_cast<TyDbEdgeRep*>(&edge));
    return true;
}

bool TyDbFeatureRep::hasViewEdge(uint32_t edgeType, const bool* pFilter) const
{
    return std::any_of(mEdgeReps.begin(), mEdgeReps.end(), [&](const TyDbEdgeRep& edge) {
        return edge.edgeType() == edgeType && edge.hasEdgeSegment(pFilter);
    });
}

bool TyDbFeatureRep::hasViewEntity(const TyDbObjectId& entityId) const
{
    return std::any_of(mEdgeReps.begin(), mEdgeReps.end(),
                       [&](const TyDbEdgeRep& edge) { return edge.hasViewEntity(entityId); });
}

void TyDbFeatureRep::getSegments(TyDbObjectIdArray& entityIds, bool unused) const
{
    for (const TyDbEdgeRep& edge : mEdgeReps)
        edge.getSegments(entityIds, unused);
}

Tyrn::ErrorStatus TyDbFeatureRep::updateViewEdgeVisibility(uint32_t typeMask, const bool* pFilter, bool visible)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (TyDbEdgeRep& edge : mEdgeReps)
        if ((edge.edgeType() & typeMask) != 0)
            es = edge.updateViewEdgeVisibility(pFilter, visible);
    return es;
}

Tyrn::ErrorStatus TyDbFeatureRep::updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                      TyDbViewProp::LineType lineType)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (TyDbEdgeRep& edge : mEdgeReps)
        es = edge.updateReferenceEdge(pDb, bodyFlags, lineType);
    return es;
}

void TyDbFeatureRep::clearEdgeReps(bool)
{
    EdgeList().swap(mEdgeReps);
    edgesChanged();
}

void TyDbFeatureRep::setObsolete()
{
    mObsolete = true;
    for (TyDbEdgeRep& edge : mEdgeReps)
        edge.setObsolete();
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
    std::erase_if(mEdgeReps, [](const TyDbEdgeRep& edge) { return edge.isObsolete(); });
    shrinkEdges();
    edgesChanged();
}

void TyDbFeatureRep::takeEdges(uint32_t id, EdgeList& edges)
{
    mId = id;
    mEdgeReps.swap(edges);
    mObsolete = false;
    edgesChanged();
}

// The block of edges is given back its spare room once that is more than a quarter of the
// edges held, so that a feature that lost edges, or grew by doubling, does not keep room for
// edges it no longer has. Without memory for the smaller block the edges stay where they are:
// pruning cannot fail.
void TyDbFeatureRep::shrinkEdges()
{
    if (mEdgeReps.capacity() - mEdgeReps.size() > mEdgeReps.size() / 4)
        mEdgeReps.shrink_to_fit();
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
    for (const TyDbEdgeRep& edge : mEdgeReps)
        edge.dwgOutFields(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFeatureRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeUInt32(TyDb::kDxfInt32, mId);
    const Tyrn::ErrorStatus es = pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mEdgeReps.size()));
    for (const TyDbEdgeRep& edge : mEdgeReps)
        edge.dxfOutFields(pFiler);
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
    EdgeList edges;
    for (int32_t i = 0; i < count; ++i) {
        TyDbEdgeRep edge;
        edge.setParent(this);
        if (const Tyrn::ErrorStatus es = edge.dwgInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        edges.push_back(std::move(edge));
    }
    orderReadEdges(edges);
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
    EdgeList edges;
    for (int32_t i = 0; i < count; ++i) {
        TyDbEdgeRep edge;
        edge.setParent(this);
        if (const Tyrn::ErrorStatus es = edge.dxfInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        edges.push_back(std::move(edge));
    }
    orderReadEdges(edges);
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
    EdgeList edges;
    int32_t nextIndex = kFirstOlderEdgeIndex;
    for (int32_t group = 0; group < groupCount; ++group)
        if (const Tyrn::ErrorStatus es = dwgInOlderGroup(pFiler, this, nextIndex, edges); es != Tyrn::eOk)
            return es;
    orderReadEdges(edges);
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
    EdgeList edges;
    int32_t nextIndex = kFirstOlderEdgeIndex;
    for (int32_t group = 0; group < groupCount; ++group)
        if (const Tyrn::ErrorStatus es = dxfInOlderGroup(pFiler, this, nextIndex, edges); es != Tyrn::eOk)
            return es;
    orderReadEdges(edges);
    takeEdges(id, edges);
    return Tyrn::eOk;
}
