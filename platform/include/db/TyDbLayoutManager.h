#pragma once
// The host's layout manager: creates, removes and renames the layouts of a drawing, knows which
// layout of each drawing is the active one, and tells its reactors about all of it.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <vector>

class TyDbDatabase;
class TyDbLayoutManagerReactor;

class TYHOST_EXPORT TyDbLayoutManager {
public:
    // Every operation works on the drawing given, or on the host's working database when given
    // none; eNoDatabase when there is neither. Each opens what it changes for write and answers
    // the status of an opening that fails, with nothing changed.

    // A new paper layout under the name, with a new block of its own ("*Paper_Space" and the
    // first free number from 0), the next tab after the last one, and paper units following the
    // drawing's measurement (millimetres when metric, else inches). eInvalidInput for a name
    // that is not a valid layout name, eDuplicateKey for one a layout has (in any case).
    Tyrn::ErrorStatus createLayout(const char16_t* newLayoutName, TyDbObjectId& layoutId,
                                   TyDbObjectId& blockTableRecordId, TyDbDatabase* pDatabase = nullptr);
    // Erases the layout with its block and the block's entities, and takes it out of the layout
    // dictionary; when it was the active layout, the model layout becomes active. eKeyNotFound
    // for a name no layout has; eNotApplicable for the model layout and for the layout of the
    // drawing's own paper-space block ("*Paper_Space"), which every drawing keeps.
    Tyrn::ErrorStatus deleteLayout(const char16_t* layoutName, TyDbDatabase* pDatabase = nullptr);
    // eKeyNotFound, eNotApplicable for the model layout, eInvalidInput for an invalid new name,
    // eDuplicateKey for a name another layout has.
    Tyrn::ErrorStatus renameLayout(const char16_t* oldName, const char16_t* newName,
                                   TyDbDatabase* pDatabase = nullptr);
    // Makes the layout the active one of its drawing; making the active layout active again
    // changes nothing and tells nobody. eKeyNotFound for a name no layout has.
    Tyrn::ErrorStatus setCurrentLayout(const char16_t* layoutName, TyDbDatabase* pDatabase = nullptr);
    // eInvalidInput for an id that is not a layout in the layout dictionary of a database,
    // eWasErased for an erased one.
    Tyrn::ErrorStatus setCurrentLayoutId(TyDbObjectId layoutId);

    // Null when no layout has the name.
    TyDbObjectId findLayoutNamed(const char16_t* layoutName, const TyDbDatabase* pDatabase = nullptr) const;
    bool layoutExists(const char16_t* layoutName, const TyDbDatabase* pDatabase = nullptr) const;
    int countLayouts(const TyDbDatabase* pDatabase = nullptr) const;
    // The active layout: the model layout of a new or opened drawing (the choice is not filed).
    TyDbObjectId getActiveLayoutId(const TyDbDatabase* pDatabase = nullptr) const;
    // The block of the active layout; null when the drawing has none.
    TyDbObjectId getActiveLayoutBTRId(const TyDbDatabase* pDatabase = nullptr) const;
    // The active layout's name; with allowModel off and the model layout active, the name of the
    // paper layout with the lowest tab order. eKeyNotFound when there is none.
    Tyrn::ErrorStatus getActiveLayoutName(TyString& name, bool allowModel = true,
                                          const TyDbDatabase* pDatabase = nullptr) const;

    // A reactor is held once and not owned; reactors hear events in the order they were added,
    // and one removed while an event is passed on hears no more of it.
    void addReactor(TyDbLayoutManagerReactor* pReactor);
    void removeReactor(TyDbLayoutManagerReactor* pReactor);

    // Back to the start: no reactors.
    void reset();

private:
    template <class Notify> void notify(Notify notification) const;
    std::vector<TyDbLayoutManagerReactor*> mReactors;
};

// The process's one layout manager.
TYHOST_EXPORT TyDbLayoutManager* tydbLayoutManager();
