#pragma once
// An xrecord: a database object that holds a value chain of any group codes, for data that needs
// no class of its own.
#include "TyHostExport.h"
#include "db/TyDbObject.h"

class TYHOST_EXPORT TyDbXrecord : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbXrecord);
    TyDbXrecord();
    ~TyDbXrecord() override;

    // A copy of the chain (null when empty), which the caller frees with tyutRelRb.
    Tyrn::ErrorStatus rbChain(resbuf** ppChain, TyDbDatabase* pDatabase = nullptr) const;
    // Replaces the chain with a copy of the given one; eInvalidInput (nothing changed) for a
    // group code the table does not know. Needs write-enabled.
    Tyrn::ErrorStatus setFromRbChain(const resbuf& chain, TyDbDatabase* pDatabase = nullptr);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    resbuf* mpChain = nullptr;
};
