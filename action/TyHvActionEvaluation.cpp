/*
 * Gives the steps of an evaluation their common answers on drag state, drag transform, entity
 * copies and view symbols. Borders and copies outside a database are the special case that
 * dragging works on, and a null database pointer is what tells them apart.
 */
#include "TyHvActionEvaluation.h"

#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObject.h"
#include "rx/TyRxClass.h"

#include <memory>

namespace {

constexpr const char16_t* kViewSymbolClassName = u"TyDbViewSymbol";

}

bool tyhvIsDraggingState(TyDbAssocDraggingState state)
{
    return state == kFirstSampleAssocDraggingState || state == kIntermediateSampleAssocDraggingState;
}

TyGeMatrix3d tyhvBorderDragTransform(const TyDbViewBorder& border)
{
    // A border that lives in a database has no drag transform to report, so callers can apply the
    // result without asking which kind they hold.
    if (border.database())
        return TyGeMatrix3d::kIdentity;
    return TyDbImpViewBorder::of(&border)->accumulatedTransform();
}

TyDbEntity* tyhvCopyOutsideDatabase(const TyDbEntity& entity)
{
    // The new object has its owner from the start, so each early return below frees it.
    std::unique_ptr<TyRxObject> pMade(entity.isA()->create());
    TyDbEntity* pCopy = TyDbEntity::cast(pMade.get());
    if (!pCopy)
        return nullptr;
    TyDbMemoryDwgFiler filer(entity.database(), TyDb::kCopyFiler);
    if (entity.dwgOutFields(&filer) != Tyrn::eOk)
        return nullptr;
    // Writing leaves the filer at its end; reading must start again from the first item.
    filer.rewind();
    if (pCopy->dwgInFields(&filer) != Tyrn::eOk)
        return nullptr;
    // pCopy and pMade point to the same object, so ownership passes to the caller only here, once
    // all data was read.
    pMade.release();
    return pCopy;
}

bool tyhvIsViewSymbolClass(const TyRxClass* pClass)
{
    // Looked up by name: before registration and after removal no class is a symbol's.
    const TyRxClass* pSymbolClass = tyrxFindTyRxClass(kViewSymbolClassName);
    return pClass && pSymbolClass && pClass->isDerivedFrom(pSymbolClass);
}

bool tyhvIsViewSymbol(const TyDbObject* pObject)
{
    return pObject && tyhvIsViewSymbolClass(pObject->isA());
}
