#pragma once
// The default scenario's model-space view: a drawing of its own whose model space holds two
// references to a block with a solid, a view of the two on its sheet made through the
// user-interface stand-in, saved and opened again (also from a copy in an older format), one
// reference moved until the view is out of date and the dump lists the moved occurrence, and the
// view regenerated from the engine's result until it is up to date again.
#include "TyHostStep.h"

TyHostStep tyHostRunModelSpaceView();
