#pragma once
// Names of sub-entities: a sub-entity id (a kind and an index, or a run-time class and an index)
// and a full sub-entity path (the object ids from the outermost block reference down to the
// entity, and the sub-entity id inside that entity).
#include "db/TyDbObjectId.h"

#include <cstdint>

class TyRxClass;

namespace TyDb {

enum SubentType : int {
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
    kClassSubentType = 5,
    kAxisSubentType = 6,
};

}

class TyDbSubentId {
public:
    TyDbSubentId() = default;
    TyDbSubentId(TyDb::SubentType type, int64_t index) : mType(type), mIndex(index) {}
    // A sub-entity named by a run-time class (kind kClassSubentType).
    TyDbSubentId(TyRxClass* pTypeClass, int64_t index)
        : mType(TyDb::kClassSubentType), mIndex(index), mpTypeClass(pTypeClass)
    {
    }

    TyDb::SubentType type() const { return mType; }
    void setType(TyDb::SubentType type) { mType = type; }
    int64_t index() const { return mIndex; }
    void setIndex(int64_t index) { mIndex = index; }
    // Null unless the sub-entity is named by a class.
    TyRxClass* typeClass() const { return mpTypeClass; }
    void setTypeClass(TyRxClass* pTypeClass) { mpTypeClass = pTypeClass; }

    bool operator==(const TyDbSubentId& other) const
    {
        return mType == other.mType && mIndex == other.mIndex && mpTypeClass == other.mpTypeClass;
    }

private:
    TyDb::SubentType mType = TyDb::kNullSubentType;
    int64_t mIndex = 0;
    TyRxClass* mpTypeClass = nullptr;
};

class TyDbFullSubentPath {
public:
    TyDbFullSubentPath() = default;
    TyDbFullSubentPath(const TyDbObjectIdArray& objectIds, const TyDbSubentId& subentId)
        : mObjectIds(objectIds), mSubentId(subentId)
    {
    }
    TyDbFullSubentPath(const TyDbObjectId& entityId, const TyDbSubentId& subentId) : mSubentId(subentId)
    {
        mObjectIds.append(entityId);
    }

    TyDbObjectIdArray& objectIds() { return mObjectIds; }
    const TyDbObjectIdArray& objectIds() const { return mObjectIds; }
    TyDbSubentId& subentId() { return mSubentId; }
    const TyDbSubentId& subentId() const { return mSubentId; }

    bool operator==(const TyDbFullSubentPath& other) const
    {
        return mObjectIds == other.mObjectIds && mSubentId == other.mSubentId;
    }

private:
    TyDbObjectIdArray mObjectIds;
    TyDbSubentId mSubentId;
};
