// Opening for notify turned into writing and back, what the last write opening did, and the
// extended data moved with its object.
#include "TyDbObjectImp.h"
#include "db/TyDbObject.h"
#include "db/TyResbuf.h"
#include "ge/TyGeMatrix3d.h"

#include <memory>

bool TyDbObject::isModifiedForRecompute() const
{
    return mpImp->mModifiedForRecompute;
}

// The value left in wasWritable has to be kept and handed to downgradeToNotify, which needs it to
// undo this step.
Tyrn::ErrorStatus TyDbObject::upgradeFromNotify(bool& wasWritable)
{
    return mpImp->upgradeFromNotify(wasWritable);
}

Tyrn::ErrorStatus TyDbObject::downgradeToNotify(bool wasWritable)
{
    return mpImp->downgradeToNotify(wasWritable);
}

namespace {

constexpr int kWorldPosition = 1011;
constexpr int kWorldDisplacement = 1012;
constexpr int kWorldDirection = 1013;
constexpr int kDistance = 1041;
constexpr int kScaleFactor = 1042;

void storePoint(resbuf* pItem, const TyGePoint3d& point)
{
    pItem->resval.rpoint[0] = point.x;
    pItem->resval.rpoint[1] = point.y;
    pItem->resval.rpoint[2] = point.z;
}

TyGeVector3d itemVector(const resbuf* pItem)
{
    return {pItem->resval.rpoint[0], pItem->resval.rpoint[1], pItem->resval.rpoint[2]};
}

// Moves one item; answers whether it was one that moves.
bool transformItem(resbuf* pItem, const TyGeMatrix3d& transform)
{
    switch (pItem->restype) {
    case kWorldPosition:
        // Treated as a point, so translation counts: a move by (10,0,0) takes (1,2,3) to (11,2,3).
        storePoint(pItem, (TyGePoint3d::kOrigin + itemVector(pItem)).transformBy(transform));
        return true;
    case kWorldDisplacement:
        // Treated as a vector, so the same move leaves (1,2,3) alone and only rotation, scaling
        // and the like act.
        storePoint(pItem, TyGePoint3d::kOrigin + itemVector(pItem).transformBy(transform));
        return true;
    case kWorldDirection: {
        TyGeVector3d direction = itemVector(pItem).transformBy(transform);
        // Keeps a direction at unit length under scaling: (1,0,0) scaled by 2 becomes (2,0,0),
        // then (1,0,0) again. A zero vector has no direction to normalize and stays zero.
        if (!direction.isZeroLength())
            direction.normalize();
        storePoint(pItem, TyGePoint3d::kOrigin + direction);
        return true;
    }
    case kDistance:
    case kScaleFactor:
        pItem->resval.rreal *= transform.scale();
        return true;
    default:
        return false;
    }
}

struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};

}

Tyrn::ErrorStatus TyDbObject::xDataTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    std::unique_ptr<resbuf, ChainRelease> pChain(xData());
    bool moved = false;
    // transformItem stands left of the || so that it runs for every item; the other way round, the
    // first moved item would stop the rest from being transformed.
    for (resbuf* pItem = pChain.get(); pItem; pItem = pItem->rbnext)
        moved = transformItem(pItem, transform) || moved;
    // With nothing moved the stored data is already right, so it is not written back.
    if (!moved)
        return Tyrn::eOk;
    return setXData(pChain.get());
}
