#include "db/TyDbObjectReactor.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbObjectReactor, TyRxObject);

TyDbObjectReactor::~TyDbObjectReactor() = default;

void TyDbObjectReactor::openedForModify(const TyDbObject*) {}
void TyDbObjectReactor::modified(const TyDbObject*) {}
void TyDbObjectReactor::erased(const TyDbObject*, bool) {}
void TyDbObjectReactor::copied(const TyDbObject*, const TyDbObject*) {}
void TyDbObjectReactor::goodbye(const TyDbObject*) {}

void TyDbObjectReactor::objectClosed(TyDbObjectId) {}
