/*
 * Keeps a named ratio of paper units to drawing units, with a temporary flag, and files it in
 * binary and in group-code text. The setters and both readers admit only finite units above zero,
 * which is what lets the factor be computed by a plain division. Each reader gathers the base
 * class part and its own fields in locals, checks them, and stores them together at the end, so a
 * failed read does not leave a half-changed scale.
 */
#include "db/TyDbScale.h"

#include "TyDbCurveFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbScale, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"SCALE", u"TyDb");

namespace {

// Group codes of the text form; the reader takes the items strictly in the order 300, 140, 141,
// 290.
constexpr int kNameGroup = 300;
constexpr int kPaperUnitsGroup = 140;
constexpr int kDrawingUnitsGroup = 141;
constexpr int kTemporaryGroup = 290;

bool isValidUnits(double units)
{
    // The finite test is needed beside the comparison, as infinity is also greater than zero.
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
    // A null or empty name is refused before write access is asserted, so a refused call leaves
    // the object untouched. The unit setters check in the same order.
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

// Paper units over drawing units: 1 paper unit for 50 drawing units gives 0.02.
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
    // The base class part goes first, and the readers take it back first.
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
    // The base part is read but not stored yet, as the fields after it may still fail.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyString name;
    double paperUnits = 0.0;
    double drawingUnits = 0.0;
    bool temporary = false;
    // These reads must follow the order of the writes in dwgOutFields, as the binary form carries
    // no codes to tell the fields apart. Their results are checked once, through the filer's
    // status.
    pFiler->readString(name);
    pFiler->readDouble(&paperUnits);
    pFiler->readDouble(&drawingUnits);
    pFiler->readBool(&temporary);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // Units that give no factor would make every reader of the scale divide by zero.
    if (!isValidUnits(paperUnits) || !isValidUnits(drawingUnits)) {
        // The bytes were read without error, so the filer knows of no failure until it is told
        // here.
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    // Nothing below can refuse the data any more; the object changes only from this point on.
    storeHostPart(hostPart);
    std::swap(mName, name);
    mPaperUnits = paperUnits;
    mDrawingUnits = drawingUnits;
    mTemporary = temporary;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbScale::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The marker separates these items from those of the base class, and dxfInFields asks for the
    // same text before reading them.
    pFiler->writeSubclassData(u"TyDbScale");
    pFiler->writeString(kNameGroup, mName);
    pFiler->writeDouble(kPaperUnitsGroup, mPaperUnits);
    pFiler->writeDouble(kDrawingUnitsGroup, mDrawingUnits);
    pFiler->writeBool(kTemporaryGroup, mTemporary);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbScale::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbScale"); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != kNameGroup)
        return Tyrn::eBadDxfSequence;
    // The text is the filer's until its next read: copy it first.
    TyString name(item.resval.rstring);
    double paperUnits = 0.0;
    double drawingUnits = 0.0;
    bool temporary = false;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kPaperUnitsGroup, paperUnits); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kDrawingUnitsGroup, drawingUnits); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kTemporaryGroup, temporary); es != Tyrn::eOk)
        return es;
    // Same rule as in the binary reader, but here the refusal is only returned and the filer's
    // status is not set.
    if (!isValidUnits(paperUnits) || !isValidUnits(drawingUnits))
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    std::swap(mName, name);
    mPaperUnits = paperUnits;
    mDrawingUnits = drawingUnits;
    mTemporary = temporary;
    return Tyrn::eOk;
}
