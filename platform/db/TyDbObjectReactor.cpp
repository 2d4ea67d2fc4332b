/*
 * Base for object reactors: notifications do nothing unless overridden, and destruction takes the
 * reactor off the objects it is attached to.
 */
#include "db/TyDbObjectReactor.h"

#include "db/TyDbObject.h"
#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbObjectReactor, TyRxObject);

TyDbObjectReactor::~TyDbObjectReactor()
{
    // Walks a copy, so the loop holds even if removeReactor changes mObjects.
    const std::vector<const TyDbObject*> objects = mObjects;
    for (const TyDbObject* pObject : objects)
        pObject->removeReactor(this);
}

void TyDbObjectReactor::openedForModify(const TyDbObject*) {}
void TyDbObjectReactor::modified(const TyDbObject*) {}
void TyDbObjectReactor::erased(const TyDbObject*, bool) {}
void TyDbObjectReactor::copied(const TyDbObject*, const TyDbObject*) {}
void TyDbObjectReactor::goodbye(const TyDbObject*) {}

void TyDbObjectReactor::objectClosed(TyDbObjectId) {}
