#pragma once
// A compound document open through the Windows stand-in: the tree of its elements and the
// file it was read from or is written to. A writable document is written whole on every
// commit and, direct-mode style, once more when the last interface on it goes away while it
// holds changes not yet written.
#include "TyWinStorageElement.h"

#include <memory>
#include <string>

class TyWinStorageDocument {
public:
    using Pointer = std::shared_ptr<TyWinStorageDocument>;

    // Reads the tree of an existing file; the document cannot be changed.
    static HRESULT open(const TyString& path, Pointer& document);
    // Creates the file at once, with an empty root; `replace` allows an existing file to go.
    static HRESULT create(const TyString& path, bool replace, Pointer& document);

    TyWinStorageDocument(std::string posixPath, TyString fullPath, TyWinStorageElement::Pointer root, bool isWritable);
    ~TyWinStorageDocument();
    TyWinStorageDocument(const TyWinStorageDocument&) = delete;
    TyWinStorageDocument& operator=(const TyWinStorageDocument&) = delete;

    const TyWinStorageElement::Pointer& root() const { return mpRoot; }
    const TyString& fullPath() const { return mFullPath; }
    bool isWritable() const { return mIsWritable; }

    void markChanged() { mHasUnwrittenChanges = true; }
    HRESULT commit();

private:
    std::string mPosixPath;
    TyString mFullPath;
    TyWinStorageElement::Pointer mpRoot;
    bool mIsWritable;
    bool mHasUnwrittenChanges = false;
};
