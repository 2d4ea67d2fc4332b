#pragma once
// Small database classes for the database tests: an entity with a centre, a radius and a label,
// and an object whose fields use every kind of value a filer carries, so that a drawing holding
// them shows any field-order fault and can be reopened without its class to test proxies.
#include "db/TyDbEntity.h"
#include "db/TyDbObject.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyString.h"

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

void registerDbTestClasses();
