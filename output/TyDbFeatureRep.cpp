#include "output/TyDbFeatureRep.h"

#include "TyDbViewRepLogicalFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "output/TyDbBodyInstanceRep.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using EdgeList = std::vector<TyDbEdgeRep>;

// The older layout numbers a feature's edges from 1 in reading order, across its groups.
constexpr int32_t kFirstOlderEdgeIndex = 1;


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

// The edge after the one asked for last while the block is out of order, or a new edge above
// all held, is found without a search too.
TyDbEdgeRep* TyDbFeatureRep::findOrAddEdgeRep(int32_t index)
{
    const size_t count = mEdgeReps.size();
    if (mNextRank < count && edgeAt(mNextRank).id() == index)
        return &edgeAt(mNextRank++);
    const bool aboveAll = !mpOrder && (count == 0 || mEdgeReps.back().id() < index);
    const size_t rank = aboveAll ? count : rankOf(index);
    if (rank < count && edgeAt(rank).id() == index) {
        mNextRank = uint32_t(rank + 1);
        return &edgeAt(rank);
    }
    TyDbEdgeRep* pAdded = appendEdge(rank, [&] { mEdgeReps.emplace_back(index).setParent(this); });
    if (pAdded)
        mNextRank = uint32_t(rank + 1);
    return pAdded;
}

TyDbEdgeRep* TyDbFeatureRep::getEdgeRep(int32_t index) const
{
    const size_t rank = rankOf(index);
    if (rank == mEdgeReps.size() || edgeAt(rank).id() != index)
        return nullptr;
    return &edgeAt(rank);
}

TyDbEdgeRep* TyDbFeatureRep::getEdgeRepByIndex(int32_t n) const
{
    if (n < 0 || size_t(n) >= mEdgeReps.size())
        return nullptr;
    return &edgeAt(size_t(n));
}

int32_t TyDbFeatureRep::edgeRepLength() const
{
    return int32_t(mEdgeReps.size());
}

TyDbEdgeRep* TyDbFeatureRep::addViewEdge(TyDbEdgeRep&& edge)
{
    const size_t rank = rankOf(edge.id());
    if (rank < mEdgeReps.size() && edgeAt(rank).id() == edge.id())
        return nullptr;
    TyDbFeatureRep* pFormerParent = edge.parent();
    edge.setParent(this);
    TyDbEdgeRep* pHeld = appendEdge(rank, [&] { mEdgeReps.push_back(std::move(edge)); });
    if (!pHeld)
        edge.setParent(pFormerParent);
    return pHeld;
}

TyDbEdgeRep& TyDbFeatureRep::edgeAt(size_t rank) const
{
    const size_t position = mpOrder ? (*mpOrder)[rank] : rank;
    return const_cast<TyDbEdgeRep&>(mEdgeReps[position]);
}

// How many edges have an index below `index`: where the edge of `index` is in ascending order,
// or where it would go.
size_t TyDbFeatureRep::rankOf(int32_t index) const
{
    size_t low = 0;
    size_t high = mEdgeReps.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (edgeAt(middle).id() < index)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// `append` puts the edge at the end of the block; an edge that goes below the highest index held
// is given its rank in the order of positions instead of being moved in, so that no edge is
// moved aside for it. Null, with the feature as it was, when memory runs out.
template <class Append>
TyDbEdgeRep* TyDbFeatureRep::appendEdge(size_t rank, const Append& append)
{
    const size_t position = mEdgeReps.size();
    const bool wasAscending = !mpOrder;
    try {
        if (!wasAscending || rank < position)
            rankAppended(rank, position);
        reserveForAppend();
        append();
    } catch (const std::bad_alloc&) {
        if (wasAscending)
            mpOrder.reset();
        else if (mpOrder->size() > position)
            mpOrder->erase(mpOrder->begin() + std::ptrdiff_t(rank));
        return nullptr;
    }
    edgesChanged();
    return &mEdgeReps.back();
}

// A feature of a projection mostly has a few dozen edges: its block grows fourfold from a first
// block of a few edges, so that it reaches them in two steps rather than allocating and moving
// its early edges at every doubling. Room the feature does not fill is given back at pruning.
// Throws std::bad_alloc, with the block as it was, when the larger block cannot be had.
void TyDbFeatureRep::reserveForAppend()
{
    if (mEdgeReps.size() < mEdgeReps.capacity())
        return;
    mEdgeReps.reserve(std::max(kFirstBlockEdges, kBlockGrowth * mEdgeReps.capacity()));
}

// Throws std::bad_alloc when the order of positions cannot grow.
void TyDbFeatureRep::rankAppended(size_t rank, size_t position)
{
    if (mpOrder) {
        mpOrder->insert(mpOrder->begin() + std::ptrdiff_t(rank), uint32_t(position));
        return;
    }
    auto pOrder = std::make_unique<std::vector<uint32_t>>();
    pOrder->reserve(position + 1);
    for (size_t i = 0; i < position; ++i)
        pOrder->push_back(uint32_t(i));
    pOrder->insert(pOrder->begin() + std::ptrdiff_t(rank), uint32_t(position));
    mpOrder = std::move(pOrder);
}

// Sorting moves the edges without allocating, so that pruning cannot fail.
void TyDbFeatureRep::putInOrder()
{
    if (!mpOrder)
        return;
    std::sort(mEdgeReps.begin(), mEdgeReps.end(),
              [](const TyDbEdgeRep& a, const TyDbEdgeRep& b) { return a.id() < b.id(); });
    mpOrder.reset();
}

bool TyDbFeatureRep::viewEdges(uint32_t edgeType, std::vector<TyDbEdgeRep*>& edges) const
{
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank)
        if (edgeAt(rank).edgeType() == edgeType)
            edges.push_back(&edgeAt(rank));
    return false;
}

bool TyDbFeatureRep::viewEdges(std::vector<TyDbEdgeRep*>& edges) const
{
    edges.clear();
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank)
        edges.push_back(&edgeAt(rank));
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
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank)
        edgeAt(rank).getSegments(entityIds, unused);
}

Tyrn::ErrorStatus TyDbFeatureRep::updateViewEdgeVisibility(uint32_t typeMask, const bool* pFilter, bool visible)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank) {
        TyDbEdgeRep& edge = edgeAt(rank);
        if ((edge.edgeType() & typeMask) != 0)
            es = edge.updateViewEdgeVisibility(pFilter, visible);
    }
    return es;
}

Tyrn::ErrorStatus TyDbFeatureRep::updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                      TyDbViewProp::LineType lineType)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank)
        es = edgeAt(rank).updateReferenceEdge(pDb, bodyFlags, lineType);
    return es;
}

void TyDbFeatureRep::clearEdgeReps(bool)
{
    EdgeList().swap(mEdgeReps);
    mpOrder.reset();
    edgesChanged();
}

void TyDbFeatureRep::setObsolete()
{
    mObsolete = true;
    // The regeneration that follows asks for the edges from the lowest on.
    mNextRank = 0;
    for (TyDbEdgeRep& edge : mEdgeReps)
        edge.setObsolete();
}

bool TyDbFeatureRep::isObsolete() const
{
    return mObsolete || mEdgeReps.empty();
}

void TyDbFeatureRep::removeObsoleteChildren()
{
    putInOrder();
    std::erase_if(mEdgeReps, [](const TyDbEdgeRep& edge) { return edge.isObsolete(); });
    shrinkEdges();
    edgesChanged();
}

void TyDbFeatureRep::takeEdges(uint32_t id, EdgeList& edges)
{
    mId = id;
    mEdgeReps.swap(edges);
    mpOrder.reset();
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
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank)
        edgeAt(rank).dwgOutFields(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFeatureRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeUInt32(TyDb::kDxfInt32, mId);
    const Tyrn::ErrorStatus es = pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mEdgeReps.size()));
    for (size_t rank = 0; rank < mEdgeReps.size(); ++rank)
        edgeAt(rank).dxfOutFields(pFiler);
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
