#pragma once
// The annotation scales a drawing view may take: the named scales of the drawing's
// annotation-scale collection, optionally after an entry that stands for the scale of the parent
// view, with the lookups between scale factors, names and scale ids that the view's scale
// setters, its scale property and the migration of older drawings need.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"

#include <cstdint>

class TyDbDatabase;
class TyDbViewRepInfo;

class TYHV_EXPORT TyHvScaleList {
public:
    using NameArray = TyArray<TyString, TyArrayObjectCopyReallocator<TyString>>;
    using FactorArray = TyArray<double>;

    TyHvScaleList();
    TyHvScaleList(const TyHvScaleList& other);
    TyHvScaleList(TyHvScaleList&& other) noexcept;
    TyHvScaleList& operator=(const TyHvScaleList& other);
    TyHvScaleList& operator=(TyHvScaleList&& other) noexcept;
    ~TyHvScaleList();

    // Fills the list from the annotation scales of the database (the host's working database for
    // null), leaving out temporary scales and those of attached drawings. With a view record the
    // from-parent entry comes first: named after the scale entry of the record's scale id and the
    // from-parent label when there is one, else after `name` (empty for null) and the label.
    void init(TyDbDatabase* pDatabase, const TyDbViewRepInfo* pInfo, const char16_t* name);

    // Copies the three arrays out; a target that is the list's own array is left alone.
    void getLists(NameArray& names, TyDbObjectIdArray& ids, FactorArray& factors) const;
    // False for an index outside the list.
    bool getScale(int32_t index, TyDbObjectId& scaleId, double& factor) const;
    // 0 when the list starts with the from-parent entry, else -1.
    int32_t fromParentIdx() const;
    // The first scale entry with that id; -1 when there is none.
    int32_t findScaleIdx(TyDbObjectId scaleId) const;
    // The scale of that factor named the way the database's linear units write scales: with "="
    // for engineering and architectural units, with ":" for the others. Null for no database.
    TyDbObjectId findScaleId(double factor, TyDbDatabase* pDatabase) const;
    // The first scale of that factor whose name holds ":" (colon) or "="; failing that, the first
    // scale of that factor whatever its name; null when there is none.
    TyDbObjectId findScaleId(double factor, bool colon) const;
    // The scale entry closest to the factor; -1 when there is none, or when the factor lies
    // beyond the smallest or the largest scale by more than a ratio of 2.
    int32_t findClosestScaleIdx(double factor) const;
    // The scale with the smallest factor above that of the current scale (above `factor` when
    // the current scale is null or cannot be read); null when there is none.
    TyDbObjectId findNextBiggerScaleFactor(TyDbObjectId currentScaleId, double factor) const;

    // Reads the factor of an annotation scale; the open status otherwise, factor unchanged.
    static Tyrn::ErrorStatus getScale(double& factor, TyDbObjectId scaleId);

protected:
    // The first scale whose factor differs from `factor` by less than 1e-6 and whose name holds
    // the text (any name for null or empty text); null when there is none.
    TyDbObjectId findScaleId(double factor, const char16_t* text) const;

private:
    void append(const TyString& name, double factor, TyDbObjectId scaleId);
    // Appends a scale of the collection unless it cannot be read, is temporary or belongs to an
    // attached drawing.
    void appendScale(TyDbObjectId scaleId);
    void nameFromParentEntry(TyDbObjectId parentScaleId, const char16_t* name, const TyString& label);

    NameArray mNames;
    FactorArray mFactors;
    TyDbObjectIdArray mIds;
};
