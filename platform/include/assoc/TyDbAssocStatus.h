#pragma once
// The evaluation states of association actions and dependencies.

enum TyDbAssocStatus {
    kIsUpToDateAssocStatus = 0,
    kChangedDirectlyAssocStatus = 1,
    kChangedTransitivelyAssocStatus = 2,
    kChangedNoDifferenceAssocStatus = 3,
    kFailedToEvaluateAssocStatus = 4,
    kErasedAssocStatus = 5,
    kSuppressedAssocStatus = 6,
    kUnresolvedAssocStatus = 7,
};

// Whether the state asks for an evaluation.
inline bool tyassocIsToBeEvaluatedStatus(TyDbAssocStatus status)
{
    return status == kChangedDirectlyAssocStatus || status == kChangedTransitivelyAssocStatus
        || status == kChangedNoDifferenceAssocStatus;
}
