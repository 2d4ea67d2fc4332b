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
