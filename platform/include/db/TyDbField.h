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

// The key, in an object's extension dictionary, of the dictionary holding the object's fields.
inline constexpr const char16_t* kTyDbFieldDictionaryKey = u"TYDB_FIELD";

// Evaluates the fields of the object `objectId`: every field of its field dictionary whose
// evaluation option shares a bit with `context` (kEvalOnDemand and the others), in `pDb` (the
// object's database when null). The property name and the flags are accepted and not used by
// the stand-in. The counters, when given, receive the number of fields found and of fields
// evaluated. eNullObjectId for the null id; the open status of an object that does not open;
// eOk for an object without fields; otherwise eOk when every field evaluated, else the first
// failing field's status (the others are still evaluated).
TYHOST_EXPORT Tyrn::ErrorStatus tydbEvaluateFields(const TyDbObjectId& objectId, int32_t context,
                                                   const TyString* pPropertyName = nullptr,
                                                   TyDbDatabase* pDb = nullptr, int32_t flags = 0,
                                                   int32_t* pFoundCount = nullptr,
                                                   int32_t* pEvaluatedCount = nullptr);
