#include "db/TyDbLinetypeTable.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScaledToFitGroup = 290;
constexpr int kDashCountGroup = 73;
constexpr int kPatternLengthGroup = 40;
constexpr int kDashLengthGroup = 49;

bool allFinite(const TyArray<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

}

TYRX_DXF_DEFINE_MEMBERS(TyDbLinetypeTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"LINETYPETABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbLinetypeTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"LINETYPE", u"TyDb");

TyDbLinetypeTable::TyDbLinetypeTable() = default;

TyDbLinetypeTable::~TyDbLinetypeTable() = default;

TyRxClass* TyDbLinetypeTable::recordClass() const
{
    return TyDbLinetypeTableRecord::desc();
}

TyDbLinetypeTableRecord::TyDbLinetypeTableRecord() = default;

TyDbLinetypeTableRecord::~TyDbLinetypeTableRecord() = default;

Tyrn::ErrorStatus TyDbLinetypeTableRecord::comments(TyString& comments) const
{
    assertReadEnabled();
    comments = mComments;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::setComments(const char16_t* comments)
{
    assertWriteEnabled();
    mComments = TyString(comments);
    return Tyrn::eOk;
}

bool TyDbLinetypeTableRecord::isScaledToFit() const
{
    assertReadEnabled();
    return mScaledToFit;
}

void TyDbLinetypeTableRecord::setIsScaledToFit(bool scaledToFit)
{
    assertWriteEnabled();
    mScaledToFit = scaledToFit;
}

double TyDbLinetypeTableRecord::patternLength() const
{
    assertReadEnabled();
    return mPatternLength;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::setPatternLength(double length)
{
    if (!std::isfinite(length))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mPatternLength = length;
    return Tyrn::eOk;
}

int TyDbLinetypeTableRecord::numDashes() const
{
    assertReadEnabled();
    return mDashLengths.length();
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::setNumDashes(int count)
{
    if (count < 0 || count > kMaxDashes)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mDashLengths.setLogicalLength(count);
    return Tyrn::eOk;
}

double TyDbLinetypeTableRecord::dashLengthAt(int index) const
{
    assertReadEnabled();
    return index >= 0 && index < mDashLengths.length() ? mDashLengths[index] : 0.0;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
    if (index < 0 || index >= mDashLengths.length())
        return Tyrn::eInvalidIndex;
    if (!std::isfinite(length))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mDashLengths[index] = length;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeString(mComments);
    pFiler->writeBool(mScaledToFit);
    pFiler->writeDouble(mPatternLength);
    pFiler->writeInt32(mDashLengths.length());
    for (const double length : mDashLengths)
        pFiler->writeDouble(length);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    TyString comments;
    bool scaledToFit = false;
    double patternLength = 0.0;
    int32_t count = 0;
    pFiler->readString(comments);
    pFiler->readBool(&scaledToFit);
    pFiler->readDouble(&patternLength);
    pFiler->readInt32(&count);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (count < 0 || count > kMaxDashes || !std::isfinite(patternLength)) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    TyArray<double> dashLengths;
    for (int32_t i = 0; i < count; ++i) {
        double length = 0.0;
        pFiler->readDouble(&length);
        dashLengths.append(length);
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!allFinite(dashLengths)) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    mComments = comments;
    mScaledToFit = scaledToFit;
    mPatternLength = patternLength;
    mDashLengths = dashLengths;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbLinetypeTableRecord");
    pFiler->writeString(TyDb::kDxfDescription, mComments);
    pFiler->writeBool(kScaledToFitGroup, mScaledToFit);
    pFiler->writeInt16(kDashCountGroup, int16_t(mDashLengths.length()));
    pFiler->writeDouble(kPatternLengthGroup, mPatternLength);
    for (const double length : mDashLengths)
        pFiler->writeDouble(kDashLengthGroup, length);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbLinetypeTableRecord"))
        return Tyrn::eMissingDxfField;
    resbuf items[4] = {};
    const int codes[4] = {TyDb::kDxfDescription, kScaledToFitGroup, kDashCountGroup, kPatternLengthGroup};
    for (int i = 0; i < 4; ++i) {
        if (pFiler->readItem(&items[i]) != Tyrn::eOk || items[i].restype != codes[i])
            return Tyrn::eBadDxfSequence;
    }
    // The text is the filer's until its next read: copy it before the dashes are read.
    const TyString comments(items[0].resval.rstring);
    const int count = items[2].resval.rint;
    if (count < 0 || count > kMaxDashes || !std::isfinite(items[3].resval.rreal))
        return Tyrn::eInvalidInput;
    TyArray<double> dashLengths;
    for (int i = 0; i < count; ++i) {
        resbuf item{};
        if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != kDashLengthGroup)
            return Tyrn::eBadDxfSequence;
        dashLengths.append(item.resval.rreal);
    }
    if (!allFinite(dashLengths))
        return Tyrn::eInvalidInput;
    mComments = comments;
    mScaledToFit = items[1].resval.rint != 0;
    mPatternLength = items[3].resval.rreal;
    mDashLengths = dashLengths;
    return Tyrn::eOk;
}
