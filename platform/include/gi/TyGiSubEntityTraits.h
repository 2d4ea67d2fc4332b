#pragma once
// The properties the next primitives of a drawing are drawn with. A drawing context sets them
// from the entity before the entity draws; the entity may change them for what it draws next and
// restores what it changed. The context decides what each means on its output.
#include "gi/TyCmTransparency.h"
#include "gi/TyGiHighlight.h"

#include <cstdint>

// Declared only: the drawing contexts sit below the database, whose entities draw into them.
class TyDbObjectId;
namespace TyDb {
enum LineWeight : int;
}

class TyGiSubEntityTraits {
public:
    virtual ~TyGiSubEntityTraits() = default;

    // A colour index: 1 to 255 (7 black on a white sheet); 0 and 256 are resolved by the context.
    virtual void setColor(int16_t colorIndex) = 0;
    virtual int16_t color() const = 0;
    virtual void setLayer(const TyDbObjectId& layerId) = 0;
    virtual TyDbObjectId layerId() const = 0;
    virtual void setLineType(const TyDbObjectId& linetypeId) = 0;
    virtual TyDbObjectId lineTypeId() const = 0;
    virtual void setLineTypeScale(double scale) = 0;
    virtual double lineTypeScale() const = 0;
    virtual void setLineWeight(TyDb::LineWeight lineWeight) = 0;
    virtual TyDb::LineWeight lineWeight() const = 0;
    virtual void setTransparency(const TyCmTransparency& transparency) = 0;
    virtual TyCmTransparency transparency() const = 0;
    // While set, what is drawn is there to be picked only: it names the entity for selection and
    // is not seen.
    virtual void setSelectionGeom(bool selectionGeom) = 0;
    virtual bool selectionGeom() const = 0;
    // The graphics marker the next primitives carry (a sub-entity's name in the display); -1 for
    // none.
    virtual void setSelectionMarker(TyGsMarker marker) = 0;
    virtual TyGsMarker selectionMarker() const = 0;
};
