// The database's current section and detail view styles.
#include "TyDbDatabaseImp.h"
#include "db/TyDbDatabase.h"

namespace {

// A null id passes for every database, so both setters below accept it and so can leave the
// database with no current style. Another id must come from this same database.
bool belongsTo(TyDbObjectId styleId, const TyDbDatabase* pDatabase)
{
    return styleId.isNull() || styleId.database() == pDatabase;
}

}

TyDbObjectId TyDbDatabase::sectionViewStyle() const
{
    return mpImp->mSectionViewStyle;
}

Tyrn::ErrorStatus TyDbDatabase::setSectionViewStyle(TyDbObjectId styleId)
{
    // A refused id leaves the style set before as the current one.
    if (!belongsTo(styleId, this))
        return Tyrn::eInvalidInput;
    mpImp->mSectionViewStyle = styleId;
    return Tyrn::eOk;
}

TyDbObjectId TyDbDatabase::detailViewStyle() const
{
    return mpImp->mDetailViewStyle;
}

Tyrn::ErrorStatus TyDbDatabase::setDetailViewStyle(TyDbObjectId styleId)
{
    if (!belongsTo(styleId, this))
        return Tyrn::eInvalidInput;
    mpImp->mDetailViewStyle = styleId;
    return Tyrn::eOk;
}
