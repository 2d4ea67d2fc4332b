// The registry dictionaries whose every change the trace records: the class dictionary (classes
// created and deleted) and the service dictionary (services registered and removed), whoever
// makes the change and by whatever path.
#include "TyRxRuntime.h"
#include "rx/TyRxDictionary.h"

namespace {
class TyRxTracedDictionary final : public TyRxDictionary {
public:
    TyRxTracedDictionary(TyRxTrace::Kind putKind, TyRxTrace::Kind removeKind)
        : mPutKind(putKind), mRemoveKind(removeKind)
    {
    }

    TyRxObject* atPut(const char16_t* key, TyRxObject* pObject) override
    {
        TyRxObject* pReplaced = TyRxDictionary::atPut(key, pObject);
        bool isPut = pObject && at(key) == pObject;
        if (!isPut || pReplaced == pObject)
            return pReplaced;
        if (pReplaced)
            TyRxTrace::record(mRemoveKind, key);
        TyRxTrace::record(mPutKind, key);
        return pReplaced;
    }

    TyRxObject* remove(const char16_t* key) override
    {
        TyRxObject* pRemoved = TyRxDictionary::remove(key);
        if (pRemoved)
            TyRxTrace::record(mRemoveKind, key);
        return pRemoved;
    }

private:
    TyRxTrace::Kind mPutKind;
    TyRxTrace::Kind mRemoveKind;
};
}

TyRxDictionary* tyrxNewTracedDictionary(TyRxTrace::Kind putKind, TyRxTrace::Kind removeKind)
{
    return new TyRxTracedDictionary(putKind, removeKind);
}
