#pragma once
// The host's model-documentation utilities for drawings: the root dictionary under which the
// model-documentation modules keep their per-drawing objects, and the drawing's view-standard
// record.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDatabase;

// The key of the root dictionary in the named-objects dictionary.
inline constexpr const char16_t* kTyMdRootDictionaryKey = u"TYMD_ROOT";

// The drawing standard that drawing views of a drawing follow. The host gives the fields their
// meaning; the model-documentation module reads the shaded-image resolution and the thread
// display (1 draws the visible crest line of a thread on the hidden-line layer).
struct TyDbViewRepStandardInfo {
    int32_t mShadedImageDpi = 100;
    int32_t mProjectionType = 0;
    int32_t mTangentEdgeDisplay = 0;
    int32_t mThreadDisplay = 0;
};

class TYHOST_EXPORT TyDbViewRepStandardUtil {
public:
    // The root dictionary of `pDb`. A missing one (or one that was erased) is made and entered
    // when `create` is set. Null without a database, when it is missing and not to be made, when
    // it cannot be made, or when the key holds an object that is not a dictionary.
    static TyDbObjectId halvornRootDictId(TyDbDatabase* pDb, bool create);

    // The view standard of `pDb` into `info`: the one set for the drawing, else the default
    // record. The stand-in keeps no per-user standards, so `useUserStandard` changes nothing.
    // eNullObjectPointer without a database (info untouched).
    static Tyrn::ErrorStatus viewRepStandardInfo(TyDbDatabase* pDb, TyDbViewRepStandardInfo& info,
                                                 bool useUserStandard);
    // Sets the view standard of `pDb` for as long as the database lives (the host's options
    // dialogue does this; tests call it directly). eNullObjectPointer without a database.
    static Tyrn::ErrorStatus setViewRepStandardInfo(TyDbDatabase* pDb, const TyDbViewRepStandardInfo& info);
    // Test-only: every drawing back to the default standard.
    static void resetViewRepStandardInfos();

    TyDbViewRepStandardUtil() = delete;
};
