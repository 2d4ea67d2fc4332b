/*
 * Each setter writes one field of a single value struct and the matching getter reads it back,
 * with no check or conversion, so a derived context finds in that struct whatever was set last.
 */
#pragma once
// Sub-entity traits that a drawing context keeps as plain values: what the next primitives are
// drawn with, set from the entity before it draws and changed by the entity as it draws.
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "gi/TyCmTransparency.h"
#include "gi/TyGiSubEntityTraits.h"

#include <cstdint>

// Assigning a default-constructed value resets the traits in one step; a field added here needs an
// initializer for that to hold.
struct TyDbTraitValues {
    int16_t color = TyDb::kColorWhite;
    TyDbObjectId layerId;
    TyDbObjectId linetypeId;
    double linetypeScale = 1.0;
    TyDb::LineWeight lineWeight = TyDb::kLnWtByLwDefault;
    TyCmTransparency transparency;
    bool selectionGeom = false;
    // Stays -1 until a marker is set; setting -1 explicitly looks the same as never setting one.
    TyGsMarker marker = -1;
};

// Nothing here resets itself between primitives or entities: after setColor(1), color() answers 1
// until the next setColor or a derived class replaces mTraits.
class TyDbStoredSubEntityTraits : public TyGiSubEntityTraits {
public:
    void setColor(int16_t colorIndex) override { mTraits.color = colorIndex; }
    int16_t color() const override { return mTraits.color; }
    void setLayer(const TyDbObjectId& layerId) override { mTraits.layerId = layerId; }
    TyDbObjectId layerId() const override { return mTraits.layerId; }
    void setLineType(const TyDbObjectId& linetypeId) override { mTraits.linetypeId = linetypeId; }
    TyDbObjectId lineTypeId() const override { return mTraits.linetypeId; }
    // Zero and negative scales are stored as given, so code that divides by the scale must check
    // it first.
    void setLineTypeScale(double scale) override { mTraits.linetypeScale = scale; }
    double lineTypeScale() const override { return mTraits.linetypeScale; }
    void setLineWeight(TyDb::LineWeight lineWeight) override { mTraits.lineWeight = lineWeight; }
    TyDb::LineWeight lineWeight() const override { return mTraits.lineWeight; }
    void setTransparency(const TyCmTransparency& transparency) override { mTraits.transparency = transparency; }
    TyCmTransparency transparency() const override { return mTraits.transparency; }
    void setSelectionGeom(bool selectionGeom) override { mTraits.selectionGeom = selectionGeom; }
    bool selectionGeom() const override { return mTraits.selectionGeom; }
    void setSelectionMarker(TyGsMarker marker) override { mTraits.marker = marker; }
    TyGsMarker selectionMarker() const override { return mTraits.marker; }

protected:
    TyDbTraitValues mTraits;
};
