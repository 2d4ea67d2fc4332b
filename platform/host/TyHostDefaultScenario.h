#pragma once
// The default scenario: start the host, load TyDezirOzoObj.omod the way the host does, make a
// drawing, save it, open it again and check what reads back, unload the module.
#include <ostream>

bool tyHostRunDefaultScenario(std::ostream& out);
