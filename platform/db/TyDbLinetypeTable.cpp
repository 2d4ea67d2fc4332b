/*
 * Holds a drawing's linetype records: a description, a scaled-to-fit flag, a pattern length and a
 * list of dash lengths. The setters refuse values out of range, and the dash list must be sized
 * before its lengths are set. Filing writes the base record's part first and then these fields in
 * a fixed order, which the matching read repeats. Both reads collect into locals, check them and
 * store them last, so a failed read leaves the fields of this class as they were.
 */
#include "db/TyDbLinetypeTable.h"

#include "TyDbCurveFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// These group codes are shared by dxfOutFields and dxfInFields; changing one changes what both
// write and accept.
constexpr int kScaledToFitGroup = 290;
constexpr int kDashCountGroup = 73;
constexpr int kPatternLengthGroup = 40;
// Repeated once for each dash, after the count and the pattern length.
constexpr int kDashLengthGroup = 49;

// An empty list passes, so a linetype without dashes is accepted.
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

// The length is not compared with the dashes; a caller who changes them sets the matching total as
// well. The check comes before assertWriteEnabled, so a refused value does not touch the record.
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

// Accepts 0 to kMaxDashes, the same range both reads enforce. After growing the list, the caller
// sets each new length with setDashLengthAt.
Tyrn::ErrorStatus TyDbLinetypeTableRecord::setNumDashes(int count)
{
    if (count < 0 || count > kMaxDashes)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mDashLengths.setLogicalLength(count);
    return Tyrn::eOk;
}

// An index outside the list gives 0.0 rather than an error, which looks the same as a stored zero
// length; compare with numDashes to tell them apart.
double TyDbLinetypeTableRecord::dashLengthAt(int index) const
{
    assertReadEnabled();
    return index >= 0 && index < mDashLengths.length() ? mDashLengths[index] : 0.0;
}

// Changes an existing entry and does not grow the list: after setNumDashes(2), indexes 0 and 1 are
// accepted and 2 gives eInvalidIndex.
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

// The count goes out ahead of the lengths, since the reader needs it to know how many doubles
// follow. dwgInFields must read in exactly this order.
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
    // The base part is held aside here and stored with the rest, so a later failure does not leave
    // new base data beside old fields.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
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
    // The count is checked before the loop so that a damaged value cannot drive it. The failure is
    // also set on the filer, where whoever reads on will find it.
    if (count < 0 || count > kMaxDashes || !std::isfinite(patternLength)) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    TyArray<double> dashLengths;
    for (int32_t i = 0; i < count; ++i) {
        double length = 0.0;
        // The status is looked at after the loop: the count is bounded, and a failed read is
        // caught before the list is used.
        pFiler->readDouble(&length);
        dashLengths.append(length);
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!allFinite(dashLengths)) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    // From here on there is no further check or read; the new state goes in as a whole.
    storeHostPart(hostPart);
    std::swap(mComments, comments);
    mScaledToFit = scaledToFit;
    mPatternLength = patternLength;
    std::swap(mDashLengths, dashLengths);
    return Tyrn::eOk;
}

// The order of the items is part of the format, as dxfInFields asks for them one by one in the
// same sequence.
Tyrn::ErrorStatus TyDbLinetypeTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // dxfInFields expects this marker, with the same spelling, before it reads the first field.
    pFiler->writeSubclassData(u"TyDbLinetypeTableRecord");
    pFiler->writeString(TyDb::kDxfDescription, mComments);
    pFiler->writeBool(kScaledToFitGroup, mScaledToFit);
    pFiler->writeInt16(kDashCountGroup, int16_t(mDashLengths.length()));
    pFiler->writeDouble(kPatternLengthGroup, mPatternLength);
    for (const double length : mDashLengths)
        pFiler->writeDouble(kDashLengthGroup, length);
    return pFiler->filerStatus();
}

// Expects the description first, then flag, dash count, pattern length and one item for each dash.
// An item other than the description in first place gives eBadDxfSequence.
Tyrn::ErrorStatus TyDbLinetypeTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbLinetypeTableRecord"); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != TyDb::kDxfDescription)
        return Tyrn::eBadDxfSequence;
    // The text is the filer's until its next read: copy it before the rest is read.
    TyString comments(item.resval.rstring);
    bool scaledToFit = false;
    int16_t count = 0;
    double patternLength = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kScaledToFitGroup, scaledToFit); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kDashCountGroup, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kPatternLengthGroup, patternLength); es != Tyrn::eOk)
        return es;
    // Comes before the loop, which takes its number of reads from this count.
    if (count < 0 || count > kMaxDashes || !std::isfinite(patternLength))
        return Tyrn::eInvalidInput;
    TyArray<double> dashLengths;
    for (int i = 0; i < count; ++i) {
        double length = 0.0;
        if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kDashLengthGroup, length); es != Tyrn::eOk)
            return es;
        dashLengths.append(length);
    }
    if (!allFinite(dashLengths))
        return Tyrn::eInvalidInput;
    // Reached when every item has been read and checked; earlier returns leave the stored fields
    // alone.
    storeHostPart(hostPart);
    std::swap(mComments, comments);
    mScaledToFit = scaledToFit;
    mPatternLength = patternLength;
    std::swap(mDashLengths, dashLengths);
    return Tyrn::eOk;
}
