/*
 * Holds the root class's descriptor and answers kind and protocol queries for objects. rxInit must
 * run first: until then gpDesc is null, and an object whose isA gives null is of no kind.
 */
#include "rx/TyRxObject.h"

#include "TyRxHostMembers.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxQueryXOverrule.h"

TyRxClass* TyRxObject::gpDesc = nullptr;

TyRxObject::~TyRxObject() = default;

TyRxClass* TyRxObject::desc()
{
    return gpDesc;
}

TyRxClass* TyRxObject::isA() const
{
    return gpDesc;
}

void TyRxObject::rxInit()
{
    tyrxInitClass(gpDesc, className(), nullptr, 0, 0, 0, nullptr, nullptr, nullptr, tyrxObjectMembers);
}

// Most checks ask for the object's own class: that answer needs no walk up the parents.
bool TyRxObject::isKindOf(const TyRxClass* pClass) const
{
    const TyRxClass* pMine = isA();
    // Two null pointers also compare equal, hence the extra test.
    if (pMine == pClass)
        return pClass != nullptr;
    return pMine && pMine->isDerivedFrom(pClass);
}

TyRxObject* TyRxObject::queryX(const TyRxClass* pProtocolClass) const
{
    // Null as the current overrule asks for the first in the chain; that one decides whether the
    // rest is asked.
    TyRxOverrule* pFirst = TyRxOverrule::nextOverrule(this, TyRxQueryXOverrule::desc(), nullptr);
    if (auto* pOverrule = dynamic_cast<TyRxQueryXOverrule*>(pFirst))
        return pOverrule->queryX(this, pProtocolClass);
    const TyRxClass* pMine = isA();
    return pMine ? pMine->queryX(pProtocolClass) : nullptr;
}
