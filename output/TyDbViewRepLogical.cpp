/*
 * Keeps a view's tree of bodies, features and edges, and files it in binary and text form. The
 * bodies are owned by a map sorted by id, so indexing, searching and writing run in ascending id
 * order. A regeneration marks the tree with setObsolete, clears the mark on the bodies it meets
 * again and ends with removeObsoleteChildren, which drops those still marked. Reading fills a
 * separate map and swaps it in at the end, so a failed read leaves the tree unchanged.
 */
#include "output/TyDbViewRepLogical.h"

#include "TyDbViewRepLogicalFiling.h"
#include "TyDbViewRepLogicalReps.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

using BodyMap = std::map<uint64_t, std::unique_ptr<TyDbBodyInstanceRep>>;

// A body of a record being read, made with its tree as parent; null when memory is exhausted.
std::unique_ptr<TyDbBodyInstanceRep> newBody(TyDbViewRepLogical* pTree)
{
    std::unique_ptr<TyDbBodyInstanceRep> pBody(new (std::nothrow) TyDbBodyInstanceRep);
    if (pBody)
        pBody->setParent(pTree);
    return pBody;
}

// The first of bodies with one id keeps its place; a later one is dropped.
void insertBody(BodyMap& bodies, std::unique_ptr<TyDbBodyInstanceRep> pBody)
{
    const uint64_t id = pBody->id();
    // When the id is taken, try_emplace does not move from pBody, so the duplicate is freed along
    // with it. A record with ids 4, 7, 4 gives two bodies, and the first 4 is the one kept.
    bodies.try_emplace(id, std::move(pBody));
}

}

TyDbViewRepLogical::TyDbViewRepLogical() = default;

TyDbViewRepLogical::~TyDbViewRepLogical() = default;

// An id already in the tree gives back the existing body with its obsolete mark untouched, so the
// caller has to clear the mark if the body is to survive removeObsoleteChildren.
TyDbBodyInstanceRep* TyDbViewRepLogical::addBodyInstanceRep(uint64_t id)
{
    TyDbBodyInstanceRep* pBody = tyhvAddRep(mBodyInstanceReps, id);
    if (pBody)
        pBody->setParent(this);
    return pBody;
}

TyDbBodyInstanceRep* TyDbViewRepLogical::getBodyInstanceRep(uint64_t id) const
{
    const auto found = mBodyInstanceReps.find(id);
    return found == mBodyInstanceReps.end() ? nullptr : found->second.get();
}

TyDbBodyInstanceRep* TyDbViewRepLogical::getBodyInstanceRepByIndex(int32_t n) const
{
    if (n < 0 || size_t(n) >= mBodyInstanceReps.size())
        return nullptr;
    // The index follows ascending id, not the order of adding: with bodies added as 12, 5, 9, n =
    // 1 gives body 9. A map iterator has no random access, so the call walks n steps.
    return std::next(mBodyInstanceReps.begin(), n)->second.get();
}

TyDbBodyInstanceRep* TyDbViewRepLogical::getBodyInstanceRepFromGsMarker(int64_t marker) const
{
    const auto found = std::find_if(mBodyInstanceReps.begin(), mBodyInstanceReps.end(),
                                    [&](const auto& entry) { return entry.second->getGsMarker() == marker; });
    return found == mBodyInstanceReps.end() ? nullptr : found->second.get();
}

TyDbEdgeRep* TyDbViewRepLogical::getEdgeRep(const TyDbViewEdgePath& path) const
{
    const TyDbBodyInstanceRep* pBody = getBodyInstanceRep(path.mBodyId);
    if (!pBody)
        return nullptr;
    const TyDbFeatureRep* pFeature = pBody->getFeatureRep(path.mFeatureId);
    if (!pFeature)
        return nullptr;
    return pFeature->getEdgeRep(path.mEdgeIndex);
}

void TyDbViewRepLogical::clearBodyInstanceReps()
{
    // The map owns the bodies, so pointers handed out by the getters dangle after this.
    mBodyInstanceReps.clear();
}

void TyDbViewRepLogical::setObsolete()
{
    for (const auto& [id, pBody] : mBodyInstanceReps)
        pBody->setObsolete();
}

void TyDbViewRepLogical::removeObsoleteChildren()
{
    // Obsolete bodies go first and whole, so only the survivors are searched for obsolete
    // children.
    std::erase_if(mBodyInstanceReps, [](const auto& entry) { return entry.second->isObsolete(); });
    for (const auto& [id, pBody] : mBodyInstanceReps)
        pBody->removeObsoleteChildren();
}

Tyrn::ErrorStatus TyDbViewRepLogical::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The count goes first because dwgInFields needs it to know how many bodies follow.
    pFiler->writeInt32(int32_t(mBodyInstanceReps.size()));
    for (const auto& [id, pBody] : mBodyInstanceReps)
        pBody->dwgOutFields(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepLogical::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mBodyInstanceReps.size()));
    for (const auto& [id, pBody] : mBodyInstanceReps)
        pBody->dxfOutFields(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepLogical::dwgInFields(TyDbDwgFiler* pFiler, int32_t version)
{
    if (version > kTyHvLogicalCurrentVersion)
        return Tyrn::eVersionTooNew;
    int32_t count = 0;
    if (pFiler->readInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    // The bodies are read aside and replace the tree only once all of them were read.
    BodyMap bodies;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TyDbBodyInstanceRep> pBody = newBody(this);
        if (!pBody)
            return Tyrn::eOutOfMemory;
        if (const Tyrn::ErrorStatus es = pBody->dwgInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        insertBody(bodies, std::move(pBody));
    }
    // The former bodies are now in the local map and are freed on return, so pointers to them
    // taken before the read become invalid.
    mBodyInstanceReps.swap(bodies);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepLogical::dxfInFields(TyDbDxfFiler* pFiler, int32_t version)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    BodyMap bodies;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TyDbBodyInstanceRep> pBody = newBody(this);
        if (!pBody)
            return Tyrn::eOutOfMemory;
        if (const Tyrn::ErrorStatus es = pBody->dxfInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        insertBody(bodies, std::move(pBody));
    }
    mBodyInstanceReps.swap(bodies);
    return Tyrn::eOk;
}
