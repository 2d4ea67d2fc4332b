/*
 * Maps source object ids to their clones, keeping the pairs in the order they were first assigned,
 * with an index by key for lookup. The index and the clone counts must change together with the
 * pair list, which assign and del take care of. Iterators walk a copy of the pairs.
 */
#include "db/TyDbIdMapping.h"

#include "TyDbIdMappingImp.h"

// Tracks how many cloned pairs lead to each value. Two keys with the same clone count 2; removing
// one leaves 1, removing the other erases the entry, so stored counts stay positive.
void TyDbIdMapping::Imp::countClone(const TyDbIdPair& pair, int step)
{
    if (!pair.isCloned() || pair.value().isNull())
        return;
    int& count = mCloneCounts[pair.value()];
    count += step;
    if (count <= 0)
        mCloneCounts.erase(pair.value());
}

// ----- TyDbIdMapping

TyDbIdMapping::TyDbIdMapping() : mpImp(new Imp) {}

TyDbIdMapping::~TyDbIdMapping()
{
    delete mpImp;
}

// A known key has its pair replaced in place, keeping its position in the order.
Tyrn::ErrorStatus TyDbIdMapping::assign(const TyDbIdPair& pair)
{
    if (pair.key().isNull())
        return Tyrn::eNullObjectId;
    const auto found = mpImp->mIndexByKey.find(pair.key());
    if (found == mpImp->mIndexByKey.end()) {
        mpImp->mIndexByKey.emplace(pair.key(), mpImp->mPairs.size());
        mpImp->mPairs.push_back(pair);
    } else {
        // The old pair must be uncounted before it is overwritten, as its value is lost
        // afterwards.
        mpImp->countClone(mpImp->mPairs[found->second], -1);
        mpImp->mPairs[found->second] = pair;
    }
    mpImp->countClone(pair, 1);
    return Tyrn::eOk;
}

// Reads only the key of pair and then overwrites the whole of it; an unknown key leaves it
// untouched.
bool TyDbIdMapping::compute(TyDbIdPair& pair) const
{
    const auto found = mpImp->mIndexByKey.find(pair.key());
    if (found == mpImp->mIndexByKey.end())
        return false;
    pair = mpImp->mPairs[found->second];
    return true;
}

Tyrn::ErrorStatus TyDbIdMapping::del(TyDbObjectId key)
{
    const auto found = mpImp->mIndexByKey.find(key);
    if (found == mpImp->mIndexByKey.end())
        return Tyrn::eKeyNotFound;
    const size_t index = found->second;
    mpImp->countClone(mpImp->mPairs[index], -1);
    mpImp->mPairs.erase(mpImp->mPairs.begin() + std::ptrdiff_t(index));
    mpImp->mIndexByKey.erase(found);
    // Erasing closes the gap in the list, so later positions drop by one: with A, B, C at 0, 1, 2,
    // deleting B puts C at 1.
    for (auto& [pairKey, pairIndex] : mpImp->mIndexByKey) {
        if (pairIndex > index)
            --pairIndex;
    }
    return Tyrn::eOk;
}

int TyDbIdMapping::numPairs() const
{
    return int(mpImp->mPairs.size());
}

TyDb::DeepCloneType TyDbIdMapping::deepCloneContext() const
{
    return mpImp->mContext;
}

void TyDbIdMapping::setDeepCloneContext(TyDb::DeepCloneType context)
{
    mpImp->mContext = context;
}

TyDbDatabase* TyDbIdMapping::origDb() const
{
    return mpImp->mpOrigDb;
}

void TyDbIdMapping::setOrigDb(TyDbDatabase* pDatabase)
{
    mpImp->mpOrigDb = pDatabase;
}

TyDbDatabase* TyDbIdMapping::destDb() const
{
    return mpImp->mpDestDb;
}

void TyDbIdMapping::setDestDb(TyDbDatabase* pDatabase)
{
    mpImp->mpDestDb = pDatabase;
}

// ----- TyDbIdMappingIter

struct TyDbIdMappingIter::Imp {
    // A copy taken by newIterator, so later changes to the mapping neither show up here nor
    // disturb the walk.
    std::vector<TyDbIdPair> mPairs;
    size_t mIndex = 0;
};

// The caller receives a new object and has to delete it.
TyDbIdMappingIter* TyDbIdMapping::newIterator() const
{
    TyDbIdMappingIter::Imp* pImp = new TyDbIdMappingIter::Imp;
    pImp->mPairs = mpImp->mPairs;
    return new TyDbIdMappingIter(pImp);
}

TyDbIdMappingIter::TyDbIdMappingIter(Imp* pImp) : mpImp(pImp) {}

TyDbIdMappingIter::~TyDbIdMappingIter()
{
    delete mpImp;
}

void TyDbIdMappingIter::start()
{
    mpImp->mIndex = 0;
}

bool TyDbIdMappingIter::done() const
{
    return mpImp->mIndex >= mpImp->mPairs.size();
}

// Returns whether there is a pair to read after the step; at the end it stays put and returns
// false.
bool TyDbIdMappingIter::next()
{
    if (!done())
        ++mpImp->mIndex;
    return !done();
}

Tyrn::ErrorStatus TyDbIdMappingIter::getMap(TyDbIdPair& pair) const
{
    if (done())
        return Tyrn::eInvalidIndex;
    pair = mpImp->mPairs[mpImp->mIndex];
    return Tyrn::eOk;
}
