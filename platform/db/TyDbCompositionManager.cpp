/*
 * Leads a set of database objects past registered reactors in three rounds: all begin calls, then
 * each object shown to the reactors in registration order, then all end calls. The first status
 * other than eOk ends the run and is returned. One shared manager holds the registrations, and a
 * separate flag decides whether callers can get at it.
 */
#include "db/TyDbCompositionManager.h"

#include "db/TyDbObject.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <algorithm>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbCompositionReactor, TyRxObject);

TyDbCompositionReactor::TyDbCompositionReactor() = default;

TyDbCompositionReactor::~TyDbCompositionReactor() = default;

Tyrn::ErrorStatus TyDbCompositionReactor::onBeginCompose(TyDbCompositionData*)
{
    // The default answers are eOk, so a reactor that overrides just one of the three calls does
    // not stop the run.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCompositionReactor::onComposeObject(TyDbCompositionData*, TyDbObject*)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCompositionReactor::onEndCompose(TyDbCompositionData*)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCompositionManager::addReactor(TyDbCompositionReactor* pReactor)
{
    if (!pReactor)
        return Tyrn::eNullObjectPointer;
    // Refusing duplicates means a reactor is called once per step, and that the single erase in
    // removeReactor takes it out completely.
    if (hasReactor(pReactor))
        return Tyrn::eDuplicateKey;
    mReactors.push_back(pReactor);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCompositionManager::removeReactor(TyDbCompositionReactor* pReactor)
{
    const auto found = std::find(mReactors.begin(), mReactors.end(), pReactor);
    if (found == mReactors.end())
        return Tyrn::eKeyNotFound;
    mReactors.erase(found);
    return Tyrn::eOk;
}

bool TyDbCompositionManager::hasReactor(const TyDbCompositionReactor* pReactor) const
{
    return std::find(mReactors.begin(), mReactors.end(), pReactor) != mReactors.end();
}

namespace {

// One object as every reactor sees it, open for read (erased objects are written too) for the
// length of the calls.
Tyrn::ErrorStatus composeObject(const std::vector<TyDbCompositionReactor*>& reactors, TyDbCompositionData& data,
                                TyDbObjectId id)
{
    TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead, true);
    // An object that cannot be opened is passed over without an error, and the run goes on with
    // the next id.
    if (pObject.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    for (TyDbCompositionReactor* pReactor : reactors)
        if (const Tyrn::ErrorStatus es = pReactor->onComposeObject(&data, pObject.object()); es != Tyrn::eOk)
            return es;
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbCompositionManager::compose(TyDbCompositionData& data, const TyDbObjectIdArray& objects) const
{
    if (mReactors.empty())
        return Tyrn::eOk;
    // A reactor may add or remove reactors while it is called: the save hears those it began with.
    const std::vector<TyDbCompositionReactor*> reactors = mReactors;
    // An error here returns before any object is opened, and reactors that have already begun get
    // no end call. Since the list is a copy of pointers, a reactor removed during the run is still
    // called and must stay alive until compose returns.
    for (TyDbCompositionReactor* pReactor : reactors)
        if (const Tyrn::ErrorStatus es = pReactor->onBeginCompose(&data); es != Tyrn::eOk)
            return es;
    for (const TyDbObjectId& id : objects)
        if (const Tyrn::ErrorStatus es = composeObject(reactors, data, id); es != Tyrn::eOk)
            return es;
    for (TyDbCompositionReactor* pReactor : reactors)
        if (const Tyrn::ErrorStatus es = pReactor->onEndCompose(&data); es != Tyrn::eOk)
            return es;
    return Tyrn::eOk;
}

namespace {
bool gManagerPresent = true;

TyDbCompositionManager& theManager()
{
    static TyDbCompositionManager manager;
    return manager;
}
}

TyDbCompositionManager* tydbCompositionManager()
{
    // Callers have to test for null, which is the answer while the flag is off.
    return gManagerPresent ? &theManager() : nullptr;
}

void tydbResetCompositionManagerForTests()
{
    gManagerPresent = true;
    // Assigning an empty manager drops the registrations but keeps the object's address, so
    // pointers handed out earlier still point to it.
    theManager() = TyDbCompositionManager();
}

void tydbSetCompositionManagerPresentForTests(bool present)
{
    // Registrations are kept while the flag is off and are there again once it is turned on.
    gManagerPresent = present;
}
