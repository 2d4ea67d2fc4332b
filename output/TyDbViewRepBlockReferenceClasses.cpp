/*
 * Finds the projected-entity holder class by name and keeps the pointer once found; a lookup that
 * fails is tried again on the next call.
 */
#include "output/TyDbViewRepBlockReferenceClasses.h"

#include "rx/TyRxClass.h"

namespace {

const TyRxClass*& keptHolderClass()
{
    static const TyRxClass* pClass = nullptr;
    return pClass;
}

}

const TyRxClass* tyhvProjectedEntityHolderClass()
{
    const TyRxClass*& pClass = keptHolderClass();
    if (!pClass)
        pClass = tyrxFindTyRxClass(u"TyDbAssocProjectedEntityPersSubentIdHolder");
    return pClass;
}

void tyhvResetProjectedEntityHolderClassForTests()
{
    keptHolderClass() = nullptr;
}
