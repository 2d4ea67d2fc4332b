#pragma once
// TyDbViewRepUtil's small stateful utilities: a scope that hides entities while it lives, a
// scope that turns off the dirty check of cloud-design views, the process-wide current entity
// and do-not-draw-border switches, and the round-trip entries of GUIDs, handles and lists of
// 64-bit values in value-list chains.
#include "TyHvExport.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "db/TyDb.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <vector>

class TyDbCompoundObjectId;

namespace TyDbViewRepUtil {

// Hides a set of entities while it lives, with dependency notifications off so that hiding and
// showing them again starts no re-evaluation. Each entity is listed once; ending the scope
// shows every listed entity again and then turns dependency notifications back on.
class MakeInvisibleHelper {
public:
    // The ids as given.
    explicit MakeInvisibleHelper(const TyDbObjectIdArray& entityIds);
    // The leaf of each compound id, each entity once.
    explicit MakeInvisibleHelper(const TyArray<TyDbCompoundObjectId>& compoundIds);
    ~MakeInvisibleHelper();
    // A copy would show the entities again while the scope that hid them still lives.
    MakeInvisibleHelper(const MakeInvisibleHelper&) = delete;
    MakeInvisibleHelper& operator=(const MakeInvisibleHelper&) = delete;

    // Sets the visibility of every listed entity, sub-entities included, in list order; an
    // entity that cannot be opened for write is passed over.
    void setVisibility(TyDb::Visibility visibility);

private:
    TyDbAssocDependencyNotificationDisabler mNotificationDisabler{true};
    TyDbObjectIdArray mEntityIds;
};

// While one lives, the model-space view manager finds no cloud-design view dirty that is not
// already marked so. Each puts back the value it found, so nested scopes unwind in order.
class ViewDirtyCheckDisabler {
public:
    ViewDirtyCheckDisabler();
    ~ViewDirtyCheckDisabler();
    // A copy would put the value back while the scope that set it still lives.
    ViewDirtyCheckDisabler(const ViewDirtyCheckDisabler&) = delete;
    ViewDirtyCheckDisabler& operator=(const ViewDirtyCheckDisabler&) = delete;

    static bool disableViewDirtyCheck();

    // False at load; host thread only.
    TYHV_EXPORT static bool s_bDisableViewDirtyCheck;

private:
    bool mSavedValue;
};

// The entity whose snap points are being computed, for the sibling modules to read; null at
// load. Answers the previous one.
TyDbObjectId setCurrentEntity(TyDbObjectId entityId);
TyDbObjectId getCurrentEntity();

// While set, view borders draw nothing; off at load.
void setDoNotDrawViewBorder(bool doNotDraw);
bool isDoNotDrawViewBorder();

// The writers append their entries after `pLast`, the chain's last entry, and leave `pLast` on
// the last entry appended: a handle as one group-5 entry of its hexadecimal text, a GUID as
// eleven group-90 entries (Data1, Data2, Data3, the eight bytes of Data4, zero-extended). They
// answer eInvalidInput for a null `pLast` and eOutOfMemory when the entries cannot be made;
// the chain is then unchanged.
Tyrn::ErrorStatus appendHandleResbuf(resbuf*& pLast, const TyDbHandle& handle);
Tyrn::ErrorStatus appendGuidResbufs(resbuf*& pLast, const GUID& guid);

// The readers take their entries from `pCurrent` on and leave it on the first entry they did
// not take.
//
// The handle of a group-5 entry: eInvalidInput when `pCurrent` is null, of another group or
// no hexadecimal handle text; the handle and the cursor are then unchanged.
Tyrn::ErrorStatus readHandleFromResbuf(resbuf*& pCurrent, TyDbHandle& handle);
// Eleven fields from group-90 entries, each taken only when the entry due is of group 90; a
// missing entry leaves Data1 as it was and sets a later field to 0. Data2 and Data3 keep the
// low 16 bits, the bytes of Data4 the low 8 bits. Answers eOk.
Tyrn::ErrorStatus readGuidFromResbufs(resbuf*& pCurrent, GUID& guid);
// A group-90 count, then up to that many group-160 values appended to `values`; the list ends
// early at the first entry that is missing or of another group. eInvalidInput when the count
// entry is missing or of another group, eNegativeCount for a negative count; `values` and the
// cursor are then unchanged.
Tyrn::ErrorStatus readUInt64VectorFromResbufs(resbuf*& pCurrent, std::vector<uint64_t>& values);

}
