#pragma once
// Grips that an entity hands the host's grip editing: a point with the entity's own data behind
// it, which comes back when the grip is moved.
#include "ge/TyGePoint3d.h"
#include "pal/TyArray.h"

class TyDbGripData {
public:
    TyDbGripData() = default;
    TyDbGripData(const TyGePoint3d& gripPoint, void* pAppData) : mGripPoint(gripPoint), mpAppData(pAppData) {}

    const TyGePoint3d& gripPoint() const { return mGripPoint; }
    void setGripPoint(const TyGePoint3d& gripPoint) { mGripPoint = gripPoint; }
    void* appData() const { return mpAppData; }
    void setAppData(void* pAppData) { mpAppData = pAppData; }

private:
    TyGePoint3d mGripPoint;
    void* mpAppData = nullptr;
};

using TyDbGripDataPtrArray = TyArray<TyDbGripData*>;
using TyDbVoidPtrArray = TyArray<void*>;

namespace TyDb {
// What the host tells an entity about the grips it handed out.
enum GripStat {
    kGripsDone = 0,
    kGripsToBeDeleted = 1,
    kDimDataToBeDeleted = 2,
};
}  // namespace TyDb
