#pragma once
// The id of an object reached through nested block references: the references from the
// outermost inwards, then the object itself, the leaf. Without references it names a plain
// object of the drawing.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TYHOST_EXPORT TyDbCompoundObjectId {
public:
    TyDbCompoundObjectId() = default;
    // A plain object: no references; the null id gives the empty compound id.
    explicit TyDbCompoundObjectId(TyDbObjectId leafId);

    TyDbObjectId leafId() const { return mLeafId; }
    // Neither a leaf nor references.
    bool isEmpty() const { return mLeafId.isNull() && mPath.isEmpty(); }
    // Level 1 (the only level so far): the leaf and every reference name objects their
    // databases hold and that are not erased.
    bool isValid(int validityCheckingLevel = 1) const;

    // A plain object; the references are dropped.
    Tyrn::ErrorStatus set(TyDbObjectId leafId);
    // The references outermost first, the leaf last; an empty array gives the empty compound id.
    // eNullObjectId for a null id in the array, which leaves the compound id unchanged.
    Tyrn::ErrorStatus set(const TyDbObjectIdArray& fullPath);
    // The references outermost first and the leaf. eNullObjectId for a null reference, or a null
    // leaf behind references; the compound id is then unchanged.
    Tyrn::ErrorStatus set(const TyDbObjectIdArray& path, TyDbObjectId leafId);

    // The block references that lead to the leaf, outermost first; empty for a plain object.
    void getPath(TyDbObjectIdArray& path) const { path = mPath; }

    bool operator==(const TyDbCompoundObjectId& other) const;
    bool operator!=(const TyDbCompoundObjectId& other) const { return !(*this == other); }

private:
    TyDbObjectIdArray mPath;
    TyDbObjectId mLeafId;
};
