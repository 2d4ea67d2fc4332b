#pragma once
// One point of a section line as the host's section draw context takes it: its position, the
// bulge of the segment to the next point, the label shown at the point, the offset from the
// point to its label and a flags byte (bit 0: the user moved the label). A plain value that
// files itself inside the record of the entity that holds it.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;

class TYHOST_EXPORT TyDbSectionLineVertexData {
public:
    // Bit 0 of the flags byte.
    static constexpr uint8_t kLabelMovedByUser = 0x01;

    TyGePoint3d mPosition;
    double mBulge = 0.0;
    TyString mLabelName;
    TyGeVector3d mLabelOffset;
    uint8_t mFlags = 0;

    // Binary: position, bulge, label, offset, flags byte. Text: 10 position, 42 bulge, 1 label,
    // 11 offset, 70 flags. A reader reads every field into locals and stores them only when all
    // were read; it answers the filer's status, and in text eBadDxfSequence (the item pushed
    // back) for an item of another group than expected.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);

    bool operator==(const TyDbSectionLineVertexData& other) const;
};
