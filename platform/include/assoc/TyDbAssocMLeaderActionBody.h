#pragma once
// The body of the action that keeps a multileader attached to geometry: the action depends on
// the multileader, and its point-reference parameters name the points the leaders end on, by
// point type (0 the leader's arrow point) and by index among the leaders.
#include "TyHostExport.h"
#include "assoc/TyDbAssocParamBasedActionBody.h"

class TYHOST_EXPORT TyDbAssocMLeaderActionBody : public TyDbAssocParamBasedActionBody {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocMLeaderActionBody);
    TyDbAssocMLeaderActionBody();
    ~TyDbAssocMLeaderActionBody() override;

    // The point-reference parameter of that point type at that index; null when there is none.
    TyDbObjectId getPointRefActionParam(int pointType, int index) const;
    // The name the point-reference parameters of a point type carry: a parameter added under
    // it (addParam) is one of them.
    static TyString pointRefParamName(int pointType);
};
