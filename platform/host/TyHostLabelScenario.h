#pragma once
// The default scenario's labels: the section and detail views of the plate show their labels,
// made by the module from the views' styles, their fields evaluated by the host's
// field-evaluation module.
#include "TyHostStep.h"

#include <ostream>

class TyDbDatabase;

// Loads the field-evaluation module, shows the section view's and the detail view's labels as a
// user does through the views' properties, and prints one line per label with its text. The
// module stays loaded, as a host keeps its field evaluation.
TyHostStep tyHostShowPlateLabels(std::ostream& out, TyDbDatabase& database);
