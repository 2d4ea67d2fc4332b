#include "db/TyDbField.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"

#include "rx/TyRxClass.h"

#include <memory>

TYRX_DXF_DEFINE_MEMBERS(TyDbField, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"FIELD", u"TyDb");

TyDbField::TyDbField() = default;

TyDbField::~TyDbField() = default;

Tyrn::ErrorStatus TyDbField::setFieldCode(const TyString& code, int32_t, TyDbObjectIdArray*)
{
    assertWriteEnabled();
    mCode = code;
    mValue.setEmpty();
    mEvaluated = false;
    return Tyrn::eOk;
}

TyString TyDbField::getFieldCode() const
{
    assertReadEnabled();
    return mCode;
}

Tyrn::ErrorStatus TyDbField::evaluate(int32_t, TyDbDatabase* pDb)
{
    assertWriteEnabled();
    if (!pDb)
        return Tyrn::eNoDatabase;
    if (mCode.length() < 4 || mCode.left(2) != u"%<" || mCode.right(2) != u">%")
        return Tyrn::eInvalidInput;
    mValue = mCode;
    mEvaluated = true;
    return Tyrn::eOk;
}

bool TyDbField::isEvaluated() const
{
    assertReadEnabled();
    return mEvaluated;
}

Tyrn::ErrorStatus TyDbField::getValue(TyString& value) const
{
    assertReadEnabled();
    if (!mEvaluated)
        return Tyrn::eNotApplicable;
    value = mValue;
    return Tyrn::eOk;
}

int32_t TyDbField::evaluationOption() const
{
    assertReadEnabled();
    return mEvaluationOption;
}

Tyrn::ErrorStatus TyDbField::setEvaluationOption(int32_t option)
{
    assertWriteEnabled();
    mEvaluationOption = option;
    return Tyrn::eOk;
}

namespace {

// The field dictionary of an object; null when it has none.
TyDbObjectId fieldDictionaryOf(const TyDbObject& object)
{
    TyDbObjectPointer<TyDbDictionary> pExtension(object.extensionDictionary(), TyDb::kForRead);
    TyDbObjectId fieldsId;
    if (pExtension.openStatus() != Tyrn::eOk || pExtension->getAt(kTyDbFieldDictionaryKey, fieldsId) != Tyrn::eOk)
        return TyDbObjectId();
    return fieldsId;
}

}

Tyrn::ErrorStatus tydbEvaluateFields(const TyDbObjectId& objectId, int32_t context, const TyString*,
                                     TyDbDatabase* pDb, int32_t, int32_t* pFoundCount, int32_t* pEvaluatedCount)
{
    if (pFoundCount)
        *pFoundCount = 0;
    if (pEvaluatedCount)
        *pEvaluatedCount = 0;
    if (objectId.isNull())
        return Tyrn::eNullObjectId;
    TyDbObjectId fieldsId;
    {
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        fieldsId = fieldDictionaryOf(*pObject.object());
        if (!pDb)
            pDb = pObject->database();
    }
    TyDbObjectPointer<TyDbDictionary> pFields(fieldsId, TyDb::kForRead);
    if (pFields.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    Tyrn::ErrorStatus firstFailure = Tyrn::eOk;
    std::unique_ptr<TyDbDictionaryIterator> pEntry(pFields->newIterator());
    for (; !pEntry->done(); pEntry->next()) {
        TyDbObjectPointer<TyDbField> pField(pEntry->objectId(), TyDb::kForWrite);
        if (pField.openStatus() != Tyrn::eOk)
            continue;
        if (pFoundCount)
            ++*pFoundCount;
        if ((pField->evaluationOption() & context) == 0)
            continue;
        const Tyrn::ErrorStatus status = pField->evaluate(context, pDb);
        if (status == Tyrn::eOk && pEvaluatedCount)
            ++*pEvaluatedCount;
        if (status != Tyrn::eOk && firstFailure == Tyrn::eOk)
            firstFailure = status;
    }
    return firstFailure;
}
