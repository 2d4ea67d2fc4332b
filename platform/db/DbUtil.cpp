/*
 * Checks an object id against the conditions its caller selects and returns the first failure.
 */
#include "db/DbUtil.h"

#include "rx/TyRxClass.h"

Tyrn::ErrorStatus DbUtil::validateId(TyDbObjectId id, const TyRxClass* pClass, int flags)
{
    if (id.isNull())
        return (flags & kValidateNotNull) ? Tyrn::eNullObjectId : Tyrn::eOk;
    if ((flags & kValidateResolvable) && !id.isValid())
        return Tyrn::eBrokenHandle;
    if ((flags & kValidateNotErased) && id.isErased())
        return Tyrn::eWasErased;
    if (!pClass)
        return Tyrn::eOk;
    // The class lookup below needs a valid id, so this holds even without kValidateResolvable.
    if (!id.isValid())
        return Tyrn::eBrokenHandle;
    return id.objectClass()->isDerivedFrom(pClass) ? Tyrn::eOk : Tyrn::eNotThatKindOfClass;
}
