// The model-documentation root dictionary of a drawing, found in the named-objects dictionary and
// made there on request; and the view standards set for drawings, kept beside each database while
// it lives and forgotten when it is deleted, so that a later database at the same address starts
// from the default.
#include "md/TyDbViewRepStandardUtil.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <map>
#include <new>

namespace {

// The live root dictionary under the key, or null.
TyDbObjectId liveRoot(const TyDbDictionary* pNamedObjects)
{
    TyDbObjectId id;
    // An erased entry counts as absent, so a caller that asks for creation gets a new root.
    if (pNamedObjects->getAt(kTyMdRootDictionaryKey, id) != Tyrn::eOk || id.isErased())
        return TyDbObjectId();
    return id;
}

bool isDictionary(TyDbObjectId id)
{
    // The class is taken from the id, so the object need not be opened; a null class means no
    // dictionary.
    const TyRxClass* pClass = id.objectClass();
    return pClass && pClass->isDerivedFrom(TyDbDictionary::desc());
}

TyDbObjectId makeRoot(TyDbDictionary* pNamedObjects)
{
    // The caller opened the named-objects dictionary for reading, and adding an entry needs write
    // access.
    if (pNamedObjects->upgradeOpen() != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pRoot;
    TyDbDictionary* pNew = new (std::nothrow) TyDbDictionary;
    if (pRoot.acquire(pNew) != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectId id;
    if (pNamedObjects->setAt(kTyMdRootDictionaryKey, pRoot.object(), id) != Tyrn::eOk)
        return TyDbObjectId();
    return id;
}

}

TyDbObjectId TyDbViewRepStandardUtil::halvornRootDictId(TyDbDatabase* pDb, bool create)
{
    if (!pDb)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDb->namedObjectsDictionaryId(), TyDb::kForRead);
    if (pNamedObjects.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    const TyDbObjectId found = liveRoot(pNamedObjects.object());
    // A live entry of another class gives a null id even when create is set, so it is never
    // overwritten.
    if (!found.isNull())
        return isDictionary(found) ? found : TyDbObjectId();
    if (!create)
        return TyDbObjectId();
    return makeRoot(pNamedObjects.object());
}

namespace {

// Maps each database to its standard. The reactor is attached exactly while the database has an
// entry, which lets goodbye remove the entry before the address can be reused.
class StandardInfos : public TyDbDatabaseReactor {
public:
    // The pointer refers into the map and is valid only until the entry is removed.
    const TyDbViewRepStandardInfo* find(const TyDbDatabase* pDb) const
    {
        auto it = mInfos.find(pDb);
        return it == mInfos.end() ? nullptr : &it->second;
    }

    void set(TyDbDatabase* pDb, const TyDbViewRepStandardInfo& info)
    {
        auto [it, added] = mInfos.insert_or_assign(pDb, info);
        // Setting a standard again only replaces the value; attaching the reactor each time would
        // register it more than once.
        if (added)
            pDb->addReactor(this);
    }

    void clear()
    {
        // Detaching comes first, because the map is the only record of which databases hold this
        // reactor.
        for (auto& [pDb, info] : mInfos)
            pDb->removeReactor(this);
        mInfos.clear();
    }

    void goodbye(const TyDbDatabase* pDb) override
    {
        auto it = mInfos.find(pDb);
        if (it == mInfos.end())
            return;
        // The database is reached through the entry, so the reactor must be removed before the
        // erase invalidates the iterator.
        it->first->removeReactor(this);
        mInfos.erase(it);
    }

private:
    std::map<const TyDbDatabase*, TyDbViewRepStandardInfo> mInfos;
};

StandardInfos& standardInfos()
{
    static StandardInfos infos;
    return infos;
}

}

Tyrn::ErrorStatus TyDbViewRepStandardUtil::viewRepStandardInfo(TyDbDatabase* pDb, TyDbViewRepStandardInfo& info,
                                                               bool)
{
    if (!pDb)
        return Tyrn::eNullObjectPointer;
    const TyDbViewRepStandardInfo* pSet = standardInfos().find(pDb);
    // A database without an entry gets the default standard and still eOk, so callers cannot tell
    // the two cases apart.
    info = pSet ? *pSet : TyDbViewRepStandardInfo();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepStandardUtil::setViewRepStandardInfo(TyDbDatabase* pDb,
                                                                  const TyDbViewRepStandardInfo& info)
{
    if (!pDb)
        return Tyrn::eNullObjectPointer;
    standardInfos().set(pDb, info);
    return Tyrn::eOk;
}

void TyDbViewRepStandardUtil::resetViewRepStandardInfos()
{
    // Every database then reports the default standard until one is set again.
    standardInfos().clear();
}
