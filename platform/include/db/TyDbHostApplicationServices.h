#pragma once
// The host's application services: the working database, the internal application interface
// the host program offers (none by default), the resource-language folder, and the start of the
// database library.
#include "TyHostExport.h"
#include "pal/TyString.h"

class TyDbDatabase;
class TyDbGlobals;

// What the host program offers of itself to modules; only its presence is used so far.
class TYHOST_EXPORT TyDbInternalApplicationInterface {
public:
    virtual ~TyDbInternalApplicationInterface();
};

class TYHOST_EXPORT TyDbHostApplicationServices {
public:
    // The host's working database; null when there is none.
    TyDbDatabase* workingDatabase() const { return mpWorkingDatabase; }
    void setWorkingDatabase(TyDbDatabase* pDatabase) { mpWorkingDatabase = pDatabase; }

    // Null when the host offers none (the stand-in's default); the host program sets one.
    TyDbInternalApplicationInterface* internalApplicationInterface() const { return mpInternalApplication; }
    void setInternalApplicationInterface(TyDbInternalApplicationInterface* pInterface) { mpInternalApplication = pInterface; }

    // The globals of the current session of work; null (the stand-in's default) means the host's
    // default globals (getDefaultGlobals) are in use.
    TyDbGlobals* workingGlobals() const { return mpWorkingGlobals; }
    void setWorkingGlobals(TyDbGlobals* pGlobals) { mpWorkingGlobals = pGlobals; }

    // The resource-language folder name with its trailing backslash, "en-US\\" by default.
    const TyString& resourceFolder() const { return mResourceFolder; }
    void setResourceFolder(const TyString& folder) { mResourceFolder = folder; }

    // Back to the defaults: no working database, no internal interface, no working globals (and
    // the default globals' output on), "en-US\\".
    void reset();

private:
    TyDbDatabase* mpWorkingDatabase = nullptr;
    TyDbInternalApplicationInterface* mpInternalApplication = nullptr;
    TyDbGlobals* mpWorkingGlobals = nullptr;
    TyString mResourceFolder = u"en-US\\";
};

// The process's one application-services object.
TYHOST_EXPORT TyDbHostApplicationServices* tydbHostApplicationServices();
// Answers the resource-language folder into `folder` (left as it is when the host has none).
TYHOST_EXPORT void tydbGetResourceFolder(TyString& folder);

// Starts the run-time class system and registers the database library's classes; later calls
// register again only what a test reset took away.
TYHOST_EXPORT void tydbInitHost();
// Test-only: the application services back to their defaults (working database null), the
// layout manager without reactors, no exclusive viewports, the composition manager present
// without reactors, and no documents.
TYHOST_EXPORT void tydbResetHostForTests();
