#pragma once
// The host's symbol utilities: the service that says whether a text may be used as the name of a
// symbol (a table record, a block, a layer, ...).
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

namespace TyDbSymbolUtilities {

class TYHOST_EXPORT Services {
public:
    virtual ~Services();

    // The longest name, in 16-bit units.
    static constexpr int kMaxSymbolNameLength = 255;

    // eOk for a usable name; eInvalidSymbolTableName (non-zero) for a null or empty name, one
    // longer than kMaxSymbolNameLength, or one holding a control character (below U+0020) or
    // any of < > / \ " : ; ? * | , = `. With allowVerticalBar on, '|' is taken (the names of
    // records that come from another drawing carry it).
    virtual Tyrn::ErrorStatus validate(const char16_t* name, bool allowVerticalBar) const;
};

// The process's one symbol services object; it holds no state.
TYHOST_EXPORT const Services* servicesPtr106();

}
