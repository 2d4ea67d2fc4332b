// The host's small utilities: the id check, the symbol-name check and the database allocator.
#include "TyDbTestFixture.h"

#include "db/DbUtil.h"
#include "db/TyDbAlloc.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSymbolUtilities.h"
#include "db/TyDbXrecord.h"
#include "pal/TyHeap.h"

#include <cstring>
#include <string>

class HostUtilitiesTest : public DbTest {};

TEST_F(HostUtilitiesTest, ValidateIdChecksWhatItsFlagsAskInOrder)
{
    const TyDbObjectId note = addToDictionary(db(), u"note", new TyDbTestNote);
    const TyDbObjectId gone = addToDictionary(db(), u"gone", new TyDbTestNote);
    {
        // The inner scope closes the note again after erasing it, so that validateId meets an
        // erased object and not one that is still open.
        TyDbObjectPointer<TyDbTestNote> pGone(gone, TyDb::kForWrite);
        ASSERT_EQ(pGone->erase(), Tyrn::eOk);
    }
    TyDbObjectId nothing;
    // Asking with true creates an id for a handle that no object uses, which gives an id that is
    // not null but names nothing.
    ASSERT_EQ(db()->getTyDbObjectId(nothing, true, TyDbHandle(0x7777)), Tyrn::eOk);

    struct Case {
        const char* what;
        TyDbObjectId id;
        const TyRxClass* pClass;
        int flags;
        Tyrn::ErrorStatus expected;
    };
    // The flags are added up: 1 asks about null ids, 2 about ids that name nothing and 8 about
    // erased objects. So 11 asks for all three, 10 lets a null id pass and 3 lets an erased one
    // pass. The class is compared whenever one is given and there is an object to look at, even an
    // erased one, as the last case shows.
    const Case cases[] = {
        {"valid, of the class", note, TyDbTestNote::desc(), 11, Tyrn::eOk},
        {"valid, of a base class", note, TyDbObject::desc(), 11, Tyrn::eOk},
        {"valid, of another class", note, TyDbXrecord::desc(), 11, Tyrn::eNotThatKindOfClass},
        {"valid, no class", note, nullptr, 11, Tyrn::eOk},
        {"null", TyDbObjectId::kNull, TyDbTestNote::desc(), 11, Tyrn::eNullObjectId},
        {"null, not asked", TyDbObjectId::kNull, TyDbTestNote::desc(), 10, Tyrn::eOk},
        {"names nothing", nothing, TyDbTestNote::desc(), 11, Tyrn::eBrokenHandle},
        {"names nothing, no class, not asked", nothing, nullptr, 9, Tyrn::eOk},
        {"erased", gone, TyDbTestNote::desc(), 11, Tyrn::eWasErased},
        {"erased, not asked", gone, TyDbTestNote::desc(), 3, Tyrn::eOk},
        {"erased, of another class, not asked", gone, TyDbXrecord::desc(), 7, Tyrn::eNotThatKindOfClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DbUtil::validateId(c.id, c.pClass, c.flags), c.expected);
    }
}

TEST(SymbolNames, ValidationRejectsWhatNamesMayNotHold)
{
    // The table below keeps pointers into these two strings, so they have to outlive it. They
    // stand on either side of the limit of 255 units.
    const std::u16string longest(255, u'x');
    const std::u16string tooLong(256, u'x');
    struct Case {
        const char* what;
        const char16_t* name;
        bool allowVerticalBar;
        bool accepted;
    };
    // The vertical bar is the one character here whose acceptance depends on the caller's flag.
    // Control characters are refused, while letters outside ASCII are accepted.
    const Case cases[] = {
        {"plain", u"Walls", false, true},
        {"space, dash, dollar, braces", u"A-1 $x {2}", false, true},
        {"one character", u"a", false, true},
        {"255 units", longest.c_str(), false, true},
        {"256 units", tooLong.c_str(), false, false},
        {"null", nullptr, false, false},
        {"empty", u"", false, false},
        {"less than", u"a<b", false, false},
        {"greater than", u"a>b", false, false},
        {"slash", u"a/b", false, false},
        {"backslash", u"a\\b", false, false},
        {"double quote", u"a\"b", false, false},
        {"colon", u"a:b", false, false},
        {"semicolon", u"a;b", false, false},
        {"question mark", u"a?b", false, false},
        {"asterisk", u"*S", false, false},
        {"vertical bar", u"a|b", false, false},
        {"vertical bar allowed", u"a|b", true, true},
        {"comma", u"a,b", false, false},
        {"equals", u"a=b", false, false},
        {"back quote", u"a`b", false, false},
        {"tab", u"a\tb", false, false},
        {"unit separator", u"\x1f", false, false},
        {"non-ASCII", u"\u00e9t\u00e9", false, true},
    };
    const TyDbSymbolUtilities::Services* pServices = TyDbSymbolUtilities::servicesPtr106();
    ASSERT_NE(pServices, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only acceptance is compared, so the test does not fix which error a refused name gets.
        EXPECT_EQ(pServices->validate(c.name, c.allowVerticalBar) == Tyrn::eOk, c.accepted);
    }
}

TEST(DatabaseAllocator, BlocksComeFromThePlatformHeapAndFailWithIt)
{
    void* pBlock = tydbAlloc(300);
    ASSERT_NE(pBlock, nullptr);
    // Writes to every byte asked for, so a block shorter than 300 bytes could show up as heap
    // damage.
    std::memset(pBlock, 0xAB, 300);
    tydbFree(pBlock);
    // A request for no bytes still returns a pointer that is not null, and it has to be freed like
    // any other. Freeing null is allowed.
    void* pEmpty = tydbAlloc(0);
    EXPECT_NE(pEmpty, nullptr);
    tydbFree(pEmpty);
    tydbFree(nullptr);

    // Makes the next heap allocation fail, which shows that tydbAlloc passes the failure on as
    // null.
    Korvella::Quillon::PAL::Malloc::tySimulateAllocationFailures(1);
    EXPECT_EQ(tydbAlloc(16), nullptr);
    // The check above does not stop the test when it fails, so the heap is restored for later
    // tests either way.
    Korvella::Quillon::PAL::Malloc::tyResetHeap();
}
