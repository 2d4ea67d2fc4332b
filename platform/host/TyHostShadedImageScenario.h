#pragma once
// The default scenario's shaded image: the plate's base view shaded and regenerated from a result
// whose header names the image file the engine left in the temporary folder (the fixture's image
// of the plate's front face), so that the sheet plotted afterwards shows it.
#include "TyHostStep.h"

class TyDbDatabase;

TyHostStep tyHostShadeBaseViewFromEngineImage(TyDbDatabase& database);
