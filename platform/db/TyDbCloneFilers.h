#pragma once
// The filers of cloning: the one that carries an object's data into its clone and notes what the
// object hard-owns and hard-points to, and the one of the id translation, through which a clone
// reads its own data back with every id mapped through the cloning's id map. Both keep ids as
// the ids themselves, so that ids of two databases can pass through them.
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectId.h"

#include <vector>

class TyDbIdMapping;

class TyDbCloneFiler : public TyDbMemoryDwgFiler {
public:
    TYRX_DECLARE_MEMBERS(TyDbCloneFiler);
    // A deep-clone or wblock-clone filer of the original's database.
    TyDbCloneFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType);

    // The ids written as hard ownership and as hard pointers, in the order written.
    const std::vector<TyDbObjectId>& hardOwnedIds() const { return mHardOwned; }
    const std::vector<TyDbObjectId>& hardPointerIds() const { return mHardPointers; }

    Tyrn::ErrorStatus writeHardPointerId(const TyDbHardPointerId& value) override;
    Tyrn::ErrorStatus writeHardOwnershipId(const TyDbHardOwnershipId& value) override;

private:
    std::vector<TyDbObjectId> mHardOwned;
    std::vector<TyDbObjectId> mHardPointers;
};

// The translation of an id read back: the value of its pair when the map holds one; the id
// itself when it is one of the cloning's clones; otherwise null for an ownership (what was not
// cloned is not owned by a clone), and for a pointer the id itself when it belongs to the
// destination database, else null.
class TyDbIdXlateFiler : public TyDbMemoryDwgFiler {
public:
    TYRX_DECLARE_MEMBERS(TyDbIdXlateFiler);
    explicit TyDbIdXlateFiler(const TyDbIdMapping& idMap);

    Tyrn::ErrorStatus readSoftPointerId(TyDbSoftPointerId* pValue) override;
    Tyrn::ErrorStatus readHardPointerId(TyDbHardPointerId* pValue) override;
    Tyrn::ErrorStatus readSoftOwnershipId(TyDbSoftOwnershipId* pValue) override;
    Tyrn::ErrorStatus readHardOwnershipId(TyDbHardOwnershipId* pValue) override;

private:
    TyDbObjectId translate(TyDbObjectId id, bool ownership) const;
    const TyDbIdMapping& mIdMap;
};
