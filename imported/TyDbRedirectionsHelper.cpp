/*
 * Stores one redirections text per drawing, with a flag telling whether it has been applied, in an
 * object under a fixed key of the model-documentation root dictionary. The other methods reach
 * that object through redirectionsStream, and only setRedirectionsInfo asks it to make one. For
 * reading, marking and removing, a drawing without the object is no error: they return eOk and do
 * nothing further.
 */
#include "imported/TyDbRedirectionsHelper.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbRedirectionsStream.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "viewutil/TyHvRecordReading.h"

#include <new>

namespace {

constexpr const char16_t* kRedirectionsKey = u"HV_REDIRECTIONSSTREAM";

// Makes a new object under the key of the root dictionary, which is open for read and is left so.
Tyrn::ErrorStatus addRedirections(TyDbDictionary* pRoot, TyDbObjectId& id)
{
    TyDbObjectPointer<TyDbRedirectionsStream> pStream;
    TyDbRedirectionsStream* pNew = new (std::nothrow) TyDbRedirectionsStream;
    if (pStream.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eMissingCompanion;
    // The new object exists by now, so the dictionary is raised to write only when there is
    // something to store.
    if (const Tyrn::ErrorStatus es = pRoot->upgradeOpen(); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus added = pRoot->setAt(kRedirectionsKey, pStream.object(), id);
    if (added == Tyrn::eOk)
        pRoot->downgradeOpen();
    return added;
}

// A lookup can return the id of an erased object that is still under its key, so a successful
// status alone does not show that there is an object to open.
bool isLive(const TyDbObjectId& id)
{
    return !id.isNull() && !id.isErased();
}

}

// With `create` false the result is that of the lookup, and eKeyNotFound is the normal answer for
// a drawing without the object. An erased object then gives eOk with its id, which is why the
// callers test isLive as well.
Tyrn::ErrorStatus TyDbRedirectionsHelper::redirectionsStream(TyDbDatabase* pDb, TyDbObjectId& id, bool create)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    const TyDbObjectId rootId = TyDbViewRepStandardUtil::halvornRootDictId(pDb, create);
    // Without the root dictionary, and without the wish to make it, the key is not there either.
    if (rootId.isNull())
        return create ? Tyrn::eMissingCompanion : Tyrn::eKeyNotFound;
    TyDbObjectPointer<TyDbDictionary> pRoot(rootId, TyDb::kForRead);
    if (pRoot.openStatus() != Tyrn::eOk)
        return Tyrn::eMissingCompanion;
    const Tyrn::ErrorStatus found = pRoot->getAt(kRedirectionsKey, id);
    // An erased object stays under its key until the key is taken again: made anew in its
    // place, so that a text stored after a removal is kept.
    const bool missing = found == Tyrn::eKeyNotFound || (found == Tyrn::eOk && id.isErased());
    if (!missing || !create)
        return found;
    return addRedirections(pRoot.object(), id);
}

Tyrn::ErrorStatus TyDbRedirectionsHelper::removeRedirectionsStream(TyDbDatabase* pDb)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    TyDbObjectId id;
    const Tyrn::ErrorStatus found = redirectionsStream(pDb, id, false);
    if (found == Tyrn::eKeyNotFound)
        return Tyrn::eOk;
    // Two cases end here: an object that was erased before, where `found` is eOk and the removal
    // counts as done, and a failed lookup, whose status is passed on.
    if (!isLive(id))
        return found;
    TyDbObjectPointer<TyDbRedirectionsStream> pStream(id, TyDb::kForWrite, true);
    if (pStream.openStatus() != Tyrn::eOk)
        return pStream.openStatus();
    return pStream->erase();
}

Tyrn::ErrorStatus TyDbRedirectionsHelper::setHasApplied(TyDbDatabase* pDb)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    TyDbObjectId id;
    const Tyrn::ErrorStatus found = redirectionsStream(pDb, id, false);
    if (found == Tyrn::eKeyNotFound)
        return Tyrn::eOk;
    if (!isLive(id))
        return found;
    TyDbObjectPointer<TyDbRedirectionsStream> pStream(id, TyDb::kForWrite, true);
    if (pStream.openStatus() != Tyrn::eOk)
        return pStream.openStatus();
    pStream->setHasApplied();
    return Tyrn::eOk;
}

// `text` is emptied first and so is empty whenever no object is read. `hasApplied` is written only
// from a live object; in the other cases it keeps the caller's value, so the caller must
// initialize it.
Tyrn::ErrorStatus TyDbRedirectionsHelper::redirectionsInfo(TyDbDatabase* pDb, TyString& text, bool& hasApplied)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    text.setEmpty();
    TyDbObjectId id;
    const Tyrn::ErrorStatus found = redirectionsStream(pDb, id, false);
    if (found == Tyrn::eKeyNotFound)
        return Tyrn::eOk;
    if (!isLive(id))
        return found;
    TyDbObjectPointer<TyDbRedirectionsStream> pStream(id, TyDb::kForWrite);
    if (pStream.openStatus() != Tyrn::eOk)
        return pStream.openStatus();
    text = pStream->text();
    hasApplied = pStream->hasApplied();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRedirectionsHelper::setRedirectionsInfo(TyDbDatabase* pDb, const TyString& text)
{
    // Tested before the object is looked up or made, so a refused text does not leave a new empty
    // object in the drawing.
    if (!pDb || !tyhvTextGroupCanHold(text))
        return Tyrn::eInvalidInput;
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus found = redirectionsStream(pDb, id, true); found != Tyrn::eOk)
        return found;
    if (!isLive(id))
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbRedirectionsStream> pStream(id, TyDb::kForWrite);
    if (pStream.openStatus() != Tyrn::eOk)
        return pStream.openStatus();
    // Storing a text also clears the applied flag, so setHasApplied has to be called again for the
    // new text.
    return pStream->setText(text);
}
