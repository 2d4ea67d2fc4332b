#include "db/TyDbScale.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <cmath>

TYRX_DXF_DEFINE_MEMBERS(TyDbScale, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"SCALE", u"TyDb");

namespace {

constexpr int kNameGroup = 300;
constexpr int kPaperUnitsGroup = 140;
constexpr int kDrawingUnitsGroup = 141;
constexpr int kTemporaryGroup = 290;

bool isValidUnits(double units)
{
    return std::isfinite(units) && units > 0.0;
}

}

TyDbScale::TyDbScale() = default;

TyDbScale::~TyDbScale() = default;

TyString TyDbScale::scaleName() const
{
    assertReadEnabled();
    return mName;
}

Tyrn::ErrorStatus TyDbScale::setScaleName(const char16_t* name)
{
    if (!name || !name[0])
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mName = TyString(name);
    return Tyrn::eOk;
}

double TyDbScale::paperUnits() const
{
    assertReadEnabled();
    return mPaperUnits;
}

double TyDbScale::drawingUnits() const
{
    assertReadEnabled();
    return mDrawingUnits;
}

Tyrn::ErrorStatus TyDbScale::setPaperUnits(double units)
{
    if (!isValidUnits(units))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mPaperUnits = units;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbScale::setDrawingUnits(double units)
{
    if (!isValidUnits(units))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mDrawingUnits = units;
    return Tyrn::eOk;
}

double TyDbScale::scale() const
{
    assertReadEnabled();
    return mPaperUnits / mDrawingUnits;
}

bool TyDbScale::isTemporaryScale() const
{
    assertReadEnabled();
    return mTemporary;
}

void TyDbScale::setIsTemporaryScale(bool temporary)
{
    assertWriteEnabled();
    mTemporary = temporary;
}

Tyrn::ErrorStatus TyDbScale::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeString(mName);
    pFiler->writeDouble(mPaperUnits);
    pFiler->writeDouble(mDrawingUnits);
    pFiler->writeBool(mTemporary);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbScale::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    TyString name;
    double paperUnits = 0.0;
    double drawingUnits = 0.0;
    bool temporary = false;
    pFiler->readString(name);
    pFiler->readDouble(&paperUnits);
    pFiler->readDouble(&drawingUnits);
    pFiler->readBool(&temporary);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // Units that give no factor would make every reader of the scale divide by zero.
    if (!isValidUnits(paperUnits) || !isValidUnits(drawingUnits)) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    mName = name;
    mPaperUnits = paperUnits;
    mDrawingUnits = drawingUnits;
    mTemporary = temporary;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbScale::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbScale");
    pFiler->writeString(kNameGroup, mName);
    pFiler->writeDouble(kPaperUnitsGroup, mPaperUnits);
    pFiler->writeDouble(kDrawingUnitsGroup, mDrawingUnits);
    pFiler->writeBool(kTemporaryGroup, mTemporary);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbScale::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbScale"))
        return Tyrn::eMissingDxfField;
    resbuf item{};
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != kNameGroup)
        return Tyrn::eBadDxfSequence;
    const TyString name(item.resval.rstring);
    resbuf items[3] = {};
    const int codes[3] = {kPaperUnitsGroup, kDrawingUnitsGroup, kTemporaryGroup};
    for (int i = 0; i < 3; ++i) {
        if (pFiler->readItem(&items[i]) != Tyrn::eOk || items[i].restype != codes[i])
            return Tyrn::eBadDxfSequence;
    }
    if (!isValidUnits(items[0].resval.rreal) || !isValidUnits(items[1].resval.rreal))
        return Tyrn::eInvalidInput;
    mName = name;
    mPaperUnits = items[0].resval.rreal;
    mDrawingUnits = items[1].resval.rreal;
    mTemporary = items[2].resval.rint != 0;
    return Tyrn::eOk;
}
