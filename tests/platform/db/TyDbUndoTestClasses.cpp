/*
 * Keeps running sums whose changes are written to the undo filer as records led by the class that
 * made them, and takes those changes back when the records are replayed. A change updates the
 * member first and writes its record second. A replay enters the most derived applyPartialUndo,
 * climbs to the base while the record's class does not match, reads the amount and calls the same
 * adding method with the sign turned.
 */
#include "TyDbUndoTestClasses.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbTestTally, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYTESTTALLY",
                        u"TyDbTests");
TYRX_DXF_DEFINE_MEMBERS(TyDbTestDerivedTally, TyDbTestTally, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYTESTDERIVEDTALLY", u"TyDbTests");

void registerUndoTestClasses()
{
    // The base goes before the class derived from it, and the hierarchy is built once both are
    // registered.
    TyDbTestTally::rxInit();
    TyDbTestDerivedTally::rxInit();
    tyrxBuildClassHierarchy();
}

// ----- TyDbTestTally

int32_t TyDbTestTally::total() const
{
    assertReadEnabled();
    return mTotal;
}

Tyrn::ErrorStatus TyDbTestTally::add(int32_t amount, bool byName)
{
    // The first argument turns off the automatic undo record, because record() writes a smaller
    // one by hand.
    assertWriteEnabled(false, true);
    mTotal += amount;
    return record(desc(), amount, byName);
}

Tyrn::ErrorStatus TyDbTestTally::record(const TyRxClass* pClass, int32_t amount, bool byName)
{
    TyDbDwgFiler* pFiler = undoFiler();
    if (!pFiler)
        return Tyrn::eNotApplicable;
    if (byName)
        pFiler->writeString(pClass->name());
    else
        pFiler->writeAddress(pClass);
    pFiler->writeInt32(amount);
    pFiler->writeString(u"left unread");
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbTestTally::readAmount(TyDbDwgFiler* pUndoFiler, const TyRxClass* pClass, int32_t& amount)
{
    if (const Tyrn::ErrorStatus es = pUndoFiler->readInt32(&amount); es != Tyrn::eOk)
        return es;
    const bool undoing = isUndoing() && database()->isCurrentlyUndoing();
    mApplied.push_back(TyString(pClass->name()).utf8() + ":" + std::to_string(amount) + (undoing ? " undoing" : ""));
    return Tyrn::eOk;
}

// Takes the amount back and records the opposite, so that the next replay takes it back again.
Tyrn::ErrorStatus TyDbTestTally::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass)
{
    if (pClass != desc())
        return TyDbObject::applyPartialUndo(pUndoFiler, pClass);
    int32_t amount = 0;
    if (const Tyrn::ErrorStatus es = readAmount(pUndoFiler, pClass, amount); es != Tyrn::eOk)
        return es;
    // After add(5) a replay reads 5, calls add(-5) and so files -5; the next replay reads -5 and
    // adds 5 again.
    return add(-amount);
}

// ----- TyDbTestDerivedTally

int32_t TyDbTestDerivedTally::bonus() const
{
    assertReadEnabled();
    return mBonus;
}

Tyrn::ErrorStatus TyDbTestDerivedTally::addBonus(int32_t amount)
{
    assertWriteEnabled(false, true);
    mBonus += amount;
    return record(desc(), amount, false);
}

Tyrn::ErrorStatus TyDbTestDerivedTally::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass)
{
    if (pClass != desc())
        return TyDbTestTally::applyPartialUndo(pUndoFiler, pClass);
    int32_t amount = 0;
    // A failed read returns before mBonus changes.
    if (const Tyrn::ErrorStatus es = readAmount(pUndoFiler, pClass, amount); es != Tyrn::eOk)
        return es;
    return addBonus(-amount);
}
