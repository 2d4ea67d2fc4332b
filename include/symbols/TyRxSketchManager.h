#pragma once
// The keeper of one drawing view's sketches: the free, section and detail sketches drawn in the
// view's sketch block, the sketch block reference that shows that block in model space, and the
// state of sketch mode. It is no database object: the view owns it and files it inside its own
// record, and the manager writes its own partial-undo records into the view's undo filer.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbViewRep;
class TyGeMatrix3d;
class TyGePlane;
class TyRxClass;
class TyRxDetailSketch;
class TyRxFreeSketch;
class TyRxImpSketchManager;
class TyRxSectionSketch;
class TyRxSketchObject;
class TyRxSymbolSketch;

// The codes of the manager's partial-undo records, written after the view's class.
enum TySketchUndoOpcode : uint16_t {
    kSketchCreated = 1001,                // a sketch was created or put back: its tag
    kSketchDeleted = 1002,                // a sketch was deleted: its class name and data
    kSketchActivated = 1003,              // a sketch became the active one: its tag
    kSketchDeactivated = 1004,            // the active sketch was left: its tag
    kSketchModeBlockChanged = 1005,       // the sketch-mode block changed: the previous id
    kSketchDirtyChanged = 1006,           // the dirty flag changed: the previous value
    kSketchConstructionLineTypeChanged = 1007,  // the construction linetype changed: the previous id
};

class TYHV_EXPORT TyRxSketchManager : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxSketchManager);

    // A manager without sketches, owning view or sketch block reference.
    TyRxSketchManager();
    // The manager of a view's new sketch block: no sketches yet.
    TyRxSketchManager(const TyDbObjectId& owningViewRepId, const TyDbObjectId& sketchBlockReferenceId);
    // Deletes the manager with its sketches.
    ~TyRxSketchManager() override;
    TyRxSketchManager(const TyRxSketchManager&) = delete;
    TyRxSketchManager& operator=(const TyRxSketchManager&) = delete;

    // The model-space reference of the view's sketch block; null while there is none.
    TyDbObjectId sketchBlockReference() const;
    // The view that owns the manager; null for a manager made without one.
    TyDbObjectId owningViewRep() const;
    // Whether one of the sketches is being edited in sketch mode.
    bool isInSketchMode() const;
    bool isDirty() const;
    // Records the previous value for undo, then sets the flag, also when the record could not be
    // written; answers the record's status: the owning view's open status, eNotApplicable when
    // its drawing records no undo.
    Tyrn::ErrorStatus setIsDirty(bool dirty);
    bool hasSketchObjects() const;
    // The linetype of construction geometry while sketch mode lasts; null otherwise.
    TyDbObjectId constructionLineType() const;

    // A new sketch of class T, listed with the next tag and recorded for undo; null when T's
    // class is not registered or is no sketch class.
    template <class T>
    T* create();
    // Removes and deletes the listed sketch with the tag of `pSketch` (recorded for undo first,
    // its database content removed); nothing for null or an unlisted tag.
    void deleteSketch(const TyRxSketchObject* pSketch);
    // Deletes every sketch, with no undo record and without touching the database.
    void clearSketchObjects();

    TyRxSketchObject* getSketchFromTag(uint16_t tag) const;
    // The sketch edited in sketch mode; null outside sketch mode or when no sketch has its tag.
    TyRxSketchObject* getActiveSketch() const;
    TyRxSymbolSketch* getSymbolSketchFromSymbol(const TyDbObjectId& symbolId) const;
    TyRxSymbolSketch* getSymbolSketchFromChildViewId(const TyDbObjectId& childViewId) const;
    // The listed sketches of class T or derived from it, in list order.
    template <class T>
    TyArray<T*> getSketchObjects() const;

    // Moves every sketch by the matrix.
    void transformSketches(const TyGeMatrix3d& transform);
    // Moves every sketch's constraint group to the plane.
    void updateConstraintGroupWorkPlanes(const TyGePlane& plane);

    // Makes `pSketch` the sketch edited in model space, and ends that again.
    Tyrn::ErrorStatus enterSketchMode(TyRxSketchObject* pSketch);
    Tyrn::ErrorStatus exitSketchMode();

    // The manager's part of its view's record. Only filers other than the file filer carry the
    // sketch-mode state: a drawing read from a file is never in sketch mode. A reader that fails
    // leaves the manager as it was.
    virtual Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, uint16_t version, const TyDbViewRep* pViewRep);
    virtual Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, uint16_t version);
    // Replays one of the manager's undo records (opcode already read), writing its inverse.
    virtual Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, uint16_t opcode);

    TyRxImpSketchManager* imp() const { return mpImp; }

private:
    // Whether `pClass` is the class registered under `className` and a sketch class. A class
    // slot keeps its descriptor after the class is deleted, so the name is looked up first.
    static bool isSketchClass(const TyRxClass* pClass, const char16_t* className);
    // The next tag, handed out once.
    uint16_t takeNextTag();
    // Lists a new sketch and records its creation for undo.
    void adopt(TyRxSketchObject* pSketch);
    TyArray<TyRxSketchObject*> sketchesOfClass(const TyRxClass* pClass) const;

    TyRxImpSketchManager* mpImp;   // owned
};

template <class T>
T* TyRxSketchManager::create()
{
    if (!isSketchClass(T::desc(), T::className()))
        return nullptr;
    T* pSketch = new T(this, takeNextTag());
    adopt(pSketch);
    return pSketch;
}

template <class T>
TyArray<T*> TyRxSketchManager::getSketchObjects() const
{
    TyArray<T*> sketches(0, 8);
    if (!isSketchClass(T::desc(), T::className()))
        return sketches;
    const TyArray<TyRxSketchObject*> found = sketchesOfClass(T::desc());
    for (int i = 0; i < found.length(); ++i)
        sketches.append(static_cast<T*>(found[i]));
    return sketches;
}
