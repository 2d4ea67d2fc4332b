// The sketch manager's public face, which forwards to its implementation, and the
// implementation's list of sketches.
#include "symbols/TyRxSketchManager.h"

#include "TyRxImpSketchManager.h"
#include "db/TyDbDwgFiler.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchClasses.h"

#include <algorithm>

// Keeps the sketches of one view and finds them by tag, class, symbol or child view. Calls go from
// the public manager to an implementation that it makes in its constructor and frees in its
// destructor. The implementation's list owns the sketches, so pointers from the lookups are
// borrowed and end when a sketch is deleted, the list is cleared or an undo removes it. The tag is
// the identity that deletion, undo and sketch mode go by, with 0 meaning that no sketch is active.
// Adopting or deleting a sketch also writes an undo record, while clearing the list writes none.
TYRX_CONS_DEFINE_MEMBERS(TyRxSketchManager, TyRxObject)

TyRxSketchManager::TyRxSketchManager()
    : mpImp(new TyRxImpSketchManager(this, TyDbObjectId(), TyDbObjectId()))
{
}

// The implementation keeps this manager as a back pointer and gives it to the sketches it reads as
// their owner.
TyRxSketchManager::TyRxSketchManager(const TyDbObjectId& owningViewRepId, const TyDbObjectId& sketchBlockReferenceId)
    : mpImp(new TyRxImpSketchManager(this, owningViewRepId, sketchBlockReferenceId))
{
}

TyRxSketchManager::~TyRxSketchManager()
{
    // Frees the listed sketches with the implementation. Their cleanUp is not called from here, so
    // this step does not ask them to erase database content.
    delete mpImp;
}

TyDbObjectId TyRxSketchManager::sketchBlockReference() const
{
    return mpImp->sketchBlockReference();
}

TyDbObjectId TyRxSketchManager::owningViewRep() const
{
    return mpImp->owningViewRep();
}

bool TyRxSketchManager::isInSketchMode() const
{
    // Sketch mode has no flag of its own here: it follows from the active tag, which undo replays
    // also set and clear.
    return mpImp->activeTag() != 0;
}

bool TyRxSketchManager::isDirty() const
{
    return mpImp->isDirty();
}

Tyrn::ErrorStatus TyRxSketchManager::setIsDirty(bool dirty)
{
    // The old value is recorded for undo before the new one is stored. The status is that of the
    // recording, and the flag changes even when nothing could be recorded.
    return mpImp->setIsDirty(dirty);
}

bool TyRxSketchManager::hasSketchObjects() const
{
    return !mpImp->sketches().empty();
}

TyDbObjectId TyRxSketchManager::constructionLineType() const
{
    return mpImp->constructionLineType();
}

void TyRxSketchManager::deleteSketch(const TyRxSketchObject* pSketch)
{
    mpImp->deleteSketch(pSketch);
}

void TyRxSketchManager::clearSketchObjects()
{
    mpImp->clearSketchObjects();
}

TyRxSketchObject* TyRxSketchManager::getSketchFromTag(uint16_t tag) const
{
    return mpImp->getSketchFromTag(tag);
}

TyRxSketchObject* TyRxSketchManager::getActiveSketch() const
{
    // Tag 0 is answered before the search, so it is never looked up. An active tag that no listed
    // sketch carries also gives null.
    if (mpImp->activeTag() == 0)
        return nullptr;
    return mpImp->getSketchFromTag(mpImp->activeTag());
}

TyRxSymbolSketch* TyRxSketchManager::getSymbolSketchFromSymbol(const TyDbObjectId& symbolId) const
{
    // The first match in list order wins. A null id matches the first symbol sketch whose symbol
    // has not been set.
    return mpImp->getSymbolSketch(
        [&symbolId](const TyRxSymbolSketch& sketch) { return sketch.symbolObjId() == symbolId; });
}

TyRxSymbolSketch* TyRxSketchManager::getSymbolSketchFromChildViewId(const TyDbObjectId& childViewId) const
{
    return mpImp->getSymbolSketch(
        [&childViewId](const TyRxSymbolSketch& sketch) { return sketch.childViewId() == childViewId; });
}

void TyRxSketchManager::transformSketches(const TyGeMatrix3d& transform)
{
    mpImp->transformSketches(transform);
}

void TyRxSketchManager::updateConstraintGroupWorkPlanes(const TyGePlane& plane)
{
    mpImp->updateConstraintGroupWorkPlanes(plane);
}

Tyrn::ErrorStatus TyRxSketchManager::enterSketchMode(TyRxSketchObject*)
{
    if (isInSketchMode())
        return Tyrn::eOk;
    // Not built yet: moving model space aside and the view's sketch block into it, suppressing
    // the view's action and the other sketches; a manager holds no sketch to edit.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSketchManager::exitSketchMode()
{
    if (!isInSketchMode())
        return Tyrn::eOk;
    // Not built yet: putting model space and the view's sketch block back and letting the view's
    // action evaluate again.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSketchManager::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return mpImp->dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyRxSketchManager::dwgInFields(TyDbDwgFiler* pFiler, uint16_t version, const TyDbViewRep*)
{
    return mpImp->dwgInFields(pFiler, version);
}

Tyrn::ErrorStatus TyRxSketchManager::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    return mpImp->dxfOutFields(pFiler);
}

Tyrn::ErrorStatus TyRxSketchManager::dxfInFields(TyDbDxfFiler* pFiler, uint16_t version)
{
    return mpImp->dxfInFields(pFiler, version);
}

Tyrn::ErrorStatus TyRxSketchManager::applyPartialUndo(TyDbDwgFiler* pUndoFiler, uint16_t opcode)
{
    // The opcode has been read by the caller, so the filer stands at the record's payload. An
    // opcode that is not known is refused with eUnknownUndoOpcode.
    return mpImp->applyPartialUndo(pUndoFiler, opcode);
}

bool TyRxSketchManager::isSketchClass(const TyRxClass* pClass, const char16_t* className)
{
    // The name must lead back to the very same class object, so a name registered for another
    // class fails even when both are sketch classes. A null class answers false before the lookup.
    return pClass && tyrxFindTyRxClass(className) == pClass && pClass->isDerivedFrom(TyRxSketchObject::desc());
}

uint16_t TyRxSketchManager::takeNextTag()
{
    return mpImp->takeNextTag();
}

void TyRxSketchManager::adopt(TyRxSketchObject* pSketch)
{
    // Ownership passes to the list here, so the caller must not delete the sketch afterwards.
    mpImp->adopt(std::unique_ptr<TyRxSketchObject>(pSketch));
}

TyArray<TyRxSketchObject*> TyRxSketchManager::sketchesOfClass(const TyRxClass* pClass) const
{
    return mpImp->sketchesOfClass(pClass);
}

// ----- The implementation's list

TyRxImpSketchManager::TyRxImpSketchManager(TyRxSketchManager* pOwner, const TyDbObjectId& owningViewRepId,
                                           const TyDbObjectId& sketchBlockReferenceId)
    : mpOwner(pOwner), mOwningViewRepId(owningViewRepId), mSketchBlockReferenceId(sketchBlockReferenceId)
{
}

TyRxImpSketchManager::~TyRxImpSketchManager() = default;

void TyRxImpSketchManager::adopt(std::unique_ptr<TyRxSketchObject> pSketch)
{
    // Read before the move, which leaves pSketch empty. The tag must already be set, because the
    // undo record names the sketch by it.
    const uint16_t tag = pSketch->sketchTag();
    mSketches.push_back(std::move(pSketch));
    // The status is dropped: a sketch stays in the list even when the view offers no undo filer.
    recordTag(kSketchCreated, tag);
}

// Answers the end of the list when no sketch has the tag, which callers must test before they use
// the result.
TyRxImpSketchManager::SketchList::iterator TyRxImpSketchManager::findTag(uint16_t tag)
{
    return std::find_if(mSketches.begin(), mSketches.end(), [tag](const std::unique_ptr<TyRxSketchObject>& pSketch) {
        return pSketch->sketchTag() == tag;
    });
}

void TyRxImpSketchManager::deleteSketch(const TyRxSketchObject* pSketch)
{
    if (!pSketch)
        return;
    // The sketch is looked up by its tag, and nothing changes when the list has none with it.
    const auto listed = findTag(pSketch->sketchTag());
    if (listed == mSketches.end())
        return;
    // The deletion is recorded first, because the record files the whole sketch and cleanUp drops
    // parts of it, such as a symbol sketch's last-evaluated copy. Erasing from the list comes
    // last, since it frees the object.
    recordDeletion(**listed);
    (*listed)->cleanUp();
    mSketches.erase(listed);
}

void TyRxImpSketchManager::clearSketchObjects()
{
    // Unlike deleteSketch, this neither calls cleanUp nor records anything for undo.
    mSketches.clear();
}

TyRxSketchObject* TyRxImpSketchManager::getSketchFromTag(uint16_t tag) const
{
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches) {
        if (pSketch->sketchTag() == tag)
            return pSketch.get();
    }
    return nullptr;
}

TyRxSymbolSketch* TyRxImpSketchManager::getSymbolSketch(
    const std::function<bool(const TyRxSymbolSketch&)>& matches) const
{
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches) {
        // The cast gives null for a free sketch, so the predicate is called only with symbol
        // sketches.
        TyRxSymbolSketch* pSymbolSketch = TyRxSymbolSketch::cast(pSketch.get());
        if (pSymbolSketch && matches(*pSymbolSketch))
            return pSymbolSketch;
    }
    return nullptr;
}

TyArray<TyRxSketchObject*> TyRxImpSketchManager::sketchesOfClass(const TyRxClass* pClass) const
{
    TyArray<TyRxSketchObject*> found(0, 8);
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches) {
        // Derived classes count too: asked for the symbol sketch class, a list of one free, one
        // section and one detail sketch gives two. The pointers stay owned by the list.
        if (pSketch->isKindOf(pClass))
            found.append(pSketch.get());
    }
    return found;
}

void TyRxImpSketchManager::transformSketches(const TyGeMatrix3d& transform)
{
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches)
        pSketch->transform(transform);
}

void TyRxImpSketchManager::updateConstraintGroupWorkPlanes(const TyGePlane& plane)
{
    // Reaches each listed sketch, whether it is the active one or not.
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches)
        pSketch->setConstraintGroupWorkplane(plane);
}
