/*
 * Defines the run-time members of the test classes and registers them all in one call. The fixture
 * makes that call after each reset, since the reset deletes these classes. The one method with
 * logic answers a chosen protocol itself and leaves other queries to its base.
 */
#include "TyRxTestClasses.h"

TYRX_CONS_DEFINE_MEMBERS(TyRxTestShape, TyRxObject)
TYRX_CONS_DEFINE_MEMBERS(TyRxTestCircle, TyRxTestShape)
TYRX_CONS_DEFINE_MEMBERS(TyRxTestArc, TyRxTestCircle)
TYRX_CONS_DEFINE_MEMBERS(TyRxTestText, TyRxObject)
TYRX_DXF_DEFINE_MEMBERS(TyRxTestRecord, TyRxObject, 33, 427, 129, u"TYRXTESTRECORD", u"TyRxTests")
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestProtocol, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestOtherProtocol, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestOverrule, TyRxOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestOtherOverrule, TyRxOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestQueryXOverrule, TyRxQueryXOverrule)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestAttribute, TyRxAttribute)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxTestEventReactor, TyRxEventReactor)

TyRxObject* TyRxTestQueryXOverrule::queryX(const TyRxObject* pSubject, const TyRxClass* pProtocolClass) const
{
    // Compares descriptors by address, so a class derived from pProtocol does not match and goes
    // to the base.
    if (pProtocolClass == pProtocol)
        return pAnswer;
    return TyRxQueryXOverrule::queryX(pSubject, pProtocolClass);
}

void registerTestClasses()
{
    // Shape, circle and arc go in that order, each parent before its child.
    TyRxTestShape::rxInit();
    TyRxTestCircle::rxInit();
    TyRxTestArc::rxInit();
    TyRxTestText::rxInit();
    TyRxTestRecord::rxInit();
    TyRxTestProtocol::rxInit();
    TyRxTestOtherProtocol::rxInit();
    TyRxTestOverrule::rxInit();
    TyRxTestOtherOverrule::rxInit();
    TyRxTestQueryXOverrule::rxInit();
    TyRxTestAttribute::rxInit();
    TyRxTestEventReactor::rxInit();
}
