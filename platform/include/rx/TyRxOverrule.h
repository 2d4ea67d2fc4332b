#pragma once
// The base of every overrule: an object attached to a run-time class that the host's public,
// non-virtual entry points consult, while overruling is on, before the object's own virtual
// operation. Each kind of overrule (query, snap points, geometry, grips, ...) is a subclass
// declaring the operations it takes over; its default operations pass the call on to the next
// overrule of the chain (nextOverrule) and finally to the object itself.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxStatus.h"

class TYHOST_EXPORT TyRxOverrule : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxOverrule);
    // An overrule destroyed while attached leaves every class it is attached to.
    ~TyRxOverrule() override;

    // Whether this overrule takes over for `pOverruledSubject`; asked at every lookup.
    virtual bool isApplicable(const TyRxObject* pOverruledSubject) const = 0;

    // Attaches `pOverrule` to `pClass` and so to the objects of that class and its descendants.
    // It goes before the overrules already attached to that class, or after them with
    // bAddAtLast. Answers kOk, kInvalidInput for a null overrule or a class the class
    // dictionary does not hold, or kDuplicateKey when it is attached to that class already.
    static Tyrn::ErrorStatus addOverrule(TyRxClass* pClass, TyRxOverrule* pOverrule, bool bAddAtLast = false);
    // Answers kOk, kInvalidInput as addOverrule does, or kKeyNotFound when it was not attached
    // to that class.
    static Tyrn::ErrorStatus removeOverrule(TyRxClass* pClass, TyRxOverrule* pOverrule);

    // The process-wide switch; off at start.
    static void setIsOverruling(bool bIsOverruling);
    static bool isOverruling();

    // What the entry points consult: while overruling is on, the overrules whose class is
    // `pOverruleClass` or derives from it, attached to the subject's class and then to each of
    // its parents (each class's own in attachment order), that answer isApplicable(subject)
    // true, each once. Empty while overruling is off.
    static TyArray<TyRxOverrule*> overrulesFor(const TyRxObject* pSubject, const TyRxClass* pOverruleClass);
    // Whether overrulesFor answers anything.
    static bool hasOverrule(const TyRxObject* pSubject, const TyRxClass* pOverruleClass);
    // The overrule that follows `pCurrent` in overrulesFor; the first one when `pCurrent` is
    // null; null at the end or when `pCurrent` is not in the chain.
    static TyRxOverrule* nextOverrule(const TyRxObject* pSubject, const TyRxClass* pOverruleClass,
                                      const TyRxOverrule* pCurrent);
};
