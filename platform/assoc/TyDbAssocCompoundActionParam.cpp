/*
 * Keeps an ordered list of parameters that this one owns, and looks them up by name or by
 * position. Additions and removals go through tyassocAdopt and tyassocRelease, and erasing reaches
 * the held parameters before the compound itself. Filing adds the list after the base parameter's
 * data; reading fills one part for both classes, which storeParamPart then swaps in.
 */
#include "assoc/TyDbAssocCompoundActionParam.h"

#include "TyDbAssocFiling.h"
#include "TyDbAssocOwnedIds.h"
#include "db/TyDbDatabase.h"
#include "rx/TyRxClass.h"

#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocCompoundActionParam, TyDbAssocActionParam, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"TYASSOCCOMPOUNDACTIONPARAM", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocCompoundActionParam";
// DXF sets group codes 360 to 369 aside for hard owner handles, which agrees with kHardOwnership
// in the DWG form.
constexpr int kParamGroup = 360;

}

TyDbAssocCompoundActionParam::TyDbAssocCompoundActionParam() = default;

TyDbAssocCompoundActionParam::~TyDbAssocCompoundActionParam() = default;

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::addParam(TyDbObjectId paramId, int& paramIndex)
{
    // Only a known class of the wrong kind is turned away here; an id without a class goes on to
    // tyassocAdopt.
    if (paramId.objectClass() && !paramId.objectClass()->isDerivedFrom(TyDbAssocActionParam::desc()))
        return Tyrn::eNotThatKindOfClass;
    // Names may repeat, so the index counts among parameters of the same name. It is taken before
    // the adoption: with two named "Width" already held, the third gets 2, the numbering
    // paramAtName uses.
    const int index = tyassocParamsNamed(mParams, tyassocParamName(paramId)).length();
    if (const Tyrn::ErrorStatus es = tyassocAdopt(this, mParams, paramId); es != Tyrn::eOk)
        return es;
    // Set only on success; after an error the caller's value is untouched.
    paramIndex = index;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::removeParam(TyDbObjectId paramId, bool alsoEraseIt)
{
    return tyassocRelease(this, mParams, paramId, alsoEraseIt);
}

TyDbObjectId TyDbAssocCompoundActionParam::paramAtName(const TyString& name, int index) const
{
    const TyDbObjectIdArray named = paramsAtName(name);
    // A negative index, one past the last match, or a name nobody has gives a null id.
    return index >= 0 && index < named.length() ? named[index] : TyDbObjectId::kNull;
}

TyDbObjectIdArray TyDbAssocCompoundActionParam::paramsAtName(const TyString& name) const
{
    assertReadEnabled();
    return tyassocParamsNamed(mParams, name);
}

TyDbObjectIdArray TyDbAssocCompoundActionParam::ownedParams() const
{
    assertReadEnabled();
    // Returned by value, so a caller can loop over the result without holding on to mParams.
    return mParams;
}

TyDbObjectId TyDbAssocCompoundActionParam::paramAtIndex(int index) const
{
    assertReadEnabled();
    // Here the index runs over the whole list whatever the names, so it is not interchangeable
    // with the one from addParam.
    return index >= 0 && index < mParams.length() ? mParams[index] : TyDbObjectId::kNull;
}

// An undo puts back each held parameter through records of its own.
Tyrn::ErrorStatus TyDbAssocCompoundActionParam::subErase(bool erasing)
{
    if (!database()->isCurrentlyUndoing()) {
        // The flag is passed on, so unerasing the compound also unerases its parameters. An error
        // here returns before the compound's own state changes.
        if (const Tyrn::ErrorStatus es = tyassocEraseAll(mParams, erasing); es != Tyrn::eOk)
            return es;
    }
    return TyDbAssocActionParam::subErase(erasing);
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // This level writes a version of its own after the base's data; dwgInParamPart reads a second
    // version at the same place.
    tyassocDwgOutVersion(pFiler);
    return tyassocDwgOutIds(pFiler, TyAssocIdKind::kHardOwnership, mParams);
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::dwgInParamPart(TyDbDwgFiler* pFiler, FiledPart& part)
{
    // The base's fields come first in the record, so they must be read first.
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDwgInIds(pFiler, TyAssocIdKind::kHardOwnership, part.params);
}

void TyDbAssocCompoundActionParam::storeParamPart(FiledPart& part) noexcept
{
    TyDbAssocActionParam::storeParamPart(part);
    std::swap(mParams, part.params);
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // If the ids fail to read after the name was read, neither is stored, so the name and the list
    // always come from the same record.
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    return tyassocDxfOutIds(pFiler, kParamGroup, mParams);
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::dxfInParamPart(TyDbDxfFiler* pFiler, FiledPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The version is read under this class's kSubclass, after the base has read its own section
    // under its own name.
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    return tyassocDxfInIds(pFiler, kParamGroup, part.params);
}

Tyrn::ErrorStatus TyDbAssocCompoundActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}
