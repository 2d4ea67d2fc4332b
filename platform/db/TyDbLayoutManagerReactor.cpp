/*
 * Gives layout manager reactors empty default callbacks, so a derived class overrides just the
 * notices it needs.
 */
#include "db/TyDbLayoutManagerReactor.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbLayoutManagerReactor, TyRxObject);

TyDbLayoutManagerReactor::TyDbLayoutManagerReactor() = default;

TyDbLayoutManagerReactor::~TyDbLayoutManagerReactor() = default;

// The defaults ignore their arguments. The notices before and after a change are separate
// callbacks, and layoutSwitched reports a new active layout.
void TyDbLayoutManagerReactor::layoutCreated(const char16_t*, const TyDbObjectId&) {}
void TyDbLayoutManagerReactor::layoutToBeRemoved(const char16_t*, const TyDbObjectId&) {}
void TyDbLayoutManagerReactor::layoutRemoved(const char16_t*, const TyDbObjectId&) {}
void TyDbLayoutManagerReactor::layoutToBeRenamed(const char16_t*, const char16_t*, const TyDbObjectId&) {}
void TyDbLayoutManagerReactor::layoutRenamed(const char16_t*, const char16_t*, const TyDbObjectId&) {}
void TyDbLayoutManagerReactor::layoutSwitched(const char16_t*, const TyDbObjectId&) {}
