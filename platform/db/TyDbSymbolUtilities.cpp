/*
 * Checks proposed symbol table names against length and character rules, and hands out one shared
 * checker for all callers.
 */
#include "db/TyDbSymbolUtilities.h"

#include <string_view>

namespace TyDbSymbolUtilities {

Services::~Services() = default;

Tyrn::ErrorStatus Services::validate(const char16_t* name, bool allowVerticalBar) const
{
    if (!name || !name[0])
        return Tyrn::eInvalidSymbolTableName;
    const std::u16string_view text(name);
    if (text.size() > size_t(kMaxSymbolNameLength))
        return Tyrn::eInvalidSymbolTableName;
    constexpr std::u16string_view kForbidden = u"<>/\\\":;?*|,=`";
    for (const char16_t ch : text) {
        if (ch < 0x20)
            return Tyrn::eInvalidSymbolTableName;
        // The bar is also in kForbidden, so the exemption has to come before the lookup: u"A|B"
        // passes only when allowVerticalBar is set.
        if (ch == u'|' && allowVerticalBar)
            continue;
        if (kForbidden.find(ch) != std::u16string_view::npos)
            return Tyrn::eInvalidSymbolTableName;
    }
    return Tyrn::eOk;
}

const Services* servicesPtr106()
{
    static const Services services;
    return &services;
}

}
