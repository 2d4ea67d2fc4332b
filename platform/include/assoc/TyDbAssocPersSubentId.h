#pragma once
// Persistent sub-entity ids: names of an entity's sub-entities that the association framework
// keeps across edits, made by the entity's persistent sub-entity protocol and owned by whoever
// asked for them.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TYHOST_EXPORT TyDbAssocPersSubentId : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocPersSubentId);
    ~TyDbAssocPersSubentId() override;

protected:
    TyDbAssocPersSubentId() = default;
};

// A sub-entity of a curve named by the vertices that bound it: a vertex by its own identifier
// (index2 0), a segment by the identifiers of its start and end vertex. The midpoint of a
// segment and the centre of an arc segment are named by their segment and marked as such.
class TYHOST_EXPORT TyDbAssocEdgePersSubentId : public TyDbAssocPersSubentId {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocEdgePersSubentId);
    TyDbAssocEdgePersSubentId(int64_t index1, int64_t index2, bool isSegmentMidpoint = false,
                              bool isSegmentArcCenter = false);

    int64_t index1() const { return mIndex1; }
    int64_t index2() const { return mIndex2; }
    bool isSegmentMidpoint() const { return mIsSegmentMidpoint; }
    bool isSegmentArcCenter() const { return mIsSegmentArcCenter; }

private:
    int64_t mIndex1;
    int64_t mIndex2;
    bool mIsSegmentMidpoint;
    bool mIsSegmentArcCenter;
};
