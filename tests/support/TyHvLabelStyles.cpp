/*
 * Creates a section or detail view style, gives it a name and a label pattern, and enters it into
 * the drawing's named-objects dictionary under the same key. Both public functions differ only in
 * the style class they hand to one shared helper.
 */
#include "TyHvLabelStyles.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"

#include <memory>

namespace {

TyDbObjectId addStyle(TyDbDatabase* pDb, const char16_t* key, std::unique_ptr<TyDbDezirOzoViewStyle> pStyle,
                      const TyString& pattern)
{
    pStyle->setName(key);
    pStyle->setViewLabelPattern(pattern);
    TyDbObjectPointer<TyDbDictionary> pDictionary(pDb->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId id;
    // When refused, the style is still owned by pStyle and deleted on return, and the caller gets
    // a null id.
    if (pDictionary->setAt(key, pStyle.get(), id) != Tyrn::eOk)
        return TyDbObjectId();
    pStyle.release()->close();
    return id;
}

}

TyDbObjectId tyhvAddSectionViewStyle(TyDbDatabase* pDb, const char16_t* key, const TyString& pattern)
{
    return addStyle(pDb, key, std::make_unique<TyDbSectionViewStyle>(), pattern);
}

TyDbObjectId tyhvAddDetailViewStyle(TyDbDatabase* pDb, const char16_t* key, const TyString& pattern)
{
    return addStyle(pDb, key, std::make_unique<TyDbDetailViewStyle>(), pattern);
}
