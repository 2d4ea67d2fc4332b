#pragma once
// What the fuzz targets of the module's filing share: the host started as tyhost starts it with
// the module's classes registered by the module's own registration pass, once per process; the
// module's filed classes in a stable order; and a folder of the process's own for files.
#include "rx/TyRxClass.h"

#include <string>
#include <vector>

namespace TyHvModuleFuzz {

// Starts the host and registers the module's classes on the first call.
void startOnce();
// The classes the registration pass added that make filed objects, in name order.
const std::vector<const TyRxClass*>& filedClasses();
// A temporary folder of this process, made on the first call.
const std::string& workFolder();

}
