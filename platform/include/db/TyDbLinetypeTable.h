#pragma once
// The linetype table and its records. "ByBlock", "ByLayer" and "Continuous" are always there.
#include "TyHostExport.h"
#include "db/TyDbSymbolTable.h"

inline constexpr const char16_t* kTyDbByBlock = u"ByBlock";
inline constexpr const char16_t* kTyDbByLayer = u"ByLayer";
inline constexpr const char16_t* kTyDbContinuous = u"Continuous";

class TYHOST_EXPORT TyDbLinetypeTable : public TyDbSymbolTable {
public:
    TYRX_DECLARE_MEMBERS(TyDbLinetypeTable);
    TyDbLinetypeTable();
    ~TyDbLinetypeTable() override;

protected:
    TyRxClass* recordClass() const override;
};

class TYHOST_EXPORT TyDbLinetypeTableRecord : public TyDbSymbolTableRecord {
public:
    TYRX_DECLARE_MEMBERS(TyDbLinetypeTableRecord);
    TyDbLinetypeTableRecord();
    ~TyDbLinetypeTableRecord() override;

    Tyrn::ErrorStatus comments(TyString& comments) const;
    Tyrn::ErrorStatus setComments(const char16_t* comments);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mComments;
};
