#pragma once
// The state of a view's sketch manager: its sketches with their tags, the owning view, the sketch
// block reference and what sketch mode changed, with the filing and the undo records of it.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyGeMatrix3d;
class TyGePlane;
class TyRxClass;
class TyRxSketchManager;
class TyRxSketchObject;
class TyRxSymbolSketch;

class TyRxImpSketchManager {
public:
    using SketchList = std::vector<std::unique_ptr<TyRxSketchObject>>;

    TyRxImpSketchManager(TyRxSketchManager* pOwner, const TyDbObjectId& owningViewRepId,
                         const TyDbObjectId& sketchBlockReferenceId);
    // Deletes every sketch with the list.
    virtual ~TyRxImpSketchManager();
    TyRxImpSketchManager(const TyRxImpSketchManager&) = delete;
    TyRxImpSketchManager& operator=(const TyRxImpSketchManager&) = delete;

    // Replays one undo record whose opcode was read: eUnknownUndoOpcode for a code that is not
    // the manager's.
    virtual Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, uint16_t opcode);

    TyDbObjectId sketchBlockReference() const { return mSketchBlockReferenceId; }
    TyDbObjectId owningViewRep() const { return mOwningViewRepId; }
    uint16_t activeTag() const { return mActiveTag; }
    uint16_t nextTag() const { return mNextTag; }
    bool isDirty() const { return mIsDirty; }
    Tyrn::ErrorStatus setIsDirty(bool dirty);
    TyDbObjectId sketchModeBlock() const { return mSketchModeBlockId; }
    TyDbObjectId constructionLineType() const { return mConstructionLineTypeId; }
    const SketchList& sketches() const { return mSketches; }

    uint16_t takeNextTag() { return ++mNextTag; }
    // Lists a new sketch and records its creation.
    void adopt(std::unique_ptr<TyRxSketchObject> pSketch);
    void deleteSketch(const TyRxSketchObject* pSketch);
    void clearSketchObjects();

    TyRxSketchObject* getSketchFromTag(uint16_t tag) const;
    TyRxSymbolSketch* getSymbolSketch(const std::function<bool(const TyRxSymbolSketch&)>& matches) const;
    TyArray<TyRxSketchObject*> sketchesOfClass(const TyRxClass* pClass) const;
    void transformSketches(const TyGeMatrix3d& transform);
    void updateConstraintGroupWorkPlanes(const TyGePlane& plane);

    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, uint16_t version);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, uint16_t version);

private:
    // The manager's fields as a reader takes them, stored only once all were read.
    struct Filed;
    void takeFiled(Filed& filed);
    Tyrn::ErrorStatus dwgInSketches(TyDbDwgFiler* pFiler, uint16_t version, int32_t count, SketchList& sketches);
    Tyrn::ErrorStatus dxfInSketches(TyDbDxfFiler* pFiler, uint16_t version, int32_t count, SketchList& sketches);

    // Writes one undo record into the owning view's undo filer: the view's class, the opcode,
    // then the payload. The view's open status when it cannot be had for write;
    // eNotApplicable when its drawing records no undo.
    Tyrn::ErrorStatus recordUndo(uint16_t opcode, const std::function<void(TyDbDwgFiler*)>& writePayload) const;
    Tyrn::ErrorStatus recordTag(uint16_t opcode, uint16_t tag) const;
    Tyrn::ErrorStatus recordId(uint16_t opcode, const TyDbObjectId& id) const;
    Tyrn::ErrorStatus recordDeletion(const TyRxSketchObject& sketch) const;
    Tyrn::ErrorStatus recordDirty() const;
    // The list position of the first sketch with the tag; the end when none has it.
    SketchList::iterator findTag(uint16_t tag);

    Tyrn::ErrorStatus undoCreation(TyDbDwgFiler* pUndoFiler);
    Tyrn::ErrorStatus undoDeletion(TyDbDwgFiler* pUndoFiler);
    Tyrn::ErrorStatus undoActivation(TyDbDwgFiler* pUndoFiler);
    Tyrn::ErrorStatus undoDeactivation(TyDbDwgFiler* pUndoFiler);
    Tyrn::ErrorStatus undoIdChange(TyDbDwgFiler* pUndoFiler, uint16_t opcode, TyDbHardPointerId& id);
    Tyrn::ErrorStatus undoDirtyChange(TyDbDwgFiler* pUndoFiler);

    TyRxSketchManager* mpOwner;   // not owned: the public manager, owner of every sketch listed
    uint16_t mNextTag = 0;
    TyDbSoftPointerId mOwningViewRepId;
    TyDbSoftPointerId mSketchBlockReferenceId;
    SketchList mSketches;
    bool mIsDirty = false;
    uint16_t mActiveTag = 0;
    TyDbHardPointerId mSketchModeBlockId;
    TyDbHardPointerId mConstructionLineTypeId;
};
