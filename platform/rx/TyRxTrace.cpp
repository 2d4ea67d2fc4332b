/*
 * Keeps a log of runtime changes and describes the runtime's present state as text. Between start
 * and stop, record appends entries to one shared list; outside that span it drops them. The
 * snapshot is independent of the recording: it reads the dictionaries, classes and reactors afresh
 * and returns sorted lines.
 */
#include "rx/TyRxTrace.h"

#include "TyRxClassImp.h"
#include "TyRxRuntime.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxEventReactor.h"
#include "rx/TyRxOverrule.h"

#include <algorithm>
#include <utility>

namespace {
bool msIsRecording = false;

std::vector<TyRxTrace::Entry>& recording()
{
    static std::vector<TyRxTrace::Entry> msEntries;
    return msEntries;
}

void listClassesAndWhatTheyHold(std::vector<TyString>& lines)
{
    TyRxRuntime& runtime = tyrxRuntime();
    // Lists every key of the dictionary, so value types registered there appear as "class" lines
    // too.
    for (const auto& entry : runtime.mpClassDictionary->entries())
        lines.push_back(u"class " + entry.first);
    for (TyRxClass* pClass : tyrxAllClasses()) {
        for (const TyRxClass::Imp::Extension& extension : pClass->imp()->mExtensions)
            lines.push_back(TyString(u"extension ") + extension.mpProtocolClass->name() + u" on " + pClass->name());
        // An overrule attached to two classes gives two lines, one for each.
        for (TyRxOverrule* pOverrule : pClass->imp()->mOverrules)
            lines.push_back(u"overrule " + tyrxClassNameOf(pOverrule) + u" on " + pClass->name());
    }
}

void listServicesAndReactors(std::vector<TyString>& lines)
{
    TyRxRuntime& runtime = tyrxRuntime();
    for (const auto& entry : runtime.mpServiceDictionary->entries())
        lines.push_back(u"service " + entry.first);
    for (TyRxEventReactor* pReactor : runtime.mpEvent->reactors())
        lines.push_back(u"reactor " + tyrxClassNameOf(pReactor) + u" on " + kTyRxEventService);
}
}

void TyRxTrace::start()
{
    recording().clear();
    msIsRecording = true;
}

std::vector<TyRxTrace::Entry> TyRxTrace::stop()
{
    msIsRecording = false;
    // Hands the entries to the caller and leaves the shared list empty, so a second stop returns
    // nothing.
    return std::exchange(recording(), {});
}

bool TyRxTrace::isRecording()
{
    return msIsRecording;
}

void TyRxTrace::record(Kind kind, const TyString& subject, const TyString& target)
{
    if (msIsRecording)
        recording().push_back({kind, subject, target});
}

std::vector<TyString> TyRxTrace::snapshot()
{
    std::vector<TyString> lines;
    listClassesAndWhatTheyHold(lines);
    listServicesAndReactors(lines);
    lines.push_back(TyRxOverrule::isOverruling() ? u"overruling on" : u"overruling off");
    // Sorting makes snapshots comparable line by line, whatever order the dictionaries and lists
    // were walked in.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void tyrxResetTraceForTests()
{
    // Unlike stop, this discards what was recorded.
    msIsRecording = false;
    recording().clear();
}
