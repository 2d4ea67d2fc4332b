/*
 * Passes a protocol query down the chain: the default queryX asks the overrule after this one, and
 * the last in the chain falls back to the subject's class, bypassing TyRxObject::queryX, which
 * would start over.
 */
#include "rx/TyRxQueryXOverrule.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxQueryXOverrule, TyRxOverrule)

TyRxQueryXOverrule::~TyRxQueryXOverrule() = default;

TyRxObject* TyRxQueryXOverrule::queryX(const TyRxObject* pSubject, const TyRxClass* pProtocolClass) const
{
    if (!pSubject)
        return nullptr;
    TyRxOverrule* pNext = nextOverrule(pSubject, desc(), this);
    if (auto* pNextQuery = dynamic_cast<TyRxQueryXOverrule*>(pNext))
        return pNextQuery->queryX(pSubject, pProtocolClass);
    const TyRxClass* pClass = pSubject->isA();
    return pClass ? pClass->queryX(pProtocolClass) : nullptr;
}
