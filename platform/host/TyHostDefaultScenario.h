#pragma once
// The default scenario: start the host, load TyDezirOzoObj.omod the way the host does and the
// user-interface stand-in after it, make a drawing whose sheet holds a drawing view of each
// shipped projection result, save it, open it again and check what reads back, plot the sheet as
// an SVG picture, unload both modules. It prints where the picture went.
#include "TyHostScenario.h"

#include <ostream>

bool tyHostRunDefaultScenario(std::ostream& out, const TyHostOptions& options);
