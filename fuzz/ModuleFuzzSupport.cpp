/*
 * Works out which classes the module's registration pass adds, by comparing the class dictionary's
 * names before and after it. The list is built on the first call that needs it, which also starts
 * the host, and later calls return the same list.
 */
#include "ModuleFuzzSupport.h"

#include "TyHvHost.h"
#include "db/TyDbObject.h"
#include "module/TyDezirOzoObjRegistration.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxRegistry.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

namespace {

std::set<std::u16string> classNames()
{
    std::set<std::u16string> names;
    for (TyRxDictionaryIterator it(tyrxClassDictionary()); !it.done(); it.next())
        names.insert(it.key());
    return names;
}

std::vector<const TyRxClass*> startAndListClasses()
{
    TyHvHost::startHost();
    // Taken after the host starts and before the module registers: earlier, the host's own classes
    // would pass for the module's.
    const std::set<std::u16string> hostClasses = classNames();
    registerDezirOzoObjClasses();
    std::vector<const TyRxClass*> classes;
    for (const std::u16string& name : classNames()) {
        if (hostClasses.contains(name))
            continue;
        const TyRxClass* pClass = tyrxFindTyRxClass(name.c_str());
        if (!pClass || !pClass->isDerivedFrom(TyDbObject::desc()))
            continue;
        // Made only to learn whether the class can create an object, then deleted.
        const std::unique_ptr<TyRxObject> pSample(pClass->create());
        if (pSample)
            classes.push_back(pClass);
    }
    return classes;
}

}

void TyHvFuzzHost::startOnce()
{
    TyHvModuleFuzz::filedClasses();
}

const std::vector<const TyRxClass*>& TyHvModuleFuzz::filedClasses()
{
    static const std::vector<const TyRxClass*> msClasses = startAndListClasses();
    return msClasses;
}

const std::string& TyHvFuzzHost::workFolder()
{
    static const std::string msFolder = [] {
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/tyhv-module-fuzz-XXXXXX";
        const char* pFolder = mkdtemp(pattern);
        if (!pFolder)
            __builtin_trap();
        return std::string(pFolder);
    }();
    return msFolder;
}
