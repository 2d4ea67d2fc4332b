#pragma once
// The default scenario's picking of a view curve: a curve of the plate's projected view, picked as
// the user picks it, and the view the module finds for it through the user-interface stand-in.
#include "TyHostStep.h"

class TyDbDatabase;

// Picks the first curve of the projected view on "Layout1" of the drawing and names the view the
// module finds for it; fails when the module finds another view or none.
TyHostStep tyHostPickProjectedViewCurve(TyDbDatabase* pDatabase);
