// Lookups in the string table that a resource library exports.
#include "pal/TyPal.h"

#include <dlfcn.h>

namespace {
const TyResourceStringRow* tableOf(TyResourceHandle handle)
{
    if (!handle)
        return nullptr;
    // A library without the symbol gives a null table, in which every lookup finds nothing.
    auto tableFn = reinterpret_cast<TyResourceTableFn>(dlsym(handle, TY_RESOURCE_TABLE_SYMBOL));
    return tableFn ? tableFn() : nullptr;
}
}

TyRxResourceInstance::TyRxResourceInstance(TyResourceHandle handle)
    : mHandle(handle), mpTable(tableOf(handle))
{
}

const char16_t* TyRxResourceInstance::findString(uint32_t id) const
{
    // A row with null text ends the table, and the first row with a matching id wins.
    for (auto* row = static_cast<const TyResourceStringRow*>(mpTable); row && row->text; ++row) {
        if (row->id == id)
            return row->text;
    }
    return nullptr;
}

// When the id is not found, loadString empties the text and this returns false.
bool TyRxResourceInstance::tryLoadString(uint32_t id, TyString& text) const
{
    return text.loadString(id, *this);
}
