// The exported functions that read and assign the view style of view symbols.
#include "assoc/TyDbAssocObjectPointer.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbHostApplicationServices.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"

namespace {

constexpr int kSectionKind = 1;
constexpr int kDetailKind = 2;

// The classes of the concrete symbols, by name: a kind whose class is not registered has no
// symbols.
bool isOfClassNamed(const TyRxObject* pObject, const char16_t* className)
{
    const TyRxClass* pClass = tyrxFindTyRxClass(className);
    return pClass && pObject->isKindOf(pClass);
}

bool styleIsOfClass(const TyDbObjectId& styleId, const TyRxClass* pClass)
{
    return styleId.objectClass() && styleId.objectClass()->isDerivedFrom(pClass);
}

// Whether the style and kind fit the symbol: section styles with kind 1 for section symbols,
// detail styles with kind 2 for detail symbols.
bool styleFits(const TyDbViewSymbol* pSymbol, const TyDbObjectId& styleId, int kind)
{
    if (kind == kSectionKind)
        return styleIsOfClass(styleId, TyDbSectionViewStyle::desc()) && isOfClassNamed(pSymbol, u"TyDbSectionSymbol");
    if (kind == kDetailKind)
        return styleIsOfClass(styleId, TyDbDetailViewStyle::desc()) && isOfClassNamed(pSymbol, u"TyDbDetailSymbol");
    return false;
}

// A write lock of the document taken on first need and released at the end.
class DocumentLock {
public:
    DocumentLock(TyApDocManager* pManager, TyApDocument* pDocument) : mpManager(pManager), mpDocument(pDocument) {}
    ~DocumentLock()
    {
        if (mLocked)
            mpManager->unlockDocument(mpDocument);
    }
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    bool take()
    {
        if (mLocked)
            return true;
        mLocked = mpManager->lockDocument(mpDocument, TyAp::kWrite, nullptr, nullptr, true) == Tyrn::eOk;
        return mLocked;
    }

private:
    TyApDocManager* mpManager;
    TyApDocument* mpDocument;
    bool mLocked = false;
};

}

bool TyDezirOzoGetViewStyleForEntity(const TyDbEntity* pEntity, TyDbObjectId& styleId, int& kind)
{
    const TyDbViewSymbol* pSymbol = TyDbViewSymbol::cast(pEntity);
    if (!pSymbol)
        return false;
    styleId = pSymbol->symbolStyleId();
    kind = 0;
    if (styleIsOfClass(styleId, TyDbSectionViewStyle::desc()))
        kind = kSectionKind;
    else if (styleIsOfClass(styleId, TyDbDetailViewStyle::desc()))
        kind = kDetailKind;
    return true;
}

bool TyDezirOzoSetViewStyleForEntities(const TyDbObjectIdArray& symbolIds, const TyDbObjectId& styleId, int kind)
{
    if (symbolIds.isEmpty())
        return false;
    TyDbInternalApplicationInterface* pApplication = tydbHostApplicationServices()->internalApplicationInterface();
    TyApDocManager* pManager = pApplication ? pApplication->documentManager() : nullptr;
    if (!pManager)
        return false;
    TyApDocument* pDocument = pManager->document(symbolIds.first().database());
    if (!pDocument)
        return false;
    DocumentLock lock(pManager, pDocument);
    bool fullyDone = true;
    for (const TyDbObjectId& symbolId : symbolIds) {
        TyDbAssocObjectPointer<TyDbViewSymbol> pSymbol(symbolId, TyDb::kForWrite);
        if (pSymbol.openStatus() != Tyrn::eOk)
            continue;
        if (!styleFits(pSymbol.object(), styleId, kind)) {
            fullyDone = false;
            continue;
        }
        if (!lock.take())
            return false;
        pSymbol->setSymbolStyleId(styleId);
    }
    if (!fullyDone)
        return false;
    pApplication->updateChangedGraphics();
    pApplication->updateDisplay();
    return true;
}
