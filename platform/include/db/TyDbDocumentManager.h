#pragma once
// The host's documents: each holds one drawing database, one of them is current, and each can be
// locked for the length of work on its drawing. The host program (or a test) makes a document for
// a database it opens and drops it before it deletes the database. Locks nest: every lock is
// ended by one unlock, and the innermost lock's mode is the document's mode.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

#include <memory>
#include <vector>

class TyDbDatabase;

namespace TyAp {
// Lock modes, combinable as bits.
enum DocLockMode : int {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x08,
    kRead = 0x10,
    kXWrite = 0x20,
};
}

class TYHOST_EXPORT TyApDocument {
public:
    explicit TyApDocument(TyDbDatabase* pDatabase) : mpDatabase(pDatabase) {}

    TyDbDatabase* database() const { return mpDatabase; }
    // The mode of the innermost lock; kNotLocked while the document is not locked.
    int myLockMode() const { return mLocks.empty() ? int(TyAp::kNotLocked) : mLocks.back(); }
    // Whether a lock now held lets its holder write (kWrite, kAutoWrite, kProtectedAutoWrite or
    // kXWrite among its bits).
    bool isWriteLocked() const;
    int lockCount() const { return int(mLocks.size()); }

private:
    friend class TyApDocManager;
    TyDbDatabase* mpDatabase;
    std::vector<int> mLocks;
};

class TYHOST_EXPORT TyApDocManager {
public:
    // The current document; null when the host has none.
    TyApDocument* curDocument() const { return mpCurrent; }
    // The document that holds the database; null for none.
    TyApDocument* document(const TyDbDatabase* pDatabase) const;

    // Locks the document in the mode (nested in the locks it holds already); the command names
    // and the prompt are the host's business and change nothing here. eNullObjectPointer for no
    // document, eInvalidInput for kNone or kNotLocked, eNotInDatabase for a document this
    // manager does not hold.
    Tyrn::ErrorStatus lockDocument(TyApDocument* pDocument, int mode = TyAp::kWrite,
                                   const char16_t* pGlobalCommandName = nullptr,
                                   const char16_t* pLocalCommandName = nullptr, bool prompt = true);
    // Ends the innermost lock: eNotApplicable for a document that holds none.
    Tyrn::ErrorStatus unlockDocument(TyApDocument* pDocument);

    // The host program's side: a new document for the database (the one it has, when there is
    // one), made current when there was no current document.
    TyApDocument* addDocument(TyDbDatabase* pDatabase);
    // Drops the database's document (a current one leaves no current document).
    void removeDocument(const TyDbDatabase* pDatabase);
    // eNotInDatabase for a document this manager does not hold; null for no current document.
    Tyrn::ErrorStatus setCurDocument(TyApDocument* pDocument);

    // Test reset: no documents.
    void reset();

private:
    std::vector<std::unique_ptr<TyApDocument>> mDocuments;
    TyApDocument* mpCurrent = nullptr;
};

// The process's one document manager.
TYHOST_EXPORT TyApDocManager* tyapDocManager();
