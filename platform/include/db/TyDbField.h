#pragma once
// A host field: a field code that the host evaluates into a value shown inside a text. A code of
// one kind ("%<\Kind ...>%") is evaluated by the evaluator installed for that kind; without one
// the stand-in evaluates a well-formed code to the text of the code itself. A text field holds
// child fields: its code is text with each child's code in its place, and its value that text
// with each child's value in its place.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

#include <memory>
#include <vector>

class TyDbField;
using TyDbFieldArray = TyArray<TyDbField*>;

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

    // Why a field is evaluated: on demand (the fields of an object evaluated together reach only
    // those whose option has kEvalOnDemand) or at its creation (a field evaluated alone, whatever
    // its option).
    enum EvalContext : int32_t {
        kContextDemand = 16,
        kContextCreation = 64,
    };

    // How a code is given and taken. kFieldCode answers the code with each child's own code in
    // its place; kObjectReference with kAddMarkers answers it as a child is entered into a text
    // field (the stand-in's codes name objects by handle already, so both give the same text,
    // within its "%<" ">%" markers). kTextField, given to setFieldCode, says that the code is
    // text in which the child fields stand as their codes.
    enum FieldCodeFlag : int32_t {
        kFieldCode = 0x01,
        kObjectReference = 0x08,
        kAddMarkers = 0x10,
        kTextField = 0x100,
    };

    // The text a child takes in a text field's value while it has no value.
    static constexpr const char16_t* kNoValueText = u"####";

    TyDbField();
    ~TyDbField() override;

    // Replaces the code and forgets the value. With kTextField and child fields, the children
    // are copied (the caller keeps the ones it gave): the field codes of the text that are the
    // children's codes, in order, stand for them and every other code stays text; eInvalidInput,
    // the field left as it was, when not every child was found. Needs write-enabled.
    Tyrn::ErrorStatus setFieldCode(const TyString& code, int32_t flags = 0, TyDbFieldArray* pChildFields = nullptr);
    // The code as set, each child's code in its place (the flags of FieldCodeFlag).
    TyString getFieldCode(int32_t flags = kFieldCode) const;
    int childCount() const;
    // eNoDatabase without a database; eInvalidInput for a code that is not a field code, the
    // field then staying unevaluated. A text field evaluates its children (a child that fails
    // shows kNoValueText) and always succeeds.
    Tyrn::ErrorStatus evaluate(int32_t context, TyDbDatabase* pDb);
    bool isEvaluated() const;
    // eNotApplicable before a successful evaluation.
    Tyrn::ErrorStatus getValue(TyString& value) const;
    // What a text showing the field shows: its value once evaluated; before that, a text field
    // shows each child's value (kNoValueText for a child without one), another field its code.
    TyString shownText() const;
    int32_t evaluationOption() const;
    Tyrn::ErrorStatus setEvaluationOption(int32_t option);

    // Takes over code, children, value and option of `source`. Needs write-enabled.
    Tyrn::ErrorStatus copyFieldFrom(const TyDbField& source);

    // A newer class version answers eMakeMeProxy; a child count the filer cannot hold is refused
    // with eInvalidInput; the field stays as it was on every failure.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Data;

private:
    std::unique_ptr<Data> mpData;
};

// Evaluates the field codes of one kind, the word after "%<\" (the field-evaluation module
// installs the evaluator of "TyObjProp"). Answers eOk with the value, or a failure status.
class TyDbFieldEvaluator {
public:
    virtual Tyrn::ErrorStatus evaluate(const TyString& code, TyDbDatabase* pDb, TyString& value) = 0;

protected:
    ~TyDbFieldEvaluator() = default;
};

// Installs the evaluator of the kind (null uninstalls); the installer keeps it alive.
TYHOST_EXPORT void tydbSetFieldEvaluator(const char16_t* kind, TyDbFieldEvaluator* pEvaluator);

// The first field code ("%<" up to its matching ">%", nested codes included) at or after
// `start`: true with the indexes of its first and last character; false when there is none.
TYHOST_EXPORT bool tydbFindField(const char16_t* text, int start, int& first, int& last);
// Whether the text holds a field code within it, beyond its own outer markers: a code that is
// itself one field holds fields only when another code is nested in it.
TYHOST_EXPORT bool tydbHasFields(const char16_t* text);
// Copies `source` into `target` (open for write); eNullObjectPointer for a null pointer.
TYHOST_EXPORT Tyrn::ErrorStatus tydbCopyField(TyDbField* pTarget, const TyDbField* pSource);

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
