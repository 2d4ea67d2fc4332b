/*
 * Keeps the list of open documents, the current one among them, and the locks taken on each. The
 * manager owns the documents, and addDocument() makes at most one per database. The current
 * document is a plain pointer into that list, so it must be cleared before its document is
 * destroyed.
 */
#include "db/TyDbDocumentManager.h"

#include <algorithm>

bool TyApDocument::isWriteLocked() const
{
    // The whole stack is searched, so a write lock still counts after a lock of another mode is
    // pushed on top.
    constexpr int kWriting = TyAp::kWrite | TyAp::kAutoWrite | TyAp::kProtectedAutoWrite | TyAp::kXWrite;
    return std::any_of(mLocks.begin(), mLocks.end(), [](int mode) { return (mode & kWriting) != 0; });
}

TyApDocument* TyApDocManager::document(const TyDbDatabase* pDatabase) const
{
    for (const std::unique_ptr<TyApDocument>& pDocument : mDocuments)
        if (pDocument->database() == pDatabase)
            return pDocument.get();
    return nullptr;
}

namespace {

// Compares addresses only and never looks inside pDocument.
bool holds(const std::vector<std::unique_ptr<TyApDocument>>& documents, const TyApDocument* pDocument)
{
    return std::any_of(documents.begin(), documents.end(),
                       [pDocument](const std::unique_ptr<TyApDocument>& p) { return p.get() == pDocument; });
}

}

Tyrn::ErrorStatus TyApDocManager::lockDocument(TyApDocument* pDocument, int mode, const char16_t*, const char16_t*,
                                               bool)
{
    if (!pDocument)
        return Tyrn::eNullObjectPointer;
    if (mode == TyAp::kNone || mode == TyAp::kNotLocked)
        return Tyrn::eInvalidInput;
    if (!holds(mDocuments, pDocument))
        return Tyrn::eNotInDatabase;
    pDocument->mLocks.push_back(mode);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyApDocManager::unlockDocument(TyApDocument* pDocument)
{
    if (!pDocument)
        return Tyrn::eNullObjectPointer;
    if (pDocument->mLocks.empty())
        return Tyrn::eNotApplicable;
    // Drops the newest lock, whatever its mode; earlier ones stay.
    pDocument->mLocks.pop_back();
    return Tyrn::eOk;
}

TyApDocument* TyApDocManager::addDocument(TyDbDatabase* pDatabase)
{
    if (TyApDocument* pHeld = document(pDatabase))
        return pHeld;
    mDocuments.push_back(std::make_unique<TyApDocument>(pDatabase));
    // The first document becomes current, but a later one does not displace it.
    if (!mpCurrent)
        mpCurrent = mDocuments.back().get();
    return mDocuments.back().get();
}

void TyApDocManager::removeDocument(const TyDbDatabase* pDatabase)
{
    const auto found = std::find_if(mDocuments.begin(), mDocuments.end(),
                                    [pDatabase](const std::unique_ptr<TyApDocument>& p) { return p->database() == pDatabase; });
    if (found == mDocuments.end())
        return;
    if (mpCurrent == found->get())
        mpCurrent = nullptr;
    mDocuments.erase(found);
}

Tyrn::ErrorStatus TyApDocManager::setCurDocument(TyApDocument* pDocument)
{
    // Null is accepted and leaves no document current.
    if (pDocument && !holds(mDocuments, pDocument))
        return Tyrn::eNotInDatabase;
    mpCurrent = pDocument;
    return Tyrn::eOk;
}

void TyApDocManager::reset()
{
    mpCurrent = nullptr;
    mDocuments.clear();
}

TyApDocManager* tyapDocManager()
{
    static TyApDocManager manager;
    return &manager;
}
