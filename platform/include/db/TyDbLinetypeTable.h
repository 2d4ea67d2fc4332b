#pragma once
// The linetype table and its records. "ByBlock", "ByLayer" and "Continuous" are always there.
// A record's pattern is its dashes: positive lengths are drawn, negative ones are gaps.
#include "TyHostExport.h"
#include "db/TyDbSymbolTable.h"
#include "pal/TyArray.h"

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

    // The most dashes a pattern holds.
    static constexpr int kMaxDashes = 12;

    Tyrn::ErrorStatus comments(TyString& comments) const;
    Tyrn::ErrorStatus setComments(const char16_t* comments);

    // Whether the pattern is stretched so that a curve starts and ends with a whole dash.
    bool isScaledToFit() const;
    void setIsScaledToFit(bool scaledToFit);
    // The pattern's length as stored; it need not equal the sum of the dash lengths.
    double patternLength() const;
    Tyrn::ErrorStatus setPatternLength(double length);
    int numDashes() const;
    // Resizes the pattern: kept dashes keep their lengths, new ones are 0.0. eInvalidInput
    // outside 0 .. kMaxDashes.
    Tyrn::ErrorStatus setNumDashes(int count);
    // 0.0 for an index outside the pattern.
    double dashLengthAt(int index) const;
    // eInvalidIndex outside 0 .. numDashes() - 1, eInvalidInput for a length that is not finite.
    Tyrn::ErrorStatus setDashLengthAt(int index, double length);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mComments;
    bool mScaledToFit = false;
    double mPatternLength = 0.0;
    TyArray<double> mDashLengths;
};
