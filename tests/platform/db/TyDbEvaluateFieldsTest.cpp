// Evaluating the fields an object holds in its field dictionary: which fields the context
// reaches, what the counters say, and what an object without fields or a bad id answers.
#include "TyDbTestFixture.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbField.h"
#include "db/TyDbObjectPointer.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Evaluates fields on circles in model space through tydbEvaluateFields and checks the returned
// status, the counters and each field's evaluated flag. entityWithFields builds the chain the
// evaluation walks: an entity, its extension dictionary, the field dictionary under
// kTyDbFieldDictionaryKey, then the fields. It appends the ids in input order, so fieldIds[i]
// belongs to the i-th code given. isEvaluated reopens a field by id afterwards, so the result is
// read from the database's object.
class EvaluateFields : public DbTest {
protected:
    // An entity of model space with one field per code, each with its evaluation option.
    TyDbObjectId entityWithFields(const std::vector<std::pair<TyString, int32_t>>& fields,
                                  std::vector<TyDbObjectId>& fieldIds)
    {
        const TyDbObjectId entityId = addToModelSpace(db(), new TyDbTestCircle);
        TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
        EXPECT_EQ(pEntity->createExtensionDictionary(), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pExtension(pEntity->extensionDictionary(), TyDb::kForWrite);
        // setAt hands the new dictionary over but leaves it open, so the raw pointer still serves
        // the loop below and has to be closed by hand.
        auto* pFields = new TyDbDictionary;
        TyDbObjectId fieldsId;
        EXPECT_EQ(pExtension->setAt(kTyDbFieldDictionaryKey, pFields, fieldsId), Tyrn::eOk);
        int n = 0;
        for (const auto& [code, option] : fields) {
            auto* pField = new TyDbField;
            pField->setFieldCode(code);
            pField->setEvaluationOption(option);
            TyDbObjectId fieldId;
            // The counter gives each field its own key, F0, F1 and so on; a repeated key would
            // name the same entry twice.
            EXPECT_EQ(pFields->setAt(TyString::fromUtf8("F" + std::to_string(n++)).kwszPtr(), pField, fieldId),
                      Tyrn::eOk);
            pField->close();
            fieldIds.push_back(fieldId);
        }
        pFields->close();
        return entityId;
    }

    bool isEvaluated(const TyDbObjectId& fieldId)
    {
        TyDbObjectPointer<TyDbField> pField(fieldId, TyDb::kForRead);
        return pField->isEvaluated();
    }
};

TEST_F(EvaluateFields, TheContextReachesOnlyTheFieldsThatShareItsBit)
{
    std::vector<TyDbObjectId> fieldIds;
    const TyDbObjectId entityId = entityWithFields(
        {{u"%<\\TyVar A>%", TyDbField::kEvalOnDemand}, {u"%<\\TyVar B>%", TyDbField::kEvalOnSave},
         {u"%<\\TyVar C>%", TyDbField::kEvalAutomatic}},
        fieldIds);
    // Both counters start at -1, a value no count can have, so one the call leaves unwritten fails
    // the checks.
    int32_t found = -1;
    int32_t evaluated = -1;
    EXPECT_EQ(tydbEvaluateFields(entityId, TyDbField::kEvalOnDemand, nullptr, nullptr, 1, &found, &evaluated),
              Tyrn::eOk);
    // The on-save field counts as found although it is not evaluated: the on-demand context takes
    // the on-demand and the automatic field, which makes 3 found and 2 evaluated.
    EXPECT_EQ(found, 3);
    EXPECT_EQ(evaluated, 2);
    EXPECT_TRUE(isEvaluated(fieldIds[0]));
    EXPECT_FALSE(isEvaluated(fieldIds[1]));
    EXPECT_TRUE(isEvaluated(fieldIds[2]));
}

TEST_F(EvaluateFields, ABadFieldIsReportedAndTheOthersAreStillEvaluated)
{
    std::vector<TyDbObjectId> fieldIds;
    const TyDbObjectId entityId = entityWithFields(
        {{u"no field code", TyDbField::kEvalOnDemand}, {u"%<\\TyVar B>%", TyDbField::kEvalOnDemand}}, fieldIds);
    int32_t evaluated = -1;
    // The first code lacks the %< and >% marks and causes the error status, yet the field after it
    // is still evaluated and counted. A null found counter is accepted.
    EXPECT_EQ(tydbEvaluateFields(entityId, TyDbField::kEvalOnDemand, nullptr, nullptr, 1, nullptr, &evaluated),
              Tyrn::eInvalidInput);
    EXPECT_EQ(evaluated, 1);
    EXPECT_TRUE(isEvaluated(fieldIds[1]));
}

TEST_F(EvaluateFields, ObjectsWithoutFieldsAndBadIdsAnswerPlainly)
{
    const TyDbObjectId plainId = addToModelSpace(db(), new TyDbTestCircle);
    int32_t found = -1;
    EXPECT_EQ(tydbEvaluateFields(plainId, TyDbField::kEvalOnDemand, nullptr, nullptr, 1, &found), Tyrn::eOk);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(tydbEvaluateFields(TyDbObjectId(), TyDbField::kEvalOnDemand), Tyrn::eNullObjectId);

    // Erasing needs the entity open for write. It is closed again before the call, so the
    // evaluation meets an erased object that nobody holds open.
    TyDbObjectPointer<TyDbEntity> pErased(plainId, TyDb::kForWrite);
    pErased->erase();
    pErased.close();
    EXPECT_EQ(tydbEvaluateFields(plainId, TyDbField::kEvalOnDemand), Tyrn::eWasErased);
}

}
