#pragma once
// A vertex the host keeps with a detail boundary: a position and a 32-bit word of flags the
// host gives its meaning. A plain value that files itself inside the record of the entity that
// holds it.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;

class TYHOST_EXPORT TyDbSymbolVertexData {
public:
    TyGePoint3d mPosition;
    uint32_t mFlags = 0;

    // Binary: position, flags. Text: 10 position, 90 flags. Readers as those of
    // TyDbSectionLineVertexData.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);

    bool operator==(const TyDbSymbolVertexData& other) const;
};
