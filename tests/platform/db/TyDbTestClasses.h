#pragma once
// Small database classes for the database tests: an entity with a centre, a radius and a label;
// an object whose fields use every kind of value a filer carries, so that a drawing holding
// them shows any field-order fault and can be reopened without its class to test proxies; and an
// object whose values no file carries but a round-trip section.
#include "db/TyDbEntity.h"
#include "db/TyDbObject.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyString.h"

#include <vector>

class TyDbTestCircle : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestCircle);
    TyDbTestCircle() = default;
    TyDbTestCircle(const TyGePoint3d& center, double radius, const TyString& label);

    TyGePoint3d center() const;
    double radius() const;
    TyString label() const;
    void setRadius(double radius);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyGePoint3d mCenter;
    double mRadius = 1.0;
    TyString mLabel;
};

// Refuses to be erased while its flag is set, and counts what it hears as a persistent reactor.
class TyDbTestNote : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestNote);
    TyDbTestNote() = default;

    int32_t value() const;
    void setValue(int32_t value);
    TyDbObjectId reference() const;
    void setReference(TyDbObjectId id);
    void setRefusesErase(bool refuses) { mRefusesErase = refuses; }

    int mModifiedHeard = 0;
    int mErasedHeard = 0;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    void modified(const TyDbObject* pObject) override;
    void erased(const TyDbObject* pObject, bool erasing) override;

protected:
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    int32_t mValue = 0;
    TyDbObjectId mReference;
    bool mRefusesErase = false;
};

// Keeps values that its filing leaves out. Before a save it puts them aside in a round-trip
// section on itself; its reader takes the section back whenever it is read from a file.
class TyDbTestKeeper : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestKeeper);
    static constexpr const char16_t* kSection = u"TYTEST_KEPT_VALUES";
    TyDbTestKeeper() = default;

    std::vector<int32_t> values() const;
    void setValues(const std::vector<int32_t>& values);
    Tyrn::ErrorStatus putAside();
    // What taking the section answered when the keeper was last read from a file.
    Tyrn::ErrorStatus takeStatus() const { return mTakeStatus; }

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;

private:
    void takeBack();

    std::vector<int32_t> mValues;
    Tyrn::ErrorStatus mTakeStatus = Tyrn::eNotApplicable;
};

void registerDbTestClasses();
