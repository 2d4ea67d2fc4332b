#pragma once
// The protocol through which the property system loads display texts by id: a class's loader
// is the TyRxResourceLoader extension found along its parent chain; a class without one is
// answered the host's own texts.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxStatus.h"

#include <cstdint>

class TYHOST_EXPORT TyRxResourceLoader : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxResourceLoader);
    ~TyRxResourceLoader() override;

    // Loads text `id` through the loader of `pClass`, or from the host's own texts when its chain
    // has none: kOk with the text, kKeyNotFound when there is no such text or no class (the text
    // is then left alone).
    static Tyrn::ErrorStatus loadString(const TyRxClass* pClass, uint32_t id, uint32_t sourceHint, TyString& text);

protected:
    virtual Tyrn::ErrorStatus subLoadString(uint32_t id, uint32_t sourceHint, TyString& text) = 0;
};
