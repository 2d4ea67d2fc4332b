#pragma once
// The host of the benchmarks of the module's views: started once per process as the tests start
// it, with the module's classes registered by its own registration pass, and an events interface
// installed that names the layer of each edge style and otherwise answers as the recording one of
// the tests does.
namespace bench {

void startModuleHost();

}
