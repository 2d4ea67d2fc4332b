/*
 * Layouts are created, deleted, renamed and made current here, and reactors are told of each
 * change. A layout lives in two places that must agree: an entry in the layout dictionary and a
 * block that refers back to it. The operations first read and check what they need, then open
 * objects for write in an inner scope, and send the closing notices after that scope has ended, so
 * reactors can open the same objects. The active layout is kept in the database, with the model
 * layout standing in when none is set.
 */
#include "db/TyDbLayoutManager.h"

#include "TyDbDatabaseImp.h"
#include "TyDbDefaultLayouts.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManagerReactor.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxTrace.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// A null argument means the working database of the host application. That can be null as well, so
// callers test the result. The const_cast lets one helper serve both the queries and the
// operations that write.
TyDbDatabase* databaseOr(const TyDbDatabase* pDatabase)
{
    return pDatabase ? const_cast<TyDbDatabase*>(pDatabase) : tydbHostApplicationServices()->workingDatabase();
}

// What the manager reads of a layout before it changes anything.
struct LayoutFacts {
    TyString mName;
    TyDbObjectId mBlock;
    int mTabOrder = 0;
};

// Copies the values out and closes the layout on return, so the caller can open it for write later
// and still knows the old name. On failure facts stays as it was.
Tyrn::ErrorStatus readLayout(TyDbObjectId layoutId, LayoutFacts& facts)
{
    accessTyDbObjectForRead<TyDbLayout> pLayout(layoutId);
    if (pLayout.statusCode() != Tyrn::eOk)
        return pLayout.statusCode();
    pLayout->getLayoutName(facts.mName);
    facts.mBlock = pLayout->getBlockTableRecordId();
    facts.mTabOrder = pLayout->getTabOrder();
    return Tyrn::eOk;
}

// The layouts of the drawing in dictionary order; empty when its dictionary cannot be read.
std::vector<TyDbObjectId> layoutsOf(const TyDbDatabase* pDatabase)
{
    std::vector<TyDbObjectId> layouts;
    accessTyDbObjectForRead<TyDbDictionary> pLayouts(pDatabase->layoutDictionaryId());
    if (pLayouts.statusCode() != Tyrn::eOk)
        return layouts;
    // newIterator hands over ownership, so the unique_ptr frees the iterator.
    std::unique_ptr<TyDbDictionaryIterator> pIterator(pLayouts->newIterator());
    for (; !pIterator->done(); pIterator->next())
        layouts.push_back(pIterator->objectId());
    return layouts;
}

// Gives a null id when the model space block cannot be read.
TyDbObjectId modelLayoutOf(const TyDbDatabase* pDatabase)
{
    accessTyDbObjectForRead<TyDbBlockTableRecord> pModel(pDatabase->modelSpaceId());
    return pModel.statusCode() == Tyrn::eOk ? pModel->getLayoutId() : TyDbObjectId();
}

// The first "*Paper_Space" block name with a number that no block of the table has.
TyString newPaperSpaceName(const TyDbBlockTable* pBlocks)
{
    // Numbering starts at 0 and fills gaps: with 0 and 2 taken the result ends in 1.
    for (int number = 0;; ++number) {
        const TyString name = TyString(kTyDbPaperSpace) + TyString::format(u"%d", number);
        if (!pBlocks->has(name))
            return name;
    }
}

// The highest tab order among the readable layouts, or 0 when there are none. With orders 0, 1 and
// 3 it gives 3, and createLayout then uses 4.
int lastTabOrder(const TyDbDatabase* pDatabase)
{
    int last = 0;
    for (const TyDbObjectId& layoutId : layoutsOf(pDatabase)) {
        LayoutFacts facts;
        if (readLayout(layoutId, facts) == Tyrn::eOk)
            last = std::max(last, facts.mTabOrder);
    }
    return last;
}

// Enters a new layout of the open block into the open layout dictionary and points the block
// at it.
Tyrn::ErrorStatus enterLayout(TyDbDictionary* pLayouts, const TyString& name, int tabOrder,
                              TyDbBlockTableRecord* pBlock, TyDbObjectId& layoutId)
{
    // Until setAt succeeds the new layout belongs to this function. The fields are set first, so
    // the dictionary receives a complete layout.
    TyDbLayout* pLayout = new TyDbLayout;
    pLayout->setLayoutName(name);
    pLayout->setTabOrder(tabOrder);
    pLayout->setBlockTableRecordId(pBlock->objectId());
    pLayout->setPlotPaperUnits(pBlock->database()->measurement() == TyDb::kMetric ? TyDbPlotSettings::kMillimeters
                                                                                  : TyDbPlotSettings::kInches);
    // A refused layout never entered the database, so it is deleted; one that was accepted must be
    // closed instead.
    if (const Tyrn::ErrorStatus es = pLayouts->setAt(name, pLayout, layoutId); es != Tyrn::eOk) {
        delete pLayout;
        return es;
    }
    pLayout->close();
    // Completes the link in the other direction: the layout already names the block, and now the
    // block names the layout.
    pBlock->setLayoutId(layoutId);
    return Tyrn::eOk;
}

}

// ----- The database's layout dictionary and its default layouts

TyDbObjectId TyDbDatabase::layoutDictionaryId() const
{
    // The id stays null when the named objects dictionary cannot be opened or has no layout
    // dictionary, and callers find out when they try to open it.
    accessTyDbObjectForRead<TyDbDictionary> pNamedObjects(namedObjectsDictionaryId());
    TyDbObjectId id;
    if (pNamedObjects.statusCode() == Tyrn::eOk)
        pNamedObjects->getAt(kTyDbLayoutDictionary, id);
    return id;
}

// Sets up a new database: it creates the layout dictionary, then links model space to the model
// layout at tab 0 and paper space to "Layout1" at tab 1. The named objects dictionary and both
// blocks must exist before the call.
void tydbAddDefaultLayouts(TyDbDatabase* pDatabase)
{
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbDictionary* pLayouts = new TyDbDictionary;
    TyDbObjectId dictionaryId;
    pNamedObjects->setAt(kTyDbLayoutDictionary, pLayouts, dictionaryId);
    TyDbObjectPointer<TyDbBlockTableRecord> pModel(pDatabase->modelSpaceId(), TyDb::kForWrite);
    TyDbObjectPointer<TyDbBlockTableRecord> pPaper(pDatabase->paperSpaceId(), TyDb::kForWrite);
    TyDbObjectId layoutId;
    enterLayout(pLayouts, kTyDbModelLayoutName, 0, pModel, layoutId);
    enterLayout(pLayouts, u"Layout1", 1, pPaper, layoutId);
    // The dictionary is held by a plain pointer and is still open after setAt, so it has to be
    // closed by hand.
    pLayouts->close();
}

// ----- TyDbLayoutManager

TyDbLayoutManager* tydbLayoutManager()
{
    // One manager serves the whole program, created at the first call.
    static TyDbLayoutManager manager;
    return &manager;
}

// Calls the given function for each registered reactor, in the order of registration.
template <class Notify>
void TyDbLayoutManager::notify(Notify notification) const
{
    // The loop runs over a copy because a reactor may add or remove reactors from inside its
    // callback, which would invalidate iterators of mReactors. The search in the live list skips a
    // reactor that an earlier callback removed; one added meanwhile waits for the next notice.
    const std::vector<TyDbLayoutManagerReactor*> reactors = mReactors;
    for (TyDbLayoutManagerReactor* pReactor : reactors) {
        if (std::find(mReactors.begin(), mReactors.end(), pReactor) != mReactors.end())
            notification(pReactor);
    }
}

namespace {

constexpr const char16_t* kLayoutManagerName = u"TyDbLayoutManager";

// A reactor's class name for the trace, its base's when its class is not registered.
const char16_t* reactorClassName(const TyDbLayoutManagerReactor* pReactor)
{
    const TyRxClass* pClass = pReactor->isA();
    return pClass ? pClass->name() : TyDbLayoutManagerReactor::className();
}

}

// Ignores null and a reactor already in the list, so each gets a notice once. The list holds plain
// pointers and does not own them.
void TyDbLayoutManager::addReactor(TyDbLayoutManagerReactor* pReactor)
{
    if (!pReactor || std::find(mReactors.begin(), mReactors.end(), pReactor) != mReactors.end())
        return;
    mReactors.push_back(pReactor);
    TyRxTrace::record(TyRxTrace::kReactorAdded, reactorClassName(pReactor), kLayoutManagerName);
}

// An unknown pointer is ignored. A known one must still be a live object, because its class name
// is read for the trace after the removal.
void TyDbLayoutManager::removeReactor(TyDbLayoutManagerReactor* pReactor)
{
    const auto found = std::find(mReactors.begin(), mReactors.end(), pReactor);
    if (found == mReactors.end())
        return;
    mReactors.erase(found);
    TyRxTrace::record(TyRxTrace::kReactorRemoved, reactorClassName(pReactor), kLayoutManagerName);
}

// Forgets the reactors without deleting them and without trace records.
void TyDbLayoutManager::reset()
{
    mReactors.clear();
}

// Returns a null id for a missing database, a null name, an unreadable dictionary or an unknown
// name alike; callers read it as not found.
TyDbObjectId TyDbLayoutManager::findLayoutNamed(const char16_t* layoutName, const TyDbDatabase* pDatabase) const
{
    const TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb || !layoutName)
        return TyDbObjectId();
    accessTyDbObjectForRead<TyDbDictionary> pLayouts(pDb->layoutDictionaryId());
    TyDbObjectId id;
    if (pLayouts.statusCode() == Tyrn::eOk)
        pLayouts->getAt(layoutName, id);
    return id;
}

bool TyDbLayoutManager::layoutExists(const char16_t* layoutName, const TyDbDatabase* pDatabase) const
{
    return !findLayoutNamed(layoutName, pDatabase).isNull();
}

// The model layout is counted too, since it sits in the same dictionary.
int TyDbLayoutManager::countLayouts(const TyDbDatabase* pDatabase) const
{
    const TyDbDatabase* pDb = databaseOr(pDatabase);
    return pDb ? int(layoutsOf(pDb).size()) : 0;
}

// An unset or erased active layout falls back to the model layout, so a stale id in the database
// does no harm here.
TyDbObjectId TyDbLayoutManager::getActiveLayoutId(const TyDbDatabase* pDatabase) const
{
    const TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb)
        return TyDbObjectId();
    const TyDbObjectId active = pDb->imp()->mActiveLayout;
    return active.isNull() || active.isErased() ? modelLayoutOf(pDb) : active;
}

TyDbObjectId TyDbLayoutManager::getActiveLayoutBTRId(const TyDbDatabase* pDatabase) const
{
    LayoutFacts facts;
    if (readLayout(getActiveLayoutId(pDatabase), facts) != Tyrn::eOk)
        return TyDbObjectId();
    return facts.mBlock;
}

// When the model layout is active and allowModel is false, the name of the paper layout with the
// lowest tab order is given instead. With the model at 0 and others at 2 and 1, the one at 1 is
// chosen.
Tyrn::ErrorStatus TyDbLayoutManager::getActiveLayoutName(TyString& name, bool allowModel,
                                                         const TyDbDatabase* pDatabase) const
{
    const TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb)
        return Tyrn::eNoDatabase;
    LayoutFacts active;
    if (readLayout(getActiveLayoutId(pDb), active) != Tyrn::eOk)
        return Tyrn::eKeyNotFound;
    if (allowModel || active.mBlock != pDb->modelSpaceId()) {
        name = active.mName;
        return Tyrn::eOk;
    }
    LayoutFacts first;
    // Starting from the largest int lets the first layout with a lower order win; the strict
    // comparison then keeps the earlier one in dictionary order on a tie.
    first.mTabOrder = INT_MAX;
    for (const TyDbObjectId& layoutId : layoutsOf(pDb)) {
        LayoutFacts facts;
        if (readLayout(layoutId, facts) == Tyrn::eOk && facts.mBlock != pDb->modelSpaceId()
            && facts.mTabOrder < first.mTabOrder)
            first = facts;
    }
    // A valid layout name is never empty, so an empty one here means that no paper layout was
    // found.
    if (first.mName.isEmpty())
        return Tyrn::eKeyNotFound;
    name = first.mName;
    return Tyrn::eOk;
}

// Makes a paper space block and a layout for it, linked both ways. The two id arguments are set
// only on success.
Tyrn::ErrorStatus TyDbLayoutManager::createLayout(const char16_t* newLayoutName, TyDbObjectId& layoutId,
                                                  TyDbObjectId& blockTableRecordId, TyDbDatabase* pDatabase)
{
    TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb)
        return Tyrn::eNoDatabase;
    if (!tydbIsValidLayoutName(newLayoutName))
        return Tyrn::eInvalidInput;
    const TyString name(newLayoutName);
    // Worked out before the dictionary is opened for write, since lastTabOrder opens it for read
    // itself.
    const int tabOrder = lastTabOrder(pDb) + 1;
    {
        TyDbObjectPointer<TyDbDictionary> pLayouts(pDb->layoutDictionaryId(), TyDb::kForWrite);
        if (pLayouts.openStatus() != Tyrn::eOk)
            return pLayouts.openStatus();
        // Tested before the block is made, so a duplicate name needs no undoing.
        if (pLayouts->has(name))
            return Tyrn::eDuplicateKey;
        TyDbObjectPointer<TyDbBlockTable> pBlocks(pDb->blockTableId(), TyDb::kForWrite);
        if (pBlocks.openStatus() != Tyrn::eOk)
            return pBlocks.openStatus();
        TyDbBlockTableRecord* pNewBlock = new TyDbBlockTableRecord;
        pNewBlock->setName(newPaperSpaceName(pBlocks));
        TyDbObjectId blockId;
        // A block that the table refused still belongs to this function.
        if (const Tyrn::ErrorStatus es = pBlocks->add(blockId, pNewBlock); es != Tyrn::eOk) {
            delete pNewBlock;
            return es;
        }
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
        // The database now owns the block, which is still open; the pointer takes it over and
        // closes it at the end of the scope.
        pBlock.acquire(pNewBlock);
        TyDbObjectId newLayoutId;
        if (const Tyrn::ErrorStatus es = enterLayout(pLayouts, name, tabOrder, pBlock, newLayoutId); es != Tyrn::eOk) {
            // Without a layout the new block would be left over, so it is erased again.
            pBlock->erase();
            return es;
        }
        layoutId = newLayoutId;
        blockTableRecordId = blockId;
    }
    notify([&name, &layoutId](TyDbLayoutManagerReactor* pReactor) { pReactor->layoutCreated(name, layoutId); });
    return Tyrn::eOk;
}

// Erases a layout together with its block. If it was active, the model layout takes over.
Tyrn::ErrorStatus TyDbLayoutManager::deleteLayout(const char16_t* layoutName, TyDbDatabase* pDatabase)
{
    TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb)
        return Tyrn::eNoDatabase;
    const TyDbObjectId layoutId = findLayoutNamed(layoutName, pDb);
    if (layoutId.isNull())
        return Tyrn::eKeyNotFound;
    LayoutFacts facts;
    if (const Tyrn::ErrorStatus es = readLayout(layoutId, facts); es != Tyrn::eOk)
        return es;
    // The blocks of model space and of the current paper space must stay, so their layouts cannot
    // be deleted.
    if (facts.mBlock == pDb->modelSpaceId() || facts.mBlock == pDb->paperSpaceId())
        return Tyrn::eNotApplicable;
    // Sent while the layout is still intact, so reactors can read it. If a later step fails, no
    // layoutRemoved follows.
    notify([&facts, &layoutId](TyDbLayoutManagerReactor* pReactor) {
        pReactor->layoutToBeRemoved(facts.mName, layoutId);
    });
    const bool wasActive = pDb->imp()->mActiveLayout == layoutId;
    {
        // Dictionary, layout and block are opened for write before the first change, so an object
        // that cannot be opened stops the deletion with nothing altered.
        TyDbObjectPointer<TyDbDictionary> pLayouts(pDb->layoutDictionaryId(), TyDb::kForWrite);
        if (pLayouts.openStatus() != Tyrn::eOk)
            return pLayouts.openStatus();
        TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForWrite);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(facts.mBlock, TyDb::kForWrite);
        if (pBlock.openStatus() != Tyrn::eOk)
            return pBlock.openStatus();
        // The block goes first because its erase may be refused, and the layout is then still
        // whole.
        if (const Tyrn::ErrorStatus es = pBlock->erase(); es != Tyrn::eOk)
            return es;
        // The dictionary cannot reach the layout while it is open here: its owner is cleared
        // below.
        pLayouts->remove(layoutId);
        pLayout->setOwnerId(TyDbObjectId::kNull);
        pLayout->erase();
        if (wasActive)
            pDb->imp()->mActiveLayout.setNull();
    }
    // Reactors hear of the switch to the model layout before they hear that the old layout is
    // gone.
    if (wasActive) {
        const TyDbObjectId modelId = modelLayoutOf(pDb);
        notify([&modelId](TyDbLayoutManagerReactor* pReactor) {
            pReactor->layoutSwitched(kTyDbModelLayoutName, modelId);
        });
    }
    // The name comes from the copy taken at the start, as the layout itself is erased by now.
    notify([&facts, &layoutId](TyDbLayoutManagerReactor* pReactor) {
        pReactor->layoutRemoved(facts.mName, layoutId);
    });
    return Tyrn::eOk;
}

// Changes the dictionary key and the name stored in the layout together. The model layout keeps
// its name; the layout of the current paper space may be renamed, though it cannot be deleted.
Tyrn::ErrorStatus TyDbLayoutManager::renameLayout(const char16_t* oldName, const char16_t* newName,
                                                  TyDbDatabase* pDatabase)
{
    TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb)
        return Tyrn::eNoDatabase;
    const TyDbObjectId layoutId = findLayoutNamed(oldName, pDb);
    if (layoutId.isNull())
        return Tyrn::eKeyNotFound;
    LayoutFacts facts;
    if (const Tyrn::ErrorStatus es = readLayout(layoutId, facts); es != Tyrn::eOk)
        return es;
    if (facts.mBlock == pDb->modelSpaceId())
        return Tyrn::eNotApplicable;
    if (!tydbIsValidLayoutName(newName))
        return Tyrn::eInvalidInput;
    // Finding the layout itself under the new name is no conflict; only a different holder is.
    const TyDbObjectId holder = findLayoutNamed(newName, pDb);
    if (!holder.isNull() && holder != layoutId)
        return Tyrn::eDuplicateKey;
    const TyString renamed(newName);
    notify([&facts, &renamed, &layoutId](TyDbLayoutManagerReactor* pReactor) {
        pReactor->layoutToBeRenamed(facts.mName, renamed, layoutId);
    });
    {
        TyDbObjectPointer<TyDbDictionary> pLayouts(pDb->layoutDictionaryId(), TyDb::kForWrite);
        if (pLayouts.openStatus() != Tyrn::eOk)
            return pLayouts.openStatus();
        TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForWrite);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        // The key is changed first because the dictionary can refuse it. The stored name follows
        // with a text that has already passed the name check.
        if (const Tyrn::ErrorStatus es = pLayouts->setName(facts.mName, renamed); es != Tyrn::eOk)
            return es;
        pLayout->setLayoutName(renamed);
    }
    notify([&facts, &renamed, &layoutId](TyDbLayoutManagerReactor* pReactor) {
        pReactor->layoutRenamed(facts.mName, renamed, layoutId);
    });
    return Tyrn::eOk;
}

// Looks the name up and leaves the remaining checks and the switch to setCurrentLayoutId.
Tyrn::ErrorStatus TyDbLayoutManager::setCurrentLayout(const char16_t* layoutName, TyDbDatabase* pDatabase)
{
    const TyDbDatabase* pDb = databaseOr(pDatabase);
    if (!pDb)
        return Tyrn::eNoDatabase;
    const TyDbObjectId layoutId = findLayoutNamed(layoutName, pDb);
    if (layoutId.isNull())
        return Tyrn::eKeyNotFound;
    return setCurrentLayoutId(layoutId);
}

// Works in the database of the id, not in the working database.
Tyrn::ErrorStatus TyDbLayoutManager::setCurrentLayoutId(TyDbObjectId layoutId)
{
    if (!layoutId.isValid() || !layoutId.objectClass()->isDerivedFrom(TyDbLayout::desc()))
        return Tyrn::eInvalidInput;
    if (layoutId.isErased())
        return Tyrn::eWasErased;
    TyDbDatabase* pDb = layoutId.database();
    // Being a layout object is not enough: the id must also be listed in the layout dictionary of
    // its database.
    const std::vector<TyDbObjectId> layouts = layoutsOf(pDb);
    if (std::find(layouts.begin(), layouts.end(), layoutId) == layouts.end())
        return Tyrn::eInvalidInput;
    // Read before the switch, so an unreadable layout leaves the active one in place.
    LayoutFacts facts;
    if (const Tyrn::ErrorStatus es = readLayout(layoutId, facts); es != Tyrn::eOk)
        return es;
    // Choosing the layout that is already active succeeds without a notice. This includes the
    // model layout when it is active only by fallback.
    if (getActiveLayoutId(pDb) == layoutId)
        return Tyrn::eOk;
    pDb->imp()->mActiveLayout = layoutId;
    notify([&facts, &layoutId](TyDbLayoutManagerReactor* pReactor) {
        pReactor->layoutSwitched(facts.mName, layoutId);
    });
    return Tyrn::eOk;
}
