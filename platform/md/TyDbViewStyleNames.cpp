// The names a view style gives new views, and the name the host lists a style under.
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDezirOzoViewStyle.h"

#include <string_view>

namespace {

constexpr int kFirstIndex = 1;
constexpr int kLastIndex = 9999;
constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::u16string_view kUnmistakableLetters = u"ABCDEFGHJKLMNPRTUVWY";

// The index-th word over the alphabet, counting single letters first, then pairs, then
// triples, each place running through the alphabet (a numbering without a zero digit).
TyString nameInSequence(int index, std::u16string_view alphabet)
{
    if (index < kFirstIndex || index > kLastIndex)
        return TyString();
    const int base = int(alphabet.size());
    std::u16string reversed;
    for (int rest = index; rest > 0; rest = (rest - 1) / base)
        reversed.push_back(alphabet[size_t((rest - 1) % base)]);
    return TyString(std::u16string(reversed.rbegin(), reversed.rend()).c_str());
}

}

TyString TyDbDezirOzoViewStyle::defaultViewName(int index) const
{
    assertReadEnabled();
    return nameInSequence(index, kLetters);
}

TyString tydbiGetDefaultViewName(const TyDbDezirOzoViewStyle* pStyle, int index, bool alternative)
{
    if (!pStyle)
        return TyString();
    return alternative ? nameInSequence(index, kUnmistakableLetters) : pStyle->defaultViewName(index);
}

Tyrn::ErrorStatus tydbGetViewStyleDisplayName(TyDbObjectId styleId, TyString& displayName)
{
    if (styleId.isNull())
        return Tyrn::eNullObjectId;
    TyDbObjectPointer<TyDbObject> pObject(styleId, TyDb::kForRead);
    if (pObject.openStatus() != Tyrn::eOk)
        return pObject.openStatus();
    const TyDbDezirOzoViewStyle* pStyle = TyDbDezirOzoViewStyle::cast(pObject.object());
    if (!pStyle)
        return Tyrn::eWrongObjectType;
    displayName = pStyle->getName();
    return Tyrn::eOk;
}
