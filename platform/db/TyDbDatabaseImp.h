#pragma once
// The state behind TyDbDatabase: the handle table (one stub per handle, at stable addresses),
// the handle seed, the ids of the drawing's fixed objects and its settings.
#include "TyDbStub.h"
#include "db/TyDb.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "pal/TyString.h"

#include <deque>
#include <unordered_map>

struct TyDbDatabase::Imp {
    explicit Imp(TyDbDatabase* pSelf) : mpSelf(pSelf) {}

    TyDbStub* stubOf(TyDbHandle handle) const;
    TyDbStub* newStub(TyDbHandle handle);
    bool holdsObjects() const;
    // Deletes every object and forgets every handle: the database is empty again.
    void clear();
    // Finds the fixed ids (spaces, standard linetypes) again after a read.
    void findFixedIds();
    // Makes the default drawing.
    void buildDefaultDrawing();

    TyDbDatabase* mpSelf;
    std::deque<TyDbStub> mStubs;
    std::unordered_map<uint64_t, TyDbStub*> mStubsByHandle;
    TyDbHandle mHandseed = TyDbHandle(1);

    TyDbObjectId mNamedObjectsDictionary;
    TyDbObjectId mBlockTable;
    TyDbObjectId mLayerTable;
    TyDbObjectId mLinetypeTable;
    TyDbObjectId mRegAppTable;
    TyDbObjectId mModelSpace;
    TyDbObjectId mPaperSpace;
    TyDbObjectId mClayer;
    TyDbObjectId mByLayer;
    TyDbObjectId mByBlock;
    TyDbObjectId mContinuous;
    TyDb::MeasurementValue mMeasurement = TyDb::kEnglish;
    bool mModified = false;
    TyString mFileName;
    TyDb::TyDbDwgVersion mOriginalVersion = TyDb::kDHL_CURRENT;
};
