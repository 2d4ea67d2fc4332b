/*
 * Adds id handling to a memory filer on the two sides of a clone's filing. While an original
 * writes itself out, the first filer notes its non-null hard ids, which the cloning then follows.
 * Later each clone writes itself into the second filer, rewinds it and reads back, and the four id
 * reads pass through translate.
 */
#include "TyDbCloneFilers.h"

#include "TyDbIdMappingImp.h"
#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbCloneFiler, TyDbMemoryDwgFiler);
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbIdXlateFiler, TyDbMemoryDwgFiler);

// ----- TyDbCloneFiler

TyDbCloneFiler::TyDbCloneFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : TyDbMemoryDwgFiler(pDatabase, filerType)
{
    keepIdsAsReferences();
}

Tyrn::ErrorStatus TyDbCloneFiler::writeHardPointerId(const TyDbHardPointerId& value)
{
    // A null id is still written, because the read expects a value in its place; it is just not
    // noted. Repeated ids stay in the list, and the cloning skips those already mapped.
    if (!value.isNull())
        mHardPointers.push_back(value);
    return TyDbMemoryDwgFiler::writeHardPointerId(value);
}

Tyrn::ErrorStatus TyDbCloneFiler::writeHardOwnershipId(const TyDbHardOwnershipId& value)
{
    if (!value.isNull())
        mHardOwned.push_back(value);
    return TyDbMemoryDwgFiler::writeHardOwnershipId(value);
}

// ----- TyDbIdXlateFiler

TyDbIdXlateFiler::TyDbIdXlateFiler(const TyDbIdMapping& idMap)
    : TyDbMemoryDwgFiler(idMap.destDb(), TyDb::kIdXlateFiler), mIdMap(idMap)
{
    // The map is held by reference and consulted during the reads, so it must outlive this filer.
    keepIdsAsReferences();
}

TyDbObjectId TyDbIdXlateFiler::translate(TyDbObjectId id, bool ownership) const
{
    if (id.isNull())
        return id;
    TyDbIdPair pair(id);
    // The map comes first because in a deep clone originals and clones share one database: the
    // database test below would let an original's id through unchanged.
    if (mIdMap.compute(pair))
        return pair.value();
    if (mIdMap.imp()->isClone(id))
        return id;
    // In a deep clone a pointer to an uncloned layer stays, but ownership of an uncloned object
    // becomes null.
    if (ownership || id.database() != mIdMap.destDb())
        return TyDbObjectId();
    return id;
}

Tyrn::ErrorStatus TyDbIdXlateFiler::readSoftPointerId(TyDbSoftPointerId* pValue)
{
    // Read into a local first, so a failed read leaves the caller's value untouched.
    TyDbSoftPointerId id;
    if (const Tyrn::ErrorStatus es = TyDbMemoryDwgFiler::readSoftPointerId(&id); es != Tyrn::eOk)
        return es;
    *pValue = translate(id, false);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbIdXlateFiler::readHardPointerId(TyDbHardPointerId* pValue)
{
    TyDbHardPointerId id;
    if (const Tyrn::ErrorStatus es = TyDbMemoryDwgFiler::readHardPointerId(&id); es != Tyrn::eOk)
        return es;
    *pValue = translate(id, false);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbIdXlateFiler::readSoftOwnershipId(TyDbSoftOwnershipId* pValue)
{
    TyDbSoftOwnershipId id;
    if (const Tyrn::ErrorStatus es = TyDbMemoryDwgFiler::readSoftOwnershipId(&id); es != Tyrn::eOk)
        return es;
    *pValue = translate(id, true);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbIdXlateFiler::readHardOwnershipId(TyDbHardOwnershipId* pValue)
{
    TyDbHardOwnershipId id;
    if (const Tyrn::ErrorStatus es = TyDbMemoryDwgFiler::readHardOwnershipId(&id); es != Tyrn::eOk)
        return es;
    *pValue = translate(id, true);
    return Tyrn::eOk;
}
