/*
 * Attaches overrules to classes and works out which of them apply to an object. Each class
 * descriptor holds its own ordered list; overrulesFor joins the lists from the object's class up
 * through its parents, and nextOverrule steps through the result. One process-wide switch, off at
 * the start, makes every chain empty without detaching anything.
 */
#include "rx/TyRxOverrule.h"

#include "TyRxClassImp.h"
#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxTrace.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxOverrule, TyRxObject)

namespace {
bool msIsOverruling = false;
}

TyRxOverrule::~TyRxOverrule()
{
    if (!tyrxRuntimeIfStarted())
        return;
    // One overrule can be attached to several classes, so every list is searched; a pointer left
    // behind would be called after the object is gone.
    for (TyRxClass* pClass : tyrxAllClasses()) {
        if (pClass->imp()->mOverrules.remove(this))
            TyRxTrace::record(TyRxTrace::kOverruleRemoved, tyrxClassNameOf(this), pClass->name());
    }
}

Tyrn::ErrorStatus TyRxOverrule::addOverrule(TyRxClass* pClass, TyRxOverrule* pOverrule, bool bAddAtLast)
{
    // This test must come before pClass->imp(): the key lookup only compares the pointer, so a
    // null or already deleted descriptor is turned away without being read.
    if (!pOverrule || tyrxKeyOfClass(pClass).isEmpty())
        return TyRxStatus::kInvalidInput;
    TyArray<TyRxOverrule*>& overrules = pClass->imp()->mOverrules;
    if (overrules.contains(pOverrule))
        return TyRxStatus::kDuplicateKey;
    // The position matters: the front of the list is asked first.
    if (bAddAtLast)
        overrules.append(pOverrule);
    else
        overrules.insertAt(0, pOverrule);
    TyRxTrace::record(TyRxTrace::kOverruleAdded, tyrxClassNameOf(pOverrule), pClass->name());
    return TyRxStatus::kOk;
}

Tyrn::ErrorStatus TyRxOverrule::removeOverrule(TyRxClass* pClass, TyRxOverrule* pOverrule)
{
    if (!pOverrule || tyrxKeyOfClass(pClass).isEmpty())
        return TyRxStatus::kInvalidInput;
    if (!pClass->imp()->mOverrules.remove(pOverrule))
        return TyRxStatus::kKeyNotFound;
    TyRxTrace::record(TyRxTrace::kOverruleRemoved, tyrxClassNameOf(pOverrule), pClass->name());
    return TyRxStatus::kOk;
}

void TyRxOverrule::setIsOverruling(bool bIsOverruling)
{
    msIsOverruling = bIsOverruling;
    TyRxTrace::record(TyRxTrace::kOverrulingSet, bIsOverruling ? u"true" : u"false");
}

bool TyRxOverrule::isOverruling()
{
    return msIsOverruling;
}

TyArray<TyRxOverrule*> TyRxOverrule::overrulesFor(const TyRxObject* pSubject, const TyRxClass* pOverruleClass)
{
    TyArray<TyRxOverrule*> found;
    if (!msIsOverruling || !pSubject || !pOverruleClass)
        return found;
    for (const TyRxClass* pClass = pSubject->isA(); pClass; pClass = pClass->myParent()) {
        // A copy: isApplicable is the module's code and may attach or detach overrules.
        const TyArray<TyRxOverrule*> attached = pClass->imp()->mOverrules;
        for (TyRxOverrule* pOverrule : attached) {
            // An overrule attached to both a class and its parent is listed once, at the class
            // nearest the object. isApplicable comes last, so it is asked only about overrules of
            // the wanted kind.
            if (pOverrule->isKindOf(pOverruleClass) && !found.contains(pOverrule)
                && pOverrule->isApplicable(pSubject))
                found.append(pOverrule);
        }
    }
    return found;
}

bool TyRxOverrule::hasOverrule(const TyRxObject* pSubject, const TyRxClass* pOverruleClass)
{
    return !overrulesFor(pSubject, pOverruleClass).isEmpty();
}

TyRxOverrule* TyRxOverrule::nextOverrule(const TyRxObject* pSubject, const TyRxClass* pOverruleClass,
                                         const TyRxOverrule* pCurrent)
{
    // The chain is worked out anew at each step, so isApplicable runs again and its answers should
    // stay the same during one walk.
    const TyArray<TyRxOverrule*> chain = overrulesFor(pSubject, pOverruleClass);
    if (!pCurrent)
        return chain.isEmpty() ? nullptr : chain.first();
    int index = chain.find(const_cast<TyRxOverrule*>(pCurrent));
    // With the chain {A, B}, null gives A, A at index 0 gives B, and B gives null because 1 + 1
    // reaches the length 2. An overrule that is no longer in the chain has index -1 and also ends
    // the walk.
    if (index < 0 || index + 1 >= chain.length())
        return nullptr;
    return chain[index + 1];
}

void tyrxResetOverrulingForTests()
{
    msIsOverruling = false;
}
