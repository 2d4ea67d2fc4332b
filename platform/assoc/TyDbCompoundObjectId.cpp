/*
 * Keeps an object reference as a leaf id plus the ids that lead to it, set from a lone leaf, a
 * full path or the two parts apart. The setters taking an array look for null ids before
 * assigning, so a refused call leaves the old value standing.
 */
#include "assoc/TyDbCompoundObjectId.h"

namespace {

bool namesLiveObject(TyDbObjectId id)
{
    return id.isValid() && !id.isErased();
}

bool holdsNullId(const TyDbObjectIdArray& ids)
{
    for (const TyDbObjectId& id : ids) {
        if (id.isNull())
            return true;
    }
    return false;
}

}

TyDbCompoundObjectId::TyDbCompoundObjectId(TyDbObjectId leafId) : mLeafId(leafId)
{
}

// Liveness is looked up on each call, so erasing one object on the path makes the whole reference
// invalid.
bool TyDbCompoundObjectId::isValid(int) const
{
    if (!namesLiveObject(mLeafId))
        return false;
    for (const TyDbObjectId& id : mPath) {
        if (!namesLiveObject(id))
            return false;
    }
    return true;
}

Tyrn::ErrorStatus TyDbCompoundObjectId::set(TyDbObjectId leafId)
{
    mPath.removeAll();
    mLeafId = leafId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCompoundObjectId::set(const TyDbObjectIdArray& fullPath)
{
    if (fullPath.isEmpty())
        return set(TyDbObjectId::kNull);
    if (holdsNullId(fullPath))
        return Tyrn::eNullObjectId;
    TyDbObjectIdArray path = fullPath;
    const TyDbObjectId leafId = path.last();
    path.removeLast();
    mPath = path;
    mLeafId = leafId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbCompoundObjectId::set(const TyDbObjectIdArray& path, TyDbObjectId leafId)
{
    // A null leaf is accepted only with an empty path, which is the cleared state.
    if (holdsNullId(path) || (!path.isEmpty() && leafId.isNull()))
        return Tyrn::eNullObjectId;
    mPath = path;
    mLeafId = leafId;
    return Tyrn::eOk;
}

bool TyDbCompoundObjectId::operator==(const TyDbCompoundObjectId& other) const
{
    return mLeafId == other.mLeafId && mPath == other.mPath;
}
