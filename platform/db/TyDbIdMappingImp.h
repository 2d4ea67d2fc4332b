#pragma once
// The pairs behind TyDbIdMapping, in entry order with an index by key, and the clones they name,
// so that cloning can tell a clone of its own from any other object.
#include "db/TyDbIdMapping.h"

#include <unordered_map>
#include <vector>

struct TyDbIdMapping::Imp {
    // Whether the id is the clone of a pair of the map.
    bool isClone(TyDbObjectId id) const { return mCloneCounts.contains(id); }
    void countClone(const TyDbIdPair& pair, int step);

    std::vector<TyDbIdPair> mPairs;
    std::unordered_map<TyDbObjectId, size_t> mIndexByKey;
    std::unordered_map<TyDbObjectId, int> mCloneCounts;
    TyDb::DeepCloneType mContext = TyDb::kDcCopy;
    TyDbDatabase* mpOrigDb = nullptr;
    TyDbDatabase* mpDestDb = nullptr;
};
