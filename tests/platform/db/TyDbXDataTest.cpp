// Extended data set again over what an object already holds: the values, spelling and place of
// each application's part afterwards, whether the new part has the old one's shape or not.
#include "TyDbTestFixture.h"

#include "TyDbTestClasses.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

std::vector<std::string> describe(const resbuf* pChain)
{
    std::vector<std::string> lines;
    for (; pChain; pChain = pChain->rbnext) {
        std::string line = std::to_string(pChain->restype) + ":";
        switch (tydbGroupCodeToType(pChain->restype)) {
        case TyDb::kDwgText:
            line += TyString(pChain->resval.rstring).utf8();
            break;
        case TyDb::kDwgInt16:
            line += std::to_string(pChain->resval.rint);
            break;
        case TyDb::kDwgInt32:
            line += std::to_string(pChain->resval.rlong);
            break;
        case TyDb::kDwgReal:
            line += std::to_string(pChain->resval.rreal);
            break;
        default:
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

}

class XDataRewriteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerApp(db(), u"FIRST");
        registerApp(db(), u"SECOND");
        mNoteId = addToDictionary(db(), u"note", new TyDbTestNote);
    }
    Tyrn::ErrorStatus set(const resbuf* pChain)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForWrite);
        return pNote->setXData(pChain);
    }
    std::vector<std::string> all()
    {
        TyDbObjectPointer<TyDbTestNote> pNote(mNoteId, TyDb::kForRead);
        Chain pChain(pNote->xData(nullptr));
        return describe(pChain.get());
    }

    TyDbObjectId mNoteId;
};

TEST_F(XDataRewriteTest, APartSetAgainTakesTheNewValuesSpellingAndTheLastPlace)
{
    struct Case {
        const char* what;
        std::function<resbuf*()> again;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"same shape, other spelling", [] { return tyutBuildList(1001, u"first", 1071, 11, 1070, 12, 0); },
         {"1001:SECOND", "1000:two", "1001:first", "1071:11", "1070:12"}},
        {"same shape, same spelling", [] { return tyutBuildList(1001, u"FIRST", 1071, 11, 1070, 12, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:11", "1070:12"}},
        {"fewer items", [] { return tyutBuildList(1001, u"FIRST", 1071, 11, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:11"}},
        {"more items", [] { return tyutBuildList(1001, u"FIRST", 1071, 11, 1070, 12, 1040, 0.5, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:11", "1070:12", "1040:0.500000"}},
        {"other kinds", [] { return tyutBuildList(1001, u"FIRST", 1070, 11, 1071, 12, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1070:11", "1071:12"}},
        {"text of the same shape", [] { return tyutBuildList(1001, u"SECOND", 1000, u"three", 0); },
         {"1001:FIRST", "1071:1", "1070:2", "1001:SECOND", "1000:three"}},
        {"the last part again", [] { return tyutBuildList(1001, u"SECOND", 1000, u"two", 1001, u"FIRST", 1071, 5,
                                                          1070, 6, 1001, u"FIRST", 1071, 7, 1070, 8, 0); },
         {"1001:SECOND", "1000:two", "1001:FIRST", "1071:7", "1070:8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain pStart(tyutBuildList(1001, u"FIRST", 1071, 1, 1070, 2, 1001, u"SECOND", 1000, u"two", 0));
        ASSERT_EQ(set(pStart.get()), Tyrn::eOk);
        Chain pAgain(c.again());
        ASSERT_EQ(set(pAgain.get()), Tyrn::eOk);
        EXPECT_EQ(all(), c.expected);
    }
}

TEST_F(XDataRewriteTest, ThePartStoredDoesNotShareNodesWithTheChainGiven)
{
    Chain pChain(tyutBuildList(1001, u"FIRST", 1071, 1, 0));
    ASSERT_EQ(set(pChain.get()), Tyrn::eOk);
    pChain->rbnext->resval.rlong = 2;
    ASSERT_EQ(set(pChain.get()), Tyrn::eOk);
    pChain->rbnext->resval.rlong = 3;
    EXPECT_EQ(all(), (std::vector<std::string>{"1001:FIRST", "1071:2"}));
}
