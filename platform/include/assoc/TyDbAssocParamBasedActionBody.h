#pragma once
// An action body whose data are the parameters of its action, found by name; the parameters
// themselves are owned by the action.
#include "TyHostExport.h"
#include "assoc/TyDbAssocActionBody.h"
#include "pal/TyString.h"

class TyDbAssocActionParam;

class TYHOST_EXPORT TyDbAssocParamBasedActionBody : public TyDbAssocActionBody {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocParamBasedActionBody);
    TyDbAssocParamBasedActionBody();
    ~TyDbAssocParamBasedActionBody() override;

    // The parameter of that name at that index among the parameters of the name; null when
    // there is none.
    TyDbObjectId paramAtName(const TyString& name, int index = 0) const;
    // Every parameter of that name, in the order they were added.
    TyDbObjectIdArray paramsAtName(const TyString& name) const;
    int numParams() const;

    // A new parameter of `pParamClass` (TyDbAssocActionParam or a class derived from it) named
    // `name`, posted to the database and added to the action; it is left open for write and
    // the caller closes it. `paramIndex` is its index among the parameters of its name.
    // eNotThatKindOfClass for another class; eNotInDatabase for a body outside a database.
    Tyrn::ErrorStatus addParam(const TyString& name, TyRxClass* pParamClass, TyDbAssocActionParam*& pParam,
                               int& paramIndex);
    // A parameter already in the database (and closed) added to the action.
    Tyrn::ErrorStatus addParam(TyDbObjectId paramId, int& paramIndex);
    // eNotInList for a parameter the action does not own.
    Tyrn::ErrorStatus removeParam(TyDbObjectId paramId, bool alsoEraseIt);
    // Every parameter of the action, erased when asked; the first failure is answered.
    Tyrn::ErrorStatus removeAllParams(bool alsoEraseThem);
};
