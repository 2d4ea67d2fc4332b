// The keys under which the stored document's storages and streams stand in the drawing.
#include "imported/TyDbBrqStorage.h"

#include "TyWinTestSupport.h"  // prints TyString values in failure messages

#include <gtest/gtest.h>

namespace {

// Checks how names are turned into dictionary keys and back. Ordinary names go through
// mangleStringForQuillon, which writes certain characters as decimal codes in braces, and return
// through unmangleStringFromQuillon; storage names only gain a leading dollar sign, which
// isStgName looks for. Tables of name and key pairs drive most cases, and the tests share no
// state, so their order does not matter.
struct NameAndKey {
    const char16_t* name;
    const char16_t* key;
};

TyString reservedKey()
{
    return TyDbBrqStorage::classIdKey();
}

}

TEST(BrqKeyEncoding, CharactersTheHostRejectsInNamesBecomeTheirDecimalCodes)
{
    // Each pair is checked in both directions. The code is the character's decimal value: '<' is
    // 60, so a<b becomes a{60}b. The \x01 literal is split because the hex escape would otherwise
    // swallow the C of CompObj as another digit.
    const NameAndKey cases[] = {
        {u"plain name", u"plain name"},
        {u"a<b>c", u"a{60}b{62}c"},
        {u"\x05SummaryInformation", u"{5}SummaryInformation"},
        {u"\x01" u"CompObj", u"{1}CompObj"},
        {u"q\"?*|,=`;", u"q{34}{63}{42}{124}{44}{61}{96}{59}"},
        {u"tab\tend", u"tab{9}end"},
        {u"Gr\u00F6\u00DFe", u"Gr\u00F6\u00DFe"},
        {u"a/b\\c:d", u"a{47}b{92}c{58}d"},
    };
    for (const NameAndKey& c : cases) {
        SCOPED_TRACE(TyString(c.name).utf8());
        EXPECT_EQ(TyDbBrqStorage::mangleStringForQuillon(c.name), TyString(c.key));
        EXPECT_EQ(TyDbBrqStorage::unmangleStringFromQuillon(c.key), TyString(c.name));
    }
}

TEST(BrqKeyEncoding, NamesWithBracesDollarsOrTheReservedKeyDoNotComeBackAlteredOrAsAnotherKind)
{
    // Braces are escaped because a plain {65} would decode to A. A dollar sign is escaped only in
    // front, where it would mark a storage. For the reserved key, escaping the first letter is
    // enough: C gives {67}, c gives {99}.
    const NameAndKey cases[] = {
        {u"{65}", u"{123}65{125}"},
        {u"a}b{c", u"a{125}b{123}c"},
        {u"}{", u"{125}{123}"},
        {u"{}", u"{123}{125}"},
        {u"{ 66}", u"{123} 66{125}"},
        {u"$", u"{36}"},
        {u"$storage look-alike", u"{36}storage look-alike"},
        {u"inner $ stays", u"inner $ stays"},
        {u"CLSID__A3F8218D-26B2-4968-A64E-E433C7C72F82", u"{67}LSID__A3F8218D-26B2-4968-A64E-E433C7C72F82"},
        {u"clsid__a3f8218d-26b2-4968-a64e-e433c7c72f82", u"{99}lsid__a3f8218d-26b2-4968-a64e-e433c7c72f82"},
    };
    for (const NameAndKey& c : cases) {
        SCOPED_TRACE(TyString(c.name).utf8());
        const TyString key = TyDbBrqStorage::mangleStringForQuillon(c.name);
        EXPECT_EQ(key, TyString(c.key));
        EXPECT_EQ(TyDbBrqStorage::unmangleStringFromQuillon(key), TyString(c.name));
        EXPECT_FALSE(TyDbBrqStorage::isStgName(key));
        // Case is ignored, so a lowercase spelling of the reserved key must be escaped too.
        EXPECT_NE(key.compareNoCase(reservedKey()), 0);
    }
}

// Every code unit, alone and between others, as the first and as a later character.
TEST(BrqKeyEncoding, EveryCodeUnitComesBackFromItsKey)
{
    // The counter is wider than char16_t, which would wrap at 0xFFFF and loop forever. Zero is
    // left out: a {0} in a key decodes to no character.
    for (uint32_t code = 1; code <= 0xFFFF; ++code) {
        const char16_t ch = char16_t(code);
        for (const TyString& name : {TyString(ch), TyString(u"a") + TyString(ch) + u"}{", TyString(ch) + u"$"}) {
            const TyString key = TyDbBrqStorage::mangleStringForQuillon(name);
            ASSERT_EQ(TyDbBrqStorage::unmangleStringFromQuillon(key), name) << "code " << code;
            ASSERT_FALSE(TyDbBrqStorage::isStgName(key)) << "code " << code;
        }
    }
}

// Keys written before the escapes existed decode exactly as they always did, odd ones included.
TEST(BrqKeyEncoding, KeysOfEarlierDrawingsReadAsBefore)
{
    // Only decoding is checked, since several keys can give one name. Codes keep their low 16
    // bits: 70000 - 65536 = 4464, which is 0x1170. A closing brace ahead of the first opening one
    // leaves the whole key undecoded, as in x}y{65}.
    const NameAndKey cases[] = {
        {u"A", u"{65}"},
        {u"a<b", u"a{60}b"},
        {u"AB", u"{65}{66}"},
        {u"}{65}", u"}{65}"},
        {u"x}y{65}", u"x}y{65}"},
        {u"{65", u"{65"},
        {u"65}", u"65}"},
        {u"{}", u"{}"},
        {u"a{}b{65}", u"a{}b{65}"},
        {u"aAb{66", u"a{65}b{66"},
        {u"x", u"{0}x"},
        {u"x", u"{abc}x"},
        {u"B", u"{ 66}"},
        {u"C", u"{+67}"},
        {u"\u1170", u"{70000}"},
        {u"\uFFFF", u"{-1}"},
        {u"\uFFFF", u"{99999999999999999999}"},
        {u"D", u"{68xyz}"},
        {u"", u""},
    };
    for (const NameAndKey& c : cases) {
        SCOPED_TRACE(TyString(c.key).utf8());
        EXPECT_EQ(TyDbBrqStorage::unmangleStringFromQuillon(c.key), TyString(c.name));
    }
}

TEST(BrqKeyEncoding, StorageNamesStandAfterADollarUnchanged)
{
    // The preset value shows that an empty name leaves the output argument as it was.
    TyString key = u"untouched";
    TyDbBrqStorage::stgNameToDictName(u"", key);
    EXPECT_EQ(key, TyString(u"untouched"));
    TyDbBrqStorage::stgNameToDictName(u"a<b {65} $", key);
    EXPECT_EQ(key, TyString(u"$a<b {65} $"));

    TyString name = u"untouched";
    TyDbBrqStorage::dictNameToStgName(u"", name);
    EXPECT_EQ(name, TyString(u"untouched"));
    TyDbBrqStorage::dictNameToStgName(key, name);
    EXPECT_EQ(name, TyString(u"a<b {65} $"));

    // Only the first character decides, so a lone dollar sign counts although an empty storage
    // name yields no key.
    EXPECT_TRUE(TyDbBrqStorage::isStgName(u"$"));
    EXPECT_TRUE(TyDbBrqStorage::isStgName(u"$$x"));
    EXPECT_FALSE(TyDbBrqStorage::isStgName(u""));
    EXPECT_FALSE(TyDbBrqStorage::isStgName(u"x$"));
    EXPECT_FALSE(TyDbBrqStorage::isStgName(reservedKey()));
}

TEST(BrqKeyEncoding, FixedNames)
{
    EXPECT_EQ(TyDbBrqStorage::dictionaryRootName(), TyString(u"HV_BRQ_DICT_ROOT"));
    EXPECT_EQ(reservedKey(), TyString(u"CLSID__A3F8218D-26B2-4968-A64E-E433C7C72F82"));
}
