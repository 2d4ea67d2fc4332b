/*
 * Adds an object snap mode and a curve parameter to a compound action parameter. Both values pass
 * the same limits whether they come from a setter or from a file: the mode must lie in the known
 * range and the number must be finite. Filing in reads the base part and both values into locals,
 * checks them, and only then stores them together. The DWG and DXF forms carry the values in the
 * same order, mode first.
 */
#include "assoc/TyDbAssocOsnapPointRefActionParam.h"

#include "TyDbAssocFiling.h"
#include "rx/TyRxClass.h"

#include <cmath>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocOsnapPointRefActionParam, TyDbAssocCompoundActionParam, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"TYASSOCOSNAPPOINTREFACTIONPARAM", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocOsnapPointRefActionParam";
constexpr int kOsnapModeGroup = 72;
constexpr int kParamGroup = 40;

bool isOsnapMode(int16_t mode)
{
    // Every whole number from kOsnapNone to kOsnapStart counts as a mode, both ends included. A
    // mode added outside these two would be refused by the setter and on filing in until the range
    // is widened.
    return mode >= TyDbPointRef::kOsnapNone && mode <= TyDbPointRef::kOsnapStart;
}

// The snap mode and parameter of a record, checked before either is kept.
Tyrn::ErrorStatus checkedSnap(int16_t mode, double param)
{
    // Both must hold: a valid mode with a NaN or infinite parameter is refused as a whole.
    return isOsnapMode(mode) && std::isfinite(param) ? Tyrn::eOk : Tyrn::eInvalidInput;
}

}

TyDbAssocOsnapPointRefActionParam::TyDbAssocOsnapPointRefActionParam() = default;

TyDbAssocOsnapPointRefActionParam::~TyDbAssocOsnapPointRefActionParam() = default;

TyDbPointRef::OsnapType TyDbAssocOsnapPointRefActionParam::osnapMode() const
{
    assertReadEnabled();
    return mOsnapMode;
}

Tyrn::ErrorStatus TyDbAssocOsnapPointRefActionParam::setOsnapMode(TyDbPointRef::OsnapType mode)
{
    // The check comes before assertWriteEnabled, so a refused value changes nothing.
    if (!isOsnapMode(mode))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mOsnapMode = mode;
    return Tyrn::eOk;
}

double TyDbAssocOsnapPointRefActionParam::param() const
{
    assertReadEnabled();
    return mParam;
}

Tyrn::ErrorStatus TyDbAssocOsnapPointRefActionParam::setParam(double param)
{
    // NaN and both infinities are refused; any finite value is kept, with no limit to a range such
    // as 0 to 1.
    if (!std::isfinite(param))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mParam = param;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocOsnapPointRefActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocCompoundActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDwgOutVersion(pFiler);
    // The mode goes out as a 16-bit integer and the parameter as a double after it; dwgInFields
    // relies on this order and these widths.
    pFiler->writeInt16(mOsnapMode);
    pFiler->writeDouble(mParam);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocOsnapPointRefActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    // The inherited part is held back in part rather than stored at once, because the snap values
    // after it may still prove invalid.
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    int16_t mode = 0;
    double param = 0.0;
    pFiler->readInt16(&mode);
    pFiler->readDouble(&param);
    // One status check covers both reads. It comes before the range check so that a filer error is
    // reported as itself and not as eInvalidInput.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = checkedSnap(mode, param); es != Tyrn::eOk)
        return es;
    // From here on nothing returns an error, so the inherited part, the mode and the parameter
    // change together.
    storeParamPart(part);
    mOsnapMode = TyDbPointRef::OsnapType(mode);
    mParam = param;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocOsnapPointRefActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocCompoundActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    pFiler->writeInt16(kOsnapModeGroup, mOsnapMode);
    pFiler->writeDouble(kParamGroup, mParam);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocOsnapPointRefActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    int16_t mode = 0;
    double param = 0.0;
    // Group 72 is read before group 40, as dxfOutFields writes them, and each read reports its own
    // failure.
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kOsnapModeGroup, mode); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kParamGroup, param); es != Tyrn::eOk)
        return es;
    // The cast to OsnapType below depends on this check, since the file supplies a plain integer.
    if (const Tyrn::ErrorStatus es = checkedSnap(mode, param); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    mOsnapMode = TyDbPointRef::OsnapType(mode);
    mParam = param;
    return Tyrn::eOk;
}
