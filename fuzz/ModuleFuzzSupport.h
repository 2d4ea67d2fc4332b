#pragma once
// What the fuzz targets of the module's filing share: the fuzz host (FuzzHost.h) started as
// tyhost starts it with the module's classes registered by the module's own registration pass,
// once per process, and the module's filed classes in a stable order.
#include "FuzzHost.h"
#include "rx/TyRxClass.h"

#include <string>
#include <vector>

namespace TyHvModuleFuzz {

// The classes the registration pass added that make filed objects, in name order (the host
// started on the first call).
const std::vector<const TyRxClass*>& filedClasses();

}
