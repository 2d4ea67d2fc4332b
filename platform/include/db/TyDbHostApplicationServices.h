#pragma once
// The host's application services: the working database and the current document's database,
// the internal application interface the host program offers (none by default), the reader of
// system variables, the product code, the resource-language folder, and the start of the
// database library.
#include "TyHostExport.h"
#include "pal/TyString.h"

#include <cstdint>
#include <map>

class TyApDocManager;
class TyDbDatabase;
class TyDbGlobals;
struct resbuf;

// Reads the host's system variables by name.
class TYHOST_EXPORT TyDbSystemVariableReader {
public:
    virtual ~TyDbSystemVariableReader();
    // Puts the variable's value into the node (its group code and value) and answers kTyRtNorm
    // (db/TyResbuf.h); kTyRtError (db/TyDbEntityNames.h) for a name the host does not know, the
    // node then left as it was.
    virtual int getVar(const char16_t* name, resbuf* pValue) const = 0;
};

// The stand-in's system variables: 16-bit integers by name (names compare without regard to
// ASCII case). It knows "VPMAXIMIZEDSTATE" (1 while a viewport is maximized), 0 at the start.
class TYHOST_EXPORT TyDbStandInSystemVariables : public TyDbSystemVariableReader {
public:
    TyDbStandInSystemVariables();
    int getVar(const char16_t* name, resbuf* pValue) const override;
    // Sets a variable, adding it when the host did not know it.
    void setInteger(const char16_t* name, int16_t value);

private:
    std::map<TyString, int16_t> mIntegers;
};

// What the host program offers of itself to modules: its document manager, and the two calls
// that bring the display up to date after a change the user should see at once (the stand-in
// has no display: they do nothing unless a host program or a test overrides them).
class TYHOST_EXPORT TyDbInternalApplicationInterface {
public:
    virtual ~TyDbInternalApplicationInterface();
    // The process's one document manager (tyapDocManager).
    virtual TyApDocManager* documentManager();
    // Draws again what changed, then the whole display.
    virtual void updateChangedGraphics();
    virtual void updateDisplay();
};

class TYHOST_EXPORT TyDbHostApplicationServices {
public:
    // The host's working database; null when there is none.
    TyDbDatabase* workingDatabase() const { return mpWorkingDatabase; }
    void setWorkingDatabase(TyDbDatabase* pDatabase) { mpWorkingDatabase = pDatabase; }

    // Null when the host offers none (the stand-in's default); the host program sets one.
    TyDbInternalApplicationInterface* internalApplicationInterface() const { return mpInternalApplication; }
    void setInternalApplicationInterface(TyDbInternalApplicationInterface* pInterface) { mpInternalApplication = pInterface; }

    // The database of the document the user works in, which need not be the working database
    // (a command may make another database the working one for a while); null when there is
    // none. The host program sets both when it opens a drawing.
    TyDbDatabase* currentDocumentDatabase() const { return mpCurrentDocumentDatabase; }
    void setCurrentDocumentDatabase(TyDbDatabase* pDatabase) { mpCurrentDocumentDatabase = pDatabase; }

    // The reader of system variables; the stand-in's own (standInSystemVariables) unless the
    // host program or a test names another, or none (null).
    const TyDbSystemVariableReader* systemVariableReader() const { return mpSystemVariableReader; }
    void setSystemVariableReader(const TyDbSystemVariableReader* pReader) { mpSystemVariableReader = pReader; }
    TyDbStandInSystemVariables& standInSystemVariables() { return mStandInVariables; }

    // The code of the product the host runs as; 0 for the plain host.
    int32_t productCode() const { return mProductCode; }
    void setProductCode(int32_t code) { mProductCode = code; }

    // The globals of the current session of work; null (the stand-in's default) means the host's
    // default globals (getDefaultGlobals) are in use.
    TyDbGlobals* workingGlobals() const { return mpWorkingGlobals; }
    void setWorkingGlobals(TyDbGlobals* pGlobals) { mpWorkingGlobals = pGlobals; }

    // The resource-language folder name with its trailing backslash, "en-US\\" by default.
    const TyString& resourceFolder() const { return mResourceFolder; }
    void setResourceFolder(const TyString& folder) { mResourceFolder = folder; }

    // Back to the defaults: no working database and no current document's database, no internal
    // interface, the stand-in's system variables as they start, product code 0, no working
    // globals (and the default globals as they start), "en-US\\".
    void reset();

private:
    TyDbDatabase* mpWorkingDatabase = nullptr;
    TyDbDatabase* mpCurrentDocumentDatabase = nullptr;
    TyDbStandInSystemVariables mStandInVariables;
    const TyDbSystemVariableReader* mpSystemVariableReader = &mStandInVariables;
    int32_t mProductCode = 0;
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
