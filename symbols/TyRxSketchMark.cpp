// Reading the sketch mark of an entity.
#include "TyRxSketchMark.h"

#include "db/TyDb.h"
#include "db/TyDbEntity.h"
#include "db/TyResbuf.h"

// Turns the entity's extended data into a mark of plain values, so that the chain it came in can
// be released before returning.
TyHvSketchMark tyhvReadSketchMark(const TyDbEntity& entity)
{
    TyHvSketchMark mark;
    resbuf* pData = entity.xData(kTyHvSketchApplication);
    if (!pData)
        return mark;
    mark.present = true;
    // The chain's head is the application name.
    const resbuf* pFirst = pData->rbnext;
    if (pFirst && pFirst->restype == TyDb::kDxfXdInteger16) {
        mark.isInt16 = true;
        mark.value = pFirst->resval.rint;
    }
    tyutRelRb(pData);
    return mark;
}
