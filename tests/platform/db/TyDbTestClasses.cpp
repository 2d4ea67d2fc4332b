/*
 * Defines three small database classes, an entity and two objects, and registers them with the
 * run-time. A circle or a note writes its base class's fields first and then its own, and the
 * matching reader takes them back in the same order, stopping early if the base fails. Accessors
 * assert that the object is open for reading or writing before they touch a member. The keeper
 * works differently: its values are in no filed field, so putAside() must store them in a
 * round-trip section before a save, and its readers fetch that section back when the source is a
 * file.
 */
#include "TyDbTestClasses.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector2d.h"
#include "db/TyXrecRoundTrip.h"
#include "ge/TyGeVector3d.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbTestCircle, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYTESTCIRCLE",
                        u"TyDbTests");
TYRX_DXF_DEFINE_MEMBERS(TyDbTestNote, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYTESTNOTE",
                        u"TyDbTests");

TYRX_DXF_DEFINE_MEMBERS(TyDbTestKeeper, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYTESTKEEPER",
                        u"TyDbTests");

// Call this after the run-time has been initialised. The hierarchy is built once at the end, after
// the three rxInit calls, so that one pass takes in the three new classes.
void registerDbTestClasses()
{
    TyDbTestCircle::rxInit();
    TyDbTestNote::rxInit();
    TyDbTestKeeper::rxInit();
    tyrxBuildClassHierarchy();
}

// ----- TyDbTestCircle

TyDbTestCircle::TyDbTestCircle(const TyGePoint3d& center, double radius, const TyString& label)
    : mCenter(center), mRadius(radius), mLabel(label)
{
}

TyGePoint3d TyDbTestCircle::center() const
{
    assertReadEnabled();
    return mCenter;
}

double TyDbTestCircle::radius() const
{
    assertReadEnabled();
    return mRadius;
}

TyString TyDbTestCircle::label() const
{
    assertReadEnabled();
    return mLabel;
}

void TyDbTestCircle::setRadius(double radius)
{
    assertWriteEnabled();
    mRadius = radius;
}

Tyrn::ErrorStatus TyDbTestCircle::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writePoint3d(mCenter);
    pFiler->writeDouble(mRadius);
    pFiler->writeString(mLabel);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestCircle::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    // The order must match dwgOutFields: point, double, string. The single reads are not tested
    // here; the caller gets the filer's status as it stands after the last one.
    pFiler->readPoint3d(&mCenter);
    pFiler->readDouble(&mRadius);
    pFiler->readString(mLabel);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestCircle::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbTestCircle");
    pFiler->writePoint3d(10, mCenter);
    pFiler->writeDouble(40, mRadius);
    pFiler->writeString(1, mLabel);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestCircle::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    // The marker written by dxfOutFields must come next, or the data belongs to another class and
    // nothing of this one is read.
    if (!pFiler->atSubclassData(u"TyDbTestCircle"))
        return Tyrn::eMissingDxfField;
    resbuf item{};
    // The groups are accepted in the written order alone: 10, 40, 1. A read that fails or a
    // different code ends with eBadDxfSequence, and members assigned before that point keep their
    // new values.
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != 10)
        return Tyrn::eBadDxfSequence;
    mCenter = TyGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != 40)
        return Tyrn::eBadDxfSequence;
    mRadius = item.resval.rreal;
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != 1)
        return Tyrn::eBadDxfSequence;
    mLabel = TyString(item.resval.rstring);
    return Tyrn::eOk;
}

// ----- TyDbTestNote

int32_t TyDbTestNote::value() const
{
    assertReadEnabled();
    return mValue;
}

void TyDbTestNote::setValue(int32_t value)
{
    assertWriteEnabled();
    mValue = value;
}

TyDbObjectId TyDbTestNote::reference() const
{
    assertReadEnabled();
    return mReference;
}

void TyDbTestNote::setReference(TyDbObjectId id)
{
    assertWriteEnabled();
    mReference = id;
}

// Every value kind, so that the binary form of a note exercises the whole tag set.
Tyrn::ErrorStatus TyDbTestNote::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeInt32(mValue);
    pFiler->writeHardPointerId(mReference);
    // The values from here on are constants and hold no state of the note. Adding, removing or
    // moving one means changing dwgInFields in step.
    pFiler->writeBool(true);
    pFiler->writeInt8(-8);
    pFiler->writeUInt16(16);
    pFiler->writeInt64(-64);
    pFiler->writeVector3d(TyGeVector3d(1, 2, 3));
    pFiler->writeScale3d(TyGeScale3d(2, 2, 2));
    pFiler->writeString(u"note");
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestNote::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    // The locals below receive the constants and are then dropped. They still have to be read, one
    // for one, so that the filer ends up past everything the note wrote.
    TyDbHardPointerId reference;
    bool flag = false;
    int8_t small = 0;
    uint16_t medium = 0;
    int64_t large = 0;
    TyGeVector3d vector;
    TyGeScale3d scale;
    TyString text;
    pFiler->readInt32(&mValue);
    pFiler->readHardPointerId(&reference);
    pFiler->readBool(&flag);
    pFiler->readInt8(&small);
    pFiler->readUInt16(&medium);
    pFiler->readInt64(&large);
    pFiler->readVector3d(&vector);
    pFiler->readScale3d(&scale);
    pFiler->readString(text);
    // The reference is filed as a hard pointer, so it is read into an id of that kind and then
    // copied to the plain id member.
    mReference = reference;
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestNote::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbTestNote");
    // The text form holds just the value and the reference; the constants of the binary form are
    // left out.
    pFiler->writeInt32(90, mValue);
    pFiler->writeObjectId(340, mReference);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestNote::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbTestNote"))
        return Tyrn::eMissingDxfField;
    resbuf item{};
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != 90)
        return Tyrn::eBadDxfSequence;
    mValue = item.resval.rlong;
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != 340)
        return Tyrn::eBadDxfSequence;
    tydbGetObjectId(mReference, item.resval.rlname);
    return Tyrn::eOk;
}

void TyDbTestNote::modified(const TyDbObject*)
{
    // Counts every notification, whichever object sent it. The counter is not filed, so it does
    // not travel with the note's record.
    ++mModifiedHeard;
}

void TyDbTestNote::erased(const TyDbObject*, bool)
{
    // The flag is ignored, so an unerase that is notified here counts just as an erase does.
    ++mErasedHeard;
}

Tyrn::ErrorStatus TyDbTestNote::subErase(bool erasing)
{
    // The direction is not looked at: while the flag is set, unerasing is refused as well as
    // erasing. The base class is not called in that case.
    if (mRefusesErase)
        return Tyrn::eNotApplicable;
    return TyDbObject::subErase(erasing);
}

// ----- TyDbTestKeeper

std::vector<int32_t> TyDbTestKeeper::values() const
{
    assertReadEnabled();
    return mValues;
}

void TyDbTestKeeper::setValues(const std::vector<int32_t>& values)
{
    assertWriteEnabled();
    mValues = values;
}

// The section is a 90 count followed by one 90 group per value.
Tyrn::ErrorStatus TyDbTestKeeper::putAside()
{
    // The values {4, 7} become the chain 90:2, 90:4, 90:7. With no values the chain is the single
    // group 90:0, so a section is handed over even then.
    resbuf* pChain = tyutBuildList(90, int32_t(mValues.size()), 0);
    resbuf* pLast = pChain;
    for (const int32_t value : mValues) {
        pLast->rbnext = tyutNewRb(90);
        pLast = pLast->rbnext;
        pLast->resval.rlong = value;
    }
    const Tyrn::ErrorStatus es = TyXrecRoundTrip::setRoundTrip(this, kSection, pChain);
    // The chain stays this method's own and is released whether or not the section was stored.
    tyutRelRb(pChain);
    return es;
}

void TyDbTestKeeper::takeBack()
{
    resbuf* pChain = nullptr;
    // The status is kept for takeStatus(), because the readers return the filer's status and not
    // this one.
    mTakeStatus = TyXrecRoundTrip::takeRoundTrip(this, kSection, pChain);
    // The old values go first, so a keeper without a section ends up empty and does not keep stale
    // values.
    mValues.clear();
    // The first group is the count, so the walk starts at the second. The number of groups in the
    // chain decides how many values come back, not the count.
    for (const resbuf* pItem = pChain ? pChain->rbnext : nullptr; pItem; pItem = pItem->rbnext)
        mValues.push_back(pItem->resval.rlong);
    tyutRelRb(pChain);
}

Tyrn::ErrorStatus TyDbTestKeeper::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    // Reads through other kinds of filer leave the values and the take status alone. Since
    // takeBack() begins by clearing the values, running it for such a read could lose them.
    if (pFiler->filerType() == TyDb::kFileFiler)
        takeBack();
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestKeeper::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (pFiler->filerType() == TyDb::kFileFiler)
        takeBack();
    return pFiler->filerStatus();
}
