#pragma once
// The in-memory partner of a drawing's cloud-design source: reads the design-information file the
// user-interface side leaves in the model-space view manager's working folder (one JSON object
// per line, one line per body occurrence) into a body-occurrence snapshot, keeps it until the
// file changes, and tells whether the design's views are out of date against the snapshot the
// persistent source of the same key stores.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "pal/TyString.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "win/TyWinTypes.h"

class TyDbDatabase;

class TYHV_EXPORT TyMemLumbraSource {
public:
    TyMemLumbraSource(TyDbDatabase* pDb, TyString key);
    ~TyMemLumbraSource();
    TyMemLumbraSource(const TyMemLumbraSource&);
    TyMemLumbraSource& operator=(const TyMemLumbraSource&);

    TyDbDatabase* database() const { return mpDb; }
    // The source key, the same text as the persistent source's key.
    const TyString& key() const { return mKey; }

    // The key followed by ".txt" in the working folder of the database's model-space view manager
    // (made with the temporary folder when the database has none yet); empty without database.
    TyString DesignInfoFileName() const;

    // The design as the file holds it, read once and kept until the cache is invalidated; null,
    // with nothing changed, when the file is missing or cannot be opened. Lengths are taken from
    // centimetres into the units of `pDb` (the host's working database for null). Lines that are
    // empty, longer than 4095 characters, not a JSON object, without a required member, with a
    // member of the wrong type or with a revision GUID that does not parse are passed over.
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot* getLumbraOccurrenceSnapshot(TyDbDatabase* pDb);

    // Whether the views of the design are out of date: false while the file's time cannot be
    // read; a new file time drops the cached design, and the answer of comparing the file's
    // content with the stored snapshot is kept until the cache is invalidated again.
    bool isLumbraSnapshotOutOfDate();
    // Whether `pSnapshot` differs from the snapshot the persistent source of the key stores; true
    // for a null snapshot and when nothing is stored.
    bool isLumbraSnapshotOutOfDate(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pSnapshot) const;
    // Drops a cached design and the kept comparison, so that the next question reads the file.
    void invalidateSnapshotCache();

    // The file's last-write time in local time; false when it cannot be read.
    bool getLumbraDesignLastUpdateTime(SYSTEMTIME& time) const;
    // The file time recorded by the last read.
    void setSavedLumbraDesignLastUpdateTime(const SYSTEMTIME& time);
    void getSavedLumbraDesignLastUpdateTime(SYSTEMTIME& time) const;

    // The persistent cloud-design source of the same key in the source's database; null when
    // there is none.
    TyDbObjectId getLumbraSourceId() const;

    // A flag the user-interface side keeps here; nothing in this module reads it.
    bool isFlatPattern() const { return mFlatPattern; }
    void isFlatPattern(bool flatPattern) { mFlatPattern = flatPattern; }

private:
    TyDbDatabase* mpDb;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot mSnapshot;
    TyString mKey;
    bool mCached = false;
    bool mOutOfDate = true;
    bool mCompared = false;
    SYSTEMTIME mSavedTime{};
    bool mFlatPattern = false;
};
