#pragma once
// The host's composition manager: before a drawing is written to a file, in either form and at any
// format version, it lets its composition reactors see every object about to be written, so that
// a module can put into the object what the file must carry (its round-trip sections). Reactors
// are held, not owned, each once, and heard in the order they were added.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxObject.h"

#include <vector>

class TyDbDatabase;
class TyDbObject;

// What the host tells reactors of the save being composed.
class TYHOST_EXPORT TyDbCompositionData {
public:
    TyDbCompositionData(TyDbDatabase* pDatabase, TyDb::TyDbDwgVersion version, bool textForm)
        : mpDatabase(pDatabase), mVersion(version), mTextForm(textForm)
    {
    }
    TyDbDatabase* database() const { return mpDatabase; }
    // The format version the file is written at.
    TyDb::TyDbDwgVersion dwgVersion() const { return mVersion; }
    // Whether the file is the group-code text form (else the binary form).
    bool isTextForm() const { return mTextForm; }

private:
    TyDbDatabase* mpDatabase;
    TyDb::TyDbDwgVersion mVersion;
    bool mTextForm;
};

class TYHOST_EXPORT TyDbCompositionReactor : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbCompositionReactor);
    TyDbCompositionReactor();
    ~TyDbCompositionReactor() override;

    // A save of the database starts composing, before the first object.
    virtual Tyrn::ErrorStatus onBeginCompose(TyDbCompositionData* pData);
    // The object (open for read) is about to be written. A status other than eOk stops the save
    // with that status; what reactors put into objects before stays.
    virtual Tyrn::ErrorStatus onComposeObject(TyDbCompositionData* pData, TyDbObject* pObject);
    // Every object was composed; heard only when no reactor stopped the save.
    virtual Tyrn::ErrorStatus onEndCompose(TyDbCompositionData* pData);
};

class TYHOST_EXPORT TyDbCompositionManager {
public:
    // eNullObjectPointer for no reactor, eDuplicateKey for one held already.
    Tyrn::ErrorStatus addReactor(TyDbCompositionReactor* pReactor);
    // eKeyNotFound for one not held.
    Tyrn::ErrorStatus removeReactor(TyDbCompositionReactor* pReactor);
    bool hasReactor(const TyDbCompositionReactor* pReactor) const;

    // Composes the save for every reactor: its begin, every object in the order given, its end.
    // Objects that cannot be opened for read (open for write elsewhere) are passed over. The
    // first status other than eOk stops composing and is the answer.
    Tyrn::ErrorStatus compose(TyDbCompositionData& data, const TyDbObjectIdArray& objects) const;

private:
    std::vector<TyDbCompositionReactor*> mReactors;
};

// The host's composition manager; null while a test has taken it away (a host without one).
TYHOST_EXPORT TyDbCompositionManager* tydbCompositionManager();
// Test-only: a host without a composition manager (false) or with its one manager (true). The
// manager keeps its reactors while it is away.
TYHOST_EXPORT void tydbSetCompositionManagerPresentForTests(bool present);

// Test reset: the host has its manager again, holding no reactors.
TYHOST_EXPORT void tydbResetCompositionManagerForTests();
