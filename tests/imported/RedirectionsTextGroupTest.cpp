// What a redirections text may hold: every character that text filing carries comes back from a
// saved drawing in both forms; a NUL character, which ends a text group, is refused when set, so
// that no drawing holds a text it cannot save as text and open again.
#include "TyHvMappingsTestSupport.h"

#include "imported/TyDbRedirectionsHelper.h"

#include <string_view>

using Helper = TyDbRedirectionsHelper;

namespace {

class RedirectionsText : public MappingsTest {};

}

TEST_F(RedirectionsText, ControlCharactersComeBackFromASavedDrawingInBothForms)
{
    const TyString text(u"a.dwg\tb.dwg\r\nc^d\x01\x1f\x7f" u"\u00e9");
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), text), Tyrn::eOk);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        std::unique_ptr<TyDbDatabase> pReopened = reopened(asText);
        TyString read;
        bool applied = true;
        ASSERT_EQ(Helper::redirectionsInfo(pReopened.get(), read, applied), Tyrn::eOk);
        EXPECT_EQ(read, text);
        EXPECT_FALSE(applied);
    }
}

TEST_F(RedirectionsText, ATextHoldingANulCharacterIsRefusedAndNothingIsMade)
{
    const TyString withNul(std::u16string_view(u"a.dwg\0b.dwg", 11));
    EXPECT_EQ(Helper::setRedirectionsInfo(db(), withNul), Tyrn::eInvalidInput);
    TyDbObjectId id;
    EXPECT_EQ(Helper::redirectionsStream(db(), id, false), Tyrn::eKeyNotFound);

    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"kept"), Tyrn::eOk);
    EXPECT_EQ(Helper::setRedirectionsInfo(db(), withNul), Tyrn::eInvalidInput);
    TyString read;
    bool applied = false;
    ASSERT_EQ(Helper::redirectionsInfo(db(), read, applied), Tyrn::eOk);
    EXPECT_EQ(read, TyString(u"kept"));
}
