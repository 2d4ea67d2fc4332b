#pragma once
// The one source of a drawing's model-space views: it keeps the snapshot of model-space bodies
// the views were last generated from, and owns the selection sets of those views, each listing
// the model-space objects one view shows. Saved to a drawing format older than
// version 30, the selection-set ids travel in round-trip sections.
#include "TyHvExport.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "sources/TyDbViewRepSource.h"

#include <memory>

class TyDbIdMapping;

class TYHV_EXPORT TyDbViewRepModelSpaceSource : public TyDbViewRepSource {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepModelSpaceSource);
    TyDbViewRepModelSpaceSource();
    ~TyDbViewRepModelSpaceSource() override;

    TyDbViewRep::SourceType type() const override;

    // The stored snapshot; null while the source has none. It changes only through
    // setBodyOccSnapshot and fixupBodyOccSnapshot, which record the change for undo.
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* bodyOccSnapshot() const;
    // Stores a copy of `snapshot`, making the stored one first when there is none.
    void setBodyOccSnapshot(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);
    // After the drawing was copied: points the snapshot's bodies and block references at their
    // copies, fills occurrences without body from their records, and when anything was remapped
    // writes the fix-up file "Halvorn_OccInfo_Fixup.hvi" into the temporary folder and tells the
    // events interface.
    void fixupBodyOccSnapshot(TyDbIdMapping& mapping);

    // The selection sets the source owns, in the order they were added.
    const TyDbObjectIdArray& selSetObjIds() const;
    TyDbObjectIdArray& selSetObjIds();

    // A new selection set of `ids` (sorted), owned by the source, which is open for write; the
    // null id when the database refuses it.
    TyDbObjectId addSelSet(const TyDbObjectIdArray& ids);
    // Brings one view's selection set in line with `ids`: with `keep` a missing set is made and
    // a set holding other ids (or the same in another order) is rewritten; without, the set is
    // dropped. The set's id, or null once there is none.
    TyDbObjectId updateSelSet(const TyDbObjectId& selSetId, bool keep, const TyDbObjectIdArray& ids);
    // Drops and erases a selection set no other object refers to, and tells the events
    // interface; one still referred to stays. The status of the database's purge test, else 0.
    Tyrn::ErrorStatus deleteSelSet(const TyDbObjectId& selSetId);

    // A file filer of a format older than version 30 carries no selection-set ids: they are
    // written to round-trip sections (decomposeForSave) and binary reading takes them from
    // there; binary reading of any drawing takes such sections out. Nothing is stored unless the whole record, sections included, was read.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    // A save to drawing version 29 or older puts the selection-set ids aside in round-trip
    // sections: the count, then one section per id. Nothing is replaced.
    Tyrn::ErrorStatus decomposeForSave(TyDb::TyDbDwgVersion version, TyDbObject*& pReplaceObject,
                                       TyDbObjectId& replaceId, bool& exchangeXData) override;

protected:
    // Erasing or unerasing the source drops every selection set nobody else refers to.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    // Drops `selSetId` when the purge test lets it go; `dropped` says whether it did.
    Tyrn::ErrorStatus dropUnreferenced(const TyDbObjectId& selSetId, bool& dropped);

    // Reads and takes out the selection-set sections, after the host part was stored; on failure
    // the part is stored again, which puts back what the object held.
    Tyrn::ErrorStatus takeSelSetSections(TyDbObjectIdArray& ids, TyDbFiledHostPart& part);
    // The sections of decomposeForSave, written for versions 29 and older.
    Tyrn::ErrorStatus writeSelSetRoundTrip();

    std::unique_ptr<TyDbViewRepModelSpaceBodyOccurrenceSnapshot> mpSnapshot;
    TyDbObjectIdArray mSelSetObjIds = TyDbObjectIdArray(0, 8);
};
