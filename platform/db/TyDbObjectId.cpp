/*
 * Answers questions about an id from the stub behind it, without opening the object; a null id
 * gives false, a null pointer or a default handle.
 */
#include "db/TyDbObjectId.h"

#include "TyDbStub.h"
#include "db/TyDbObject.h"

const TyDbObjectId TyDbObjectId::kNull;

bool TyDbObjectId::isValid() const
{
    return mpStub && mpStub->mpObject;
}

bool TyDbObjectId::isErased() const
{
    return mpStub && mpStub->mErased;
}

bool TyDbObjectId::isResident() const
{
    return isValid() && !mpStub->mPagedOut;
}

Tyrn::ErrorStatus tydbPageOutForTests(TyDbObjectId id)
{
    if (id.isNull())
        return Tyrn::eNullObjectId;
    TyDbObject* pObject = id.stub()->mpObject;
    if (!pObject)
        return Tyrn::eBrokenHandle;
    if (pObject->isWriteEnabled())
        return Tyrn::eWasOpenForWrite;
    if (pObject->isReadEnabled())
        return Tyrn::eWasOpenForRead;
    // Only a mark: the object stays in memory and isValid() stays true. The next successful
    // opening through tydbOpenTyDbObject clears it.
    id.stub()->mPagedOut = true;
    return Tyrn::eOk;
}

TyDbDatabase* TyDbObjectId::database() const
{
    return mpStub ? mpStub->mpDatabase : nullptr;
}

TyDbHandle TyDbObjectId::handle() const
{
    return mpStub ? mpStub->mHandle : TyDbHandle();
}

TyRxClass* TyDbObjectId::objectClass() const
{
    return isValid() ? mpStub->mpObject->isA() : nullptr;
}
