#pragma once
// A reference to one edge of an entity: the entity as a compound id (through the block
// references that lead to it) and the edge's sub-entity id inside it.
#include "assoc/TyDbCompoundObjectId.h"
#include "db/TyDbSubentId.h"

class TyDbEdgeRef {
public:
    TyDbEdgeRef() = default;
    TyDbEdgeRef(const TyDbCompoundObjectId& entity, const TyDbSubentId& edgeSubentId)
        : mEntity(entity), mEdgeSubentId(edgeSubentId)
    {
    }

    const TyDbCompoundObjectId& entity() const { return mEntity; }
    const TyDbSubentId& edgeSubentId() const { return mEdgeSubentId; }
    // Names no entity.
    bool isEmpty() const { return mEntity.isEmpty(); }

    bool operator==(const TyDbEdgeRef& other) const
    {
        return mEntity == other.mEntity && mEdgeSubentId == other.mEdgeSubentId;
    }

private:
    TyDbCompoundObjectId mEntity;
    TyDbSubentId mEdgeSubentId;
};
