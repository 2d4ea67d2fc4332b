#pragma once
// A scoped switch of the association framework's dependency notifications: while a disabler
// made with true lives, dependencies are not told that the objects they depend on changed;
// one made with false turns them on for its lifetime. Each puts back the state it found, so
// nested scopes unwind in order.
#include "TyHostExport.h"

class TYHOST_EXPORT TyDbAssocDependencyNotificationDisabler {
public:
    explicit TyDbAssocDependencyNotificationDisabler(bool disableIt = true);
    ~TyDbAssocDependencyNotificationDisabler();
    // A copy would put the state back a second time, while the scope that set it still lives.
    TyDbAssocDependencyNotificationDisabler(const TyDbAssocDependencyNotificationDisabler&) = delete;
    TyDbAssocDependencyNotificationDisabler& operator=(const TyDbAssocDependencyNotificationDisabler&) = delete;

    // Whether dependency notifications are off now.
    static bool isDisabled();

private:
    friend void tydbResetAssocForTests();

    bool mWasDisabled;
    static bool msDisabled;
};
