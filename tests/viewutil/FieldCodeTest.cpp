/*
 * The tests split TyVar codes into name and format, build the code of an object's property through
 * the field-evaluation services, and create evaluated fields in a database. Parsing runs without a
 * fixture of its own, while the rest uses FieldCodeTest, where a case gets the services only by
 * calling loadFieldEvalModule. A loaded module outlives the fixture object, so TearDown has to
 * remove it or the case that expects no services would depend on test order.
 */
#include "TyHvCaseFolder.h"
#include "ViewUtilTestSupport.h"

#include "db/TyDbField.h"
#include "md/ITyFieldEvalServices.h"
#include "pal/TyPal.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"
#include "viewutil/TyDbViewRepUtilFieldCode.h"

#include <memory>

namespace {

using TyDbViewRepUtil::createEvaluatedField;
using TyDbViewRepUtil::formatFieldValue;
using TyDbViewRepUtil::parseTyVarFieldCode;

struct ParseCase {
    const char* label;
    const char16_t* code;
    bool parses;
    const char16_t* name;
    const char16_t* format;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const ParseCase& parseCase, std::ostream* pOut)
{
    *pOut << parseCase.label;
}

class ParseTyVarFieldCode : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTyVarFieldCode, SplitsNameAndFormat)
{
    const ParseCase& parseCase = GetParam();
    // The stale text shows that a refused code empties both strings instead of leaving them alone.
    TyString name = u"stale";
    TyString format = u"stale";
    EXPECT_EQ(parseTyVarFieldCode(parseCase.code, name, format), parseCase.parses);
    EXPECT_EQ(name, TyString(parseCase.name));
    EXPECT_EQ(format, TyString(parseCase.format));
}

// An unquoted format is dropped and the code still parses, but a backslash before the closing
// quote makes the whole code fail. Characters joined to the prefix are skipped up to the white
// space, so TyVarXyz:1 Scale gives the name Scale. The labels become test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, ParseTyVarFieldCode,
    ::testing::Values(
        ParseCase{"LowerCasePrefixWithFormat", u"%<\\tyvar   Title \\f \"%tc1\">%", true, u"Title", u"%tc1"},
        ParseCase{"NoFormat", u"%<\\TyVar Title>%", true, u"Title", u""},
        ParseCase{"MarkerWithoutQuotes", u"%<\\TyVar Title \\f x>%", true, u"Title", u""},
        ParseCase{"FormatEndingInBackslash", u"%<\\TyVar Title \\f \"%tc1\\\">%", false, u"", u""},
        ParseCase{"NoWhiteSpace", u"%<\\TyVar>%", false, u"", u""},
        ParseCase{"NameAtEndOfCode", u"%<\\TyVar Title", false, u"", u""},
        ParseCase{"NoName", u"%<\\TyVar  >%", false, u"", u""},
        ParseCase{"OtherPrefix", u"%<\\TyObj Title>%", false, u"", u""},
        ParseCase{"WhiteSpaceInsidePrefix", u"%<\\Ty Var Title>%", false, u"", u""},
        ParseCase{"CharactersAfterPrefixNotExamined", u"%<\\TyVarXyz:1 Scale>%", true, u"Scale", u""},
        ParseCase{"EmptyCode", u"", false, u"", u""}),
    [](const auto& info) { return std::string(info.param.label); });

class FieldCodeTest : public ViewUtilTest {
protected:
    void TearDown() override
    {
        // Cases that never loaded the module come through here too. Unloading precedes the reset
        // of mpCaseFolder because the module's file lies in that folder and may be locked while
        // loaded.
        if (tyrxAppIsLoaded(u"TyFdEval.emod"))
            tyrxUnloadModule(u"TyFdEval.emod");
        tydbSetFieldEvalServices(nullptr);
        mpCaseFolder.reset();
        ViewUtilTest::TearDown();
    }

    // Loads the stand-in field-evaluation module from a folder of the case's own, so that the
    // host's module search finds it in no later case.
    bool loadFieldEvalModule()
    {
        mpCaseFolder = std::make_unique<TyHvCaseFolder>();
        mpCaseFolder->copySibling("TyFdEval.emod");
        const TyString path = tyFromPosixPath((mpCaseFolder->path() / "TyFdEval.emod").string());
        return tyrxLoadModule(path.constPtr(), true);
    }

    // A member, so that the folder lasts beyond loadFieldEvalModule until TearDown; null in cases
    // that load no module.
    std::unique_ptr<TyHvCaseFolder> mpCaseFolder;
};

TEST_F(FieldCodeTest, WithoutFieldEvaluationModuleGivesEmptyText)
{
    // With the service still registered, the empty text below would say nothing about a missing
    // module.
    ASSERT_FALSE(tyrxServiceIsRegistered(u"TyrnFieldEval"));
    TyString fieldCode = u"stale";
    formatFieldValue(fieldCode, addEntity(), u"Scale", u"%lu2");
    EXPECT_TRUE(fieldCode.isEmpty());
}

TEST_F(FieldCodeTest, LoadedServicesMakeTheCodeOfTheProperty)
{
    ASSERT_TRUE(loadFieldEvalModule());
    const TyDbObjectId id = addEntity();
    TyString fieldCode;
    formatFieldValue(fieldCode, id, u"Scale", u"%lu2");
    // Doubled percent signs print as one, and the handle appears in upper-case hexadecimal without
    // a prefix: a handle of 0x2A gives Object(2A).
    EXPECT_EQ(fieldCode, TyString::format(u"%%<\\TyObjProp Object(%llX).Scale \\f \"%%lu2\">%%",
                                          static_cast<unsigned long long>(id.handle().value())));
}

TEST_F(FieldCodeTest, ServicesThatRefuseGiveEmptyText)
{
    ASSERT_TRUE(loadFieldEvalModule());
    TyString fieldCode = u"stale";
    // The null id is what the services refuse; the stale text must be cleared just as it is
    // without services.
    formatFieldValue(fieldCode, TyDbObjectId::kNull, u"Scale", u"%lu2");
    EXPECT_TRUE(fieldCode.isEmpty());
}

TEST_F(FieldCodeTest, EvaluatedFieldIsHandedOverWithoutEvaluationOnSave)
{
    TyDbField* pField = nullptr;
    ASSERT_EQ(createEvaluatedField(db(), pField, u"%<\\TyVar Title>%"), Tyrn::eOk);
    // The caller owns the new field, so it is wrapped before the next assertion can leave the
    // test.
    const std::unique_ptr<TyDbField> owned(pField);
    ASSERT_NE(pField, nullptr);
    EXPECT_TRUE(pField->isEvaluated());
    EXPECT_EQ(pField->getFieldCode(), TyString(u"%<\\TyVar Title>%"));
    // Only the save bit is masked out of the automatic options; the other bits must remain.
    EXPECT_EQ(pField->evaluationOption(), TyDbField::kEvalAutomatic & ~TyDbField::kEvalOnSave);
}

TEST_F(FieldCodeTest, FailedEvaluationLeavesNoField)
{
    // This address is no field and is never dereferenced here. It only makes the pointer non-null,
    // so that the failed call is seen to reset it.
    TyDbField* pField = reinterpret_cast<TyDbField*>(this);
    EXPECT_EQ(createEvaluatedField(db(), pField, u"not a field"), Tyrn::eInvalidInput);
    EXPECT_EQ(pField, nullptr);
    EXPECT_EQ(createEvaluatedField(nullptr, pField, u"%<\\TyVar Title>%"), Tyrn::eNoDatabase);
    EXPECT_EQ(pField, nullptr);
}

}
