// The scoped switches of TyDbViewRepUtil and its process-wide switches: plain values of the host
// thread, without locking.
#include "viewutil/TyDbViewRepUtilSwitches.h"
#include "TyDbViewRepUtilSwitchesForTests.h"

#include "assoc/TyDbCompoundObjectId.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"

#include <unordered_set>

// Stays true while a ViewDirtyCheckDisabler is alive, provided that nested ones end in the reverse
// order of their creation.
bool TyDbViewRepUtil::ViewDirtyCheckDisabler::s_bDisableViewDirtyCheck = false;

namespace {

TyDbObjectId msCurrentEntity;
bool msDoNotDrawViewBorder = false;

}

TyDbViewRepUtil::MakeInvisibleHelper::MakeInvisibleHelper(const TyDbObjectIdArray& entityIds) : mEntityIds(entityIds)
{
    setVisibility(TyDb::kInvisible);
}

TyDbViewRepUtil::MakeInvisibleHelper::MakeInvisibleHelper(const TyArray<TyDbCompoundObjectId>& compoundIds)
{
    // Several compound ids can end in the same leaf entity; the set lets each leaf into the list
    // once, in the order first met. Leaves A, B, A give the list A, B.
    std::unordered_set<TyDbObjectId> listed;
    for (const TyDbCompoundObjectId& compoundId : compoundIds) {
        if (listed.insert(compoundId.leafId()).second)
            mEntityIds.append(compoundId.leafId());
    }
    setVisibility(TyDb::kInvisible);
}

// Makes the listed entities visible whatever they were before construction, as no earlier state is
// stored.
TyDbViewRepUtil::MakeInvisibleHelper::~MakeInvisibleHelper()
{
    setVisibility(TyDb::kVisible);
}

void TyDbViewRepUtil::MakeInvisibleHelper::setVisibility(TyDb::Visibility visibility)
{
    for (const TyDbObjectId& entityId : mEntityIds) {
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
        // An entity that cannot be opened or upgraded to write is passed over, so that one failure
        // does not keep the others from being switched.
        if (pEntity.openStatus() != Tyrn::eOk || pEntity->upgradeOpen() != Tyrn::eOk)
            continue;
        pEntity->setVisibility(visibility, true);
    }
}

// Saving the old value lets disablers nest: an inner one saves true and puts back true, and the
// outermost puts back false.
TyDbViewRepUtil::ViewDirtyCheckDisabler::ViewDirtyCheckDisabler() : mSavedValue(s_bDisableViewDirtyCheck)
{
    s_bDisableViewDirtyCheck = true;
}

TyDbViewRepUtil::ViewDirtyCheckDisabler::~ViewDirtyCheckDisabler()
{
    s_bDisableViewDirtyCheck = mSavedValue;
}

bool TyDbViewRepUtil::ViewDirtyCheckDisabler::disableViewDirtyCheck()
{
    return s_bDisableViewDirtyCheck;
}

// Hands back the id it replaces, so that a caller can restore it when done.
TyDbObjectId TyDbViewRepUtil::setCurrentEntity(TyDbObjectId entityId)
{
    const TyDbObjectId previous = msCurrentEntity;
    msCurrentEntity = entityId;
    return previous;
}

TyDbObjectId TyDbViewRepUtil::getCurrentEntity()
{
    return msCurrentEntity;
}

void TyDbViewRepUtil::setDoNotDrawViewBorder(bool doNotDraw)
{
    msDoNotDrawViewBorder = doNotDraw;
}

bool TyDbViewRepUtil::isDoNotDrawViewBorder()
{
    return msDoNotDrawViewBorder;
}

void TyDbViewRepUtil::resetSwitchesForTests()
{
    ViewDirtyCheckDisabler::s_bDisableViewDirtyCheck = false;
    msCurrentEntity.setNull();
    msDoNotDrawViewBorder = false;
}
