#pragma once
// The host a fuzz target of drawings reads on: started once per process with the classes the
// target files registered, and a folder of the process's own for its files. A target links one
// of the two: HostFuzzHost.cpp (the host's own classes) or ModuleFuzzSupport.cpp (the module's
// classes too, registered by the module's own registration pass).
#include <string>

namespace TyHvFuzzHost {

// Starts the host on the first call.
void startOnce();
// A temporary folder of this process, made on the first call.
const std::string& workFolder();

}
