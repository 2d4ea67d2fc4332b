#pragma once
// A record of what modules add to and remove from the host's run-time registries, and a
// snapshot of those registries: lets the host program and tests check that a module's unload
// removed exactly what its load added, in order.
#include "TyHostExport.h"
#include "pal/TyString.h"

#include <vector>

class TYHOST_EXPORT TyRxTrace {
public:
    enum Kind {
        kClassCreated,        // subject: class name
        kClassDeleted,        // subject: class name
        kHierarchyBuilt,
        kExtensionAdded,      // subject: protocol class name, target: class name
        kExtensionRemoved,    // subject: protocol class name, target: class name
        kOverruleAdded,       // subject: overrule's class name, target: class name
        kOverruleRemoved,     // subject: overrule's class name, target: class name
        kOverrulingSet,       // subject: u"true" or u"false"
        kServiceRegistered,   // subject: service name
        kServiceRemoved,      // subject: service name
        kModuleLoaded,        // subject: module file name; once its entry point accepted the load
        kModuleUnloaded,      // subject: module file name; once its entry point accepted the unload
        kReactorAdded,        // subject: reactor's class name, target: what it was added to
        kReactorRemoved,      // subject: reactor's class name, target: what it was removed from
    };
    struct Entry {
        Kind kind;
        TyString subject;
        TyString target;
        bool operator==(const Entry& other) const = default;
    };

    // Starts a new recording, dropping any earlier one.
    static void start();
    // Ends the recording and answers it in the order things happened.
    static std::vector<Entry> stop();
    static bool isRecording();
    // Called by the registries themselves; does nothing while no recording runs.
    static void record(Kind kind, const TyString& subject, const TyString& target = TyString());

    // Every class, protocol extension, overrule, service and application-event reactor the
    // registries hold now, one sorted line each ("class X", "service S", "extension P on C",
    // "overrule O on C", "reactor R on TyRxEvent", "overruling on|off").
    static std::vector<TyString> snapshot();
};
