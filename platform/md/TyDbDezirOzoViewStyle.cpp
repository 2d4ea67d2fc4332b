#include "md/TyDbDezirOzoViewStyle.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDezirOzoViewStyle, TyDbObject);

TyDbDezirOzoViewStyle::TyDbDezirOzoViewStyle() = default;

TyDbDezirOzoViewStyle::~TyDbDezirOzoViewStyle() = default;

namespace {

bool isIdentifierCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}

bool TyDbDezirOzoViewStyle::isViewNameValid(const char16_t* name) const
{
    assertReadEnabled();
    if (!name || !*name)
        return false;
    for (; *name; ++name) {
        if (!isIdentifierCharacter(*name))
            return false;
    }
    return true;
}
