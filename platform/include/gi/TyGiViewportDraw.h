#pragma once
// The context of a drawing made for one viewport: an entity whose world drawing left the rest to
// each viewport draws here what that viewport shows of it.
#include "gi/TyGiWorldDraw.h"

// Declared only: the drawing contexts sit below the database, whose entities draw into them.
class TyDbObjectId;

class TyGiViewportDraw : public TyGiCommonDraw {
public:
    // The viewport entity being drawn; null for a viewport that is not an entity of a drawing.
    virtual TyDbObjectId viewportId() const = 0;
};
