#pragma once
// A host field: a field code that the host evaluates into a value shown inside a text. The
// stand-in evaluates a well-formed code ("%<" ... ">%") to the text of the code itself.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TYHOST_EXPORT TyDbField : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbField);

    // When the host evaluates the field by itself; a new field is evaluated on every occasion.
    enum EvalOption : int32_t {
        kEvalOnOpen = 1,
        kEvalOnSave = 2,
        kEvalOnPlot = 4,
        kEvalOnRegen = 8,
        kEvalOnDemand = 16,
        kEvalAutomatic = 31,
    };

    TyDbField();
    ~TyDbField() override;

    // Replaces the code and forgets the value. The stand-in keeps no child fields: the flags and
    // the children are accepted and not used. Needs write-enabled.
    Tyrn::ErrorStatus setFieldCode(const TyString& code, int32_t flags = 0, TyDbObjectIdArray* pChildFields = nullptr);
    TyString getFieldCode() const;
    // eNoDatabase without a database; eInvalidInput for a code that is not a field code, the
    // field then staying unevaluated. The context is accepted and not used.
    Tyrn::ErrorStatus evaluate(int32_t context, TyDbDatabase* pDb);
    bool isEvaluated() const;
    // eNotApplicable before a successful evaluation.
    Tyrn::ErrorStatus getValue(TyString& value) const;
    int32_t evaluationOption() const;
    Tyrn::ErrorStatus setEvaluationOption(int32_t option);

private:
    TyString mCode;
    TyString mValue;
    bool mEvaluated = false;
    int32_t mEvaluationOption = kEvalAutomatic;
};
