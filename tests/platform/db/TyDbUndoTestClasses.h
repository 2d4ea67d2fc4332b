#pragma once
// Test objects that keep undo records of their own: a tally whose additions are undone through
// partial-undo records, and a derived tally with additions of its own, so that a record reaches
// the class that wrote it and a derived class passes its base's records on. Each record carries a
// trailing text that applying it does not read. Every application is logged with what the host
// reported at that moment.
#include "db/TyDbObject.h"

#include <string>
#include <vector>

class TyDbTestTally : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestTally);
    TyDbTestTally() = default;

    int32_t total() const;
    // Adds to the total and records the addition; answers eNotApplicable when no undo is
    // recorded (the total still changes). The record starts with the class descriptor's address,
    // or with the class name when byName is on.
    Tyrn::ErrorStatus add(int32_t amount, bool byName = false);

    // One line per record applied: "<class>:<amount>", with " undoing" when the object and its
    // database both said they were being undone.
    std::vector<std::string> mApplied;

    Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass) override;

protected:
    // Writes one record of `pClass`: the class, the amount to take back, a trailing text.
    Tyrn::ErrorStatus record(const TyRxClass* pClass, int32_t amount, bool byName);
    // Reads the amount of a record of this object's and logs it under `pClass`.
    Tyrn::ErrorStatus readAmount(TyDbDwgFiler* pUndoFiler, const TyRxClass* pClass, int32_t& amount);

private:
    int32_t mTotal = 0;
};

class TyDbTestDerivedTally : public TyDbTestTally {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestDerivedTally);
    TyDbTestDerivedTally() = default;

    int32_t bonus() const;
    Tyrn::ErrorStatus addBonus(int32_t amount);

    Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass) override;

private:
    int32_t mBonus = 0;
};

void registerUndoTestClasses();
