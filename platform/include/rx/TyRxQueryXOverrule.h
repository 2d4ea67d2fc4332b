#pragma once
// The overrule kind that takes over an object's protocol-extension query (TyRxObject::queryX).
#include "TyHostExport.h"
#include "rx/TyRxOverrule.h"

class TYHOST_EXPORT TyRxQueryXOverrule : public TyRxOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyRxQueryXOverrule);
    ~TyRxQueryXOverrule() override;

    // Answers the extension of `pProtocolClass` for `pSubject`. By default the next query
    // overrule of the subject's chain answers, and after the last the subject's class chain.
    virtual TyRxObject* queryX(const TyRxObject* pSubject, const TyRxClass* pProtocolClass) const;
};
