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

bool TyRxObject::isKindOf(const TyRxClass* pClass) const
{
    const TyRxClass* pMine = isA();
    return pMine && pMine->isDerivedFrom(pClass);
}

TyRxObject* TyRxObject::queryX(const TyRxClass* pProtocolClass) const
{
    TyRxOverrule* pFirst = TyRxOverrule::nextOverrule(this, TyRxQueryXOverrule::desc(), nullptr);
    if (auto* pOverrule = dynamic_cast<TyRxQueryXOverrule*>(pFirst))
        return pOverrule->queryX(this, pProtocolClass);
    const TyRxClass* pMine = isA();
    return pMine ? pMine->queryX(pProtocolClass) : nullptr;
}
