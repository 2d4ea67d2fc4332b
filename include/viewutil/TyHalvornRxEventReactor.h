#pragma once
// The module's reactors to drawing-level events of the host. The application-event reactor (one
// per process) gives every drawing made or opened a layer-table reactor, migrates an older
// drawing holding views once when it is read, forgets a drawing when it is destroyed, and runs
// the export-layout flow: armed when the layer table is opened for modification during the
// export-layout command, it takes the second drawing made after arming as the exported one and
// scales and flattens it when that drawing begins to be saved. The layout-manager reactor marks
// a drawing's association network changed when one of its layouts is removed, so that the
// views' actions are evaluated again.
#include "TyHvExport.h"
#include "db/TyDbLayoutManagerReactor.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxEventReactor.h"

#include <cstdint>
#include <map>

class TyDbDatabase;

// Watches one drawing's layer table. Switched off for good once it finds no document for the
// drawing.
class TYHV_EXPORT TyHalvornLayerTableReactor : public TyDbObjectReactor {
public:
    TyHalvornLayerTableReactor() = default;
    bool isEnabled() const { return mEnabled; }

    // The layer table is opened for modification: arms the export-layout flow when the
    // conditions of TyHalvornRxEventReactor::layerTableOpenedForModify hold.
    void openedForModify(const TyDbObject* pObject) override;

private:
    bool mEnabled = true;
};

class TYHV_EXPORT TyHalvornRxEventReactor : public TyRxEventReactor {
public:
    TYRX_DECLARE_MEMBERS(TyHalvornRxEventReactor);
    TyHalvornRxEventReactor() = default;
    TyHalvornRxEventReactor(const TyHalvornRxEventReactor&) = delete;
    TyHalvornRxEventReactor& operator=(const TyHalvornRxEventReactor&) = delete;
    // Deletes the layer-table reactors it still holds (each leaves its table as it goes).
    ~TyHalvornRxEventReactor() override;

    // The module's single instance, set by the registration pass; null when there is none.
    static TyHalvornRxEventReactor* instance();
    static void setInstance(TyHalvornRxEventReactor* pReactor);

    void databaseConstructed(TyDbDatabase* pDb) override;
    void databaseToBeDestroyed(TyDbDatabase* pDb) override;
    void dwgFileOpened(TyDbDatabase* pDb, const char16_t* fileName) override;
    void initialDwgFileOpenComplete(TyDbDatabase* pDb) override;
    void beginSave(TyDbDatabase* pDb, const char16_t* intendedName) override;
    void dxfInComplete(TyDbDatabase* pDb) override;

    // Gives the drawing its layer-table reactor. Nothing for a null drawing, one registered
    // already, or when the host has no internal application interface; eOk, or the status of
    // opening the layer table.
    Tyrn::ErrorStatus registerDatabase(TyDbDatabase* pDb);
    // Takes the drawing's layer-table reactor off its table and deletes it; nothing for a drawing
    // never registered.
    void unregisterDatabase(TyDbDatabase* pDb);
    // Every layer-table reactor taken off and deleted, the last registered first.
    void unregisterAllDatabases();

    // The version of the text file the view border's reader read into the drawing, kept until
    // the drawing's text input completes.
    void setTextInputVersion(const TyDbDatabase* pDb, int32_t version);

    // The layer table of a drawing with a document was opened for modification: arms the flow
    // for the export-layout command (and flattens the active layout's views), resets it for any
    // other command; nothing while undoing or when the command cannot be read.
    void layerTableOpenedForModify(const TyDbObject* pObject);

    // What tests and the removal pass read.
    const TyArray<TyDbDatabase*>& registeredDatabases() const { return mDatabases; }
    bool isMigrated(const TyDbDatabase* pDb) const;
    TyHalvornLayerTableReactor* layerTableReactor(const TyDbDatabase* pDb) const;
    bool isArmed() const { return mArmed; }
    bool isFirstDatabaseSeen() const { return mFirstDatabaseSeen; }
    bool isScalePending() const { return mScalePending; }
    double scale() const { return mScale; }
    TyDbDatabase* targetDatabase() const { return mpTargetDatabase; }
    const std::map<const TyDbDatabase*, int32_t>& textInputVersions() const { return mTextInputVersions; }

private:
    int indexOf(const TyDbDatabase* pDb) const;
    void migrateAfterOpen(TyDbDatabase* pDb);
    void migrateAfterTextInput(TyDbDatabase* pDb);
    void migrateAndMark(TyDbDatabase* pDb, int32_t version);
    void armForCommand(const TyString& command);
    void advanceExportFlow(TyDbDatabase* pDb);
    void resetExportFlow();

    bool mArmed = false;
    bool mFirstDatabaseSeen = false;
    bool mScalePending = false;
    double mScale = 1.0;
    std::map<const TyDbDatabase*, int32_t> mTextInputVersions;
    TyDbDatabase* mpTargetDatabase = nullptr;
    TyArray<TyHalvornLayerTableReactor*> mLayerTableReactors;
    TyArray<TyDbDatabase*> mDatabases;
    TyArray<uint8_t> mMigrated;

    static TyHalvornRxEventReactor* mspInstance;
};

class TYHV_EXPORT TyHalvornLayoutManagerReactor : public TyDbLayoutManagerReactor {
public:
    TYRX_DECLARE_MEMBERS(TyHalvornLayoutManagerReactor);
    // Marks the drawing's top-level association network changed directly, notifying the
    // network that owns it and not its actions; nothing when the drawing or its network is
    // missing or cannot be opened.
    void layoutRemoved(const char16_t* layoutName, const TyDbObjectId& layoutId) override;
};

// The single layout-manager reactor, made on first use and destroyed at process exit.
TYHV_EXPORT TyHalvornLayoutManagerReactor* getHalvornLayoutManagerReactor();

// The index of the first occurrence of `pattern` in `text` (case-sensitive), -1 when there is
// none or the text is empty; an empty pattern gives the length of the text.
TYHV_EXPORT int32_t findInTyString(const TyString& text, const TyString& pattern);
