#include "db/TyDbField.h"

#include "rx/TyRxClass.h"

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
