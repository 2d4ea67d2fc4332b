/*
 * Finds a parameter of the parent action by a name built from a point type number, leaving the
 * search itself to the base body.
 */
#include "assoc/TyDbAssocMLeaderActionBody.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocMLeaderActionBody, TyDbAssocParamBasedActionBody, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"TYASSOCMLEADERACTIONBODY", u"TyAssoc");

TyDbAssocMLeaderActionBody::TyDbAssocMLeaderActionBody() = default;

TyDbAssocMLeaderActionBody::~TyDbAssocMLeaderActionBody() = default;

TyDbObjectId TyDbAssocMLeaderActionBody::getPointRefActionParam(int pointType, int index) const
{
    // The index counts only among parameters sharing the name: type 2 with index 0 gives the first
    // one named PointRef2.
    return paramAtName(pointRefParamName(pointType), index);
}

TyString TyDbAssocMLeaderActionBody::pointRefParamName(int pointType)
{
    return TyString::format(u"PointRef%d", pointType);
}
