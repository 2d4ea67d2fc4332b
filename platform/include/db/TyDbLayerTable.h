/*
 * Splits layers into a table, which adds to its base only the class of its records, and a record,
 * which holds the state of one layer and files it in binary and DXF form.
 */
#pragma once
// The layer table and its records: each layer's on/off, frozen and locked state, colour index,
// linetype and lineweight. Layer "0" is always there.
#include "TyHostExport.h"
#include "db/TyDbSymbolTable.h"

class TYHOST_EXPORT TyDbLayerTable : public TyDbSymbolTable {
public:
    TYRX_DECLARE_MEMBERS(TyDbLayerTable);
    TyDbLayerTable();
    ~TyDbLayerTable() override;

protected:
    TyRxClass* recordClass() const override;
};

class TYHOST_EXPORT TyDbLayerTableRecord : public TyDbSymbolTableRecord {
public:
    TYRX_DECLARE_MEMBERS(TyDbLayerTableRecord);
    TyDbLayerTableRecord();
    ~TyDbLayerTableRecord() override;

    bool isOff() const;
    void setIsOff(bool off);
    bool isFrozen() const;
    // Unlike switching a layer off, freezing can be refused, so check the status.
    Tyrn::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const;
    void setIsLocked(bool locked);
    bool isHidden() const;
    void setIsHidden(bool hidden);
    // Colour index 1-255 (7 by default).
    int16_t colorIndex() const;
    // The type also admits 0, 256 or negative numbers, outside 1-255.
    Tyrn::ErrorStatus setColorIndex(int16_t colorIndex);
    TyDbObjectId linetypeObjectId() const;
    void setLinetypeObjectId(TyDbObjectId linetypeId);
    TyDb::LineWeight lineWeight() const;
    Tyrn::ErrorStatus setLineWeight(TyDb::LineWeight lineWeight);

    // Must read the same kinds in the order dwgOutFields writes them; the memory filer answers
    // eFilerError on a mismatch.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    // Off, frozen, locked and hidden have no separate fields here, so changing one must keep the
    // others.
    uint8_t mFlags = 0;
    int16_t mColorIndex = TyDb::kColorWhite;
    TyDbObjectId mLinetypeId;
    TyDb::LineWeight mLineWeight = TyDb::kLnWtByLwDefault;
};
