// Host fields and the texts that show them: finding field codes in a text, text fields with
// child fields (their codes, values, copies and records) and a paragraph text's "TEXT" field,
// held outside a database and kept in its field dictionary inside one.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbField.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"

#include <memory>

namespace {

// Evaluates "%<\Echo text>%" to its text and refuses "%<\Echo>%", as a module's evaluator would.
class EchoEvaluator : public TyDbFieldEvaluator {
public:
    Tyrn::ErrorStatus evaluate(const TyString& code, TyDbDatabase*, TyString& value) override
    {
        // The opening "%<\Echo " takes 8 characters and the closing ">%" takes 2. For "%<\Echo
        // held>%", 14 characters long, this gives mid(8, 4), which is "held".
        const TyString text = code.mid(8, code.length() - 10);
        // The bare "%<\Echo>%" has 9 characters and a code with nothing after the space has 10, so
        // both are refused and value keeps what it held.
        if (code.length() <= 10)
            return Tyrn::eInvalidInput;
        value = text;
        return Tyrn::eOk;
    }
};

class FieldTextTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The evaluator is registered by address, so mEcho must stay alive for as long as codes
        // beginning with "Echo" can be evaluated.
        tydbSetFieldEvaluator(u"Echo", &mEcho);
    }
    void TearDown() override
    {
        // Withdraws the evaluator while mEcho still exists. Without this the registration would
        // point into a destroyed fixture.
        tydbSetFieldEvaluator(u"Echo", nullptr);
        DbTest::TearDown();
    }

    // "Scale <first> of <second> %<\Other>%": two children and a code that is none of them.
    std::unique_ptr<TyDbField> textField(const char16_t* first, const char16_t* second)
    {
        // Both children are locals that are gone when this helper returns, yet the tests go on to
        // evaluate and copy the field. The field therefore has to hold children of its own rather
        // than these two objects.
        TyDbField childA;
        childA.setFieldCode(first);
        TyDbField childB;
        childB.setFieldCode(second);
        TyDbFieldArray children;
        children.append(&childA);
        children.append(&childB);
        auto pField = std::make_unique<TyDbField>();
        // Each child's code stands literally in the text, which is how the field knows where the
        // child belongs. "%<\Other>%" matches no child and stays ordinary text.
        EXPECT_EQ(pField->setFieldCode(TyString(u"Scale ") + first + u" of " + second + u" %<\\Other>%",
                                       TyDbField::kTextField, &children),
                  Tyrn::eOk);
        return pField;
    }

    EchoEvaluator mEcho;
};

}

TEST_F(FieldTextTest, FindsEachFieldCodeWithTheCodesNestedInIt)
{
    struct Case {
        const char16_t* text;
        int start;
        bool found;
        int first;
        int last;
    };
    // Both positions count from 0, and last is the index of the closing "%" itself. In the nested
    // case the outer code runs from 0 to 13 and the inner end marker at 9 does not close it.
    // Starting at 1 misses the opening at 0, so the next code, 6 to 11, is found. An outer code
    // that is never closed gives no result, even though a complete code lies inside it.
    const Case cases[] = {
        {u"no code", 0, false, 0, 0},
        {u"a %<\\A>% b", 0, true, 2, 7},
        {u"%<\\A %<\\B>% >%", 0, true, 0, 13},
        {u"%<\\A>%%<\\B>%", 1, true, 6, 11},
        {u"%<\\A %<\\B>%", 0, false, 0, 0},
        {u">% %<", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.text).utf8());
        // Positions are compared only when a code was found, so nothing is required of them after
        // a failed search.
        int first = -1;
        int last = -1;
        ASSERT_EQ(tydbFindField(c.text, c.start, first, last), c.found);
        if (c.found) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    // Only text and found are read from these cases. A "\TyVar" code does not count as a field on
    // its own, but a field nested inside it does.
    const Case holds[] = {
        {u"%<\\TyVar Title>%", 0, false, 0, 0},
        {u"%<\\TyVar %<\\A>%>%", 0, true, 0, 0},
        {u"text %<\\A>%", 0, true, 0, 0},
        {u"plain", 0, false, 0, 0},
    };
    for (const Case& c : holds) {
        SCOPED_TRACE(TyString(c.text).utf8());
        EXPECT_EQ(tydbHasFields(c.text), c.found);
    }
}

TEST_F(FieldTextTest, ATextFieldShowsItsChildrenInTheirPlaces)
{
    // The second child is a bare Echo code, which EchoEvaluator refuses, so one child succeeds and
    // the other fails within the same text.
    const std::unique_ptr<TyDbField> pField = textField(u"%<\\Echo 1:2>%", u"%<\\Echo>%");
    EXPECT_EQ(pField->childCount(), 2);
    EXPECT_EQ(pField->getFieldCode(TyDbField::kFieldCode | TyDbField::kAddMarkers),
              u"Scale %<\\Echo 1:2>% of %<\\Echo>% %<\\Other>%");
    // Before any evaluation neither child has a value, and each shows "####" in its place.
    EXPECT_EQ(pField->shownText(), u"Scale #### of #### %<\\Other>%");
    // The text field reports success although its second child fails. The failure is visible only
    // as the "####" that remains in the value.
    ASSERT_EQ(pField->evaluate(TyDbField::kContextDemand, db()), Tyrn::eOk);
    TyString value;
    ASSERT_EQ(pField->getValue(value), Tyrn::eOk);
    EXPECT_EQ(value, u"Scale 1:2 of #### %<\\Other>%");
    EXPECT_EQ(pField->evaluate(TyDbField::kContextDemand, nullptr), Tyrn::eNoDatabase);
}

TEST_F(FieldTextTest, ChildrenThatAreNotInTheTextAreRefusedAndTheFieldStaysAsItWas)
{
    const std::unique_ptr<TyDbField> pField = textField(u"%<\\Echo A>%", u"%<\\Echo B>%");
    TyDbField missing;
    missing.setFieldCode(u"%<\\Echo C>%");
    TyDbFieldArray children;
    children.append(&missing);
    // The new text does contain a code, Echo A, but the child offered is Echo C. A child whose
    // code is missing from the text makes the whole call fail, before the old code or children are
    // touched.
    EXPECT_EQ(pField->setFieldCode(u"no child here %<\\Echo A>%", TyDbField::kTextField, &children),
              Tyrn::eInvalidInput);
    EXPECT_EQ(pField->childCount(), 2);
    EXPECT_EQ(pField->getFieldCode(), u"Scale %<\\Echo A>% of %<\\Echo B>% %<\\Other>%");
}

TEST_F(FieldTextTest, ACopyTakesCodeChildrenAndValue)
{
    const std::unique_ptr<TyDbField> pSource = textField(u"%<\\Echo A>%", u"%<\\Echo B>%");
    ASSERT_EQ(pSource->evaluate(TyDbField::kContextCreation, db()), Tyrn::eOk);
    TyDbField target;
    // The target starts with a code of its own, so the checks below also show that a copy replaces
    // what was there.
    target.setFieldCode(u"%<\\Echo old>%");
    ASSERT_EQ(tydbCopyField(&target, pSource.get()), Tyrn::eOk);
    EXPECT_EQ(target.getFieldCode(), pSource->getFieldCode());
    EXPECT_EQ(target.childCount(), 2);
    // The target was never evaluated itself, so this text can only come from values copied along
    // with the children.
    EXPECT_EQ(target.shownText(), u"Scale A of B %<\\Other>%");
    EXPECT_EQ(tydbCopyField(nullptr, pSource.get()), Tyrn::eNullObjectPointer);
}

TEST_F(FieldTextTest, ATextFieldIsReadWholeOrNotAtAll)
{
    const std::unique_ptr<TyDbField> pSource = textField(u"%<\\Echo A>%", u"%<\\Echo B>%");
    ASSERT_EQ(pSource->evaluate(TyDbField::kContextCreation, db()), Tyrn::eOk);
    const std::vector<uint8_t> binary = TyHvWholeRecord::binaryRecordOf(pSource.get());
    const TyString text = TyHvWholeRecord::textRecordOf(pSource.get());
    TyDbField fromBinary;
    // The helper must leave the field holding the complete record, because the next check writes
    // it out again and expects the same bytes.
    TyHvWholeRecord::expectEveryCutRefused(&fromBinary, binary);
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(&fromBinary), binary);
    EXPECT_EQ(fromBinary.shownText(), u"Scale A of B %<\\Other>%");
    TyDbField fromText;
    TyHvWholeRecord::expectEveryFailingReadAnswered(&fromText, text);
    // The field read from text is compared through its binary record, so both forms must restore
    // the same content.
    EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(&fromText), binary);
}

TEST_F(FieldTextTest, ATextShowsItsFieldBeforeAndAfterJoiningADatabase)
{
    auto pText = std::make_unique<TyDbMText>();
    pText->setContents(u"own");
    auto pField = std::make_unique<TyDbField>();
    pField->setFieldCode(u"%<\\Echo held>%");
    // Evaluated while it still belongs to nobody, so the text can show "held" as soon as it takes
    // the field.
    pField->evaluate(TyDbField::kContextCreation, db());
    TyDbObjectId fieldId;
    // Ownership passes to the text here. Outside a database there is no id to hand out, so the
    // call succeeds with a null fieldId.
    ASSERT_EQ(pText->setField(TyDbMText::kTextFieldName, pField.release(), fieldId), Tyrn::eOk);
    EXPECT_TRUE(fieldId.isNull());
    EXPECT_TRUE(pText->hasFields());
    EXPECT_EQ(pText->contents(), u"held");
    // getField answers with an id, and a field held outside a database has none, so the key is not
    // found although hasFields is true.
    EXPECT_EQ(pText->getField(TyDbMText::kTextFieldName, fieldId), Tyrn::eKeyNotFound);

    const TyDbObjectId textId = addToModelSpace(db(), pText.release());
    TyDbObjectPointer<TyDbMText> pResident(textId, TyDb::kForWrite);
    // Joining the database took the held field along and gave it an id, which is checked again
    // after the replacement below.
    ASSERT_EQ(pResident->getField(TyDbMText::kTextFieldName, fieldId), Tyrn::eOk);
    EXPECT_EQ(pResident->contents(), u"held");
    auto pOther = std::make_unique<TyDbField>();
    pOther->setFieldCode(u"%<\\Echo other>%");
    TyDbObjectId otherId;
    // The pointer is released only after success, so a failed call would still leave the field
    // owned here. Once taken, it is an open database object and has to be closed, not deleted.
    ASSERT_EQ(pResident->setField(TyDbMText::kTextFieldName, pOther.get(), otherId), Tyrn::eOk);
    pOther.release()->close();
    EXPECT_TRUE(fieldId.isErased());
    // The text is open for write, so it is closed before being evaluated by id and opened again
    // afterwards.
    pResident.close();
    ASSERT_EQ(tydbEvaluateFields(textId, TyDbField::kContextDemand), Tyrn::eOk);
    ASSERT_EQ(pResident.open(textId, TyDb::kForWrite), Tyrn::eOk);
    EXPECT_EQ(pResident->contents(), u"other");
    ASSERT_EQ(pResident->removeField(TyDbMText::kTextFieldName), Tyrn::eOk);
    EXPECT_TRUE(otherId.isErased());
    EXPECT_FALSE(pResident->hasFields());
    // The text's own contents were kept under the field all along and show again once it is
    // removed.
    EXPECT_EQ(pResident->contents(), u"own");
    EXPECT_EQ(pResident->removeField(TyDbMText::kTextFieldName), Tyrn::eKeyNotFound);
}

TEST_F(FieldTextTest, ATextRefusesAFieldItCannotTake)
{
    TyDbMText text;
    TyDbObjectId fieldId;
    EXPECT_EQ(text.setField(TyDbMText::kTextFieldName, nullptr, fieldId), Tyrn::eNullObjectPointer);
    TyDbField field;
    // The field is a local, so a refused call must not take ownership of it.
    EXPECT_EQ(text.setField(u"", &field, fieldId), Tyrn::eInvalidInput);
    const TyDbObjectId residentId = addToDictionary(db(), u"F", new TyDbField);
    TyDbObjectPointer<TyDbField> pResident(residentId, TyDb::kForWrite);
    // This field already has an owner in the database, so the text may not take it as well.
    EXPECT_EQ(text.setField(TyDbMText::kTextFieldName, pResident.object(), fieldId), Tyrn::eAlreadyInDb);
    EXPECT_FALSE(text.hasFields());
}
