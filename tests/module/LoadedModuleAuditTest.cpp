// The host's audit of a drawing of views, opened with the real module loaded as the host loads
// it: the views' companions are of the module's classes only when the module's registration pass
// registered them, and a view whose companions are not is erased when the audit fixes errors.
#include "ModuleLoadingFixture.h"

#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"

#include <memory>
#include <string_view>
#include <vector>

namespace {

// An object of one of the loaded module's classes; this program does not link the module's
// code, so it makes them through their class descriptors, as a drawing being read does.
template <class HostBase>
HostBase* newModuleObject(const char16_t* className)
{
    const TyRxClass* pClass = tyrxFindTyRxClass(className);
    return pClass ? dynamic_cast<HostBase*>(pClass->create()) : nullptr;
}

TyDbObjectId appendTo(TyDbObjectId blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

// Files the object (open for write) back in from its own text record in which the soft pointers
// after the subclass marker `className` are `pointers`, the first ones replaced and the rest
// appended: the module's own reading gives the object its companions.
void refileWithPointers(TyDbObject* pObject, const char16_t* className, const std::vector<TyDbObjectId>& pointers)
{
    TyDbMemoryDxfFiler written(pObject->database());
    ASSERT_EQ(pObject->dxfOutFields(&written), Tyrn::eOk);
    written.rewind();
    TyDbMemoryDxfFiler edited(pObject->database());
    bool afterMarker = false;
    size_t next = 0;
    resbuf item = {};
    while (written.readItem(&item) == Tyrn::eOk) {
        const bool replaced = afterMarker && item.restype == TyDb::kDxfSoftPointerId && next < pointers.size();
        if (replaced)
            edited.writeObjectId(TyDb::kDxfSoftPointerId, pointers[next++]);
        else
            edited.writeItem(item);
        if (item.restype == TyDb::kDxfSubclass && std::u16string_view(item.resval.rstring) == className)
            afterMarker = true;
    }
    for (; next < pointers.size(); ++next)
        edited.writeObjectId(TyDb::kDxfSoftPointerId, pointers[next]);
    edited.rewind();
    ASSERT_EQ(pObject->dxfInFields(&edited), Tyrn::eOk);
}

class LoadedModuleAudit : public ModuleLoadingTest {
protected:
    // A view with its block reference, drawn in a viewport, and its border: sound in every
    // companion the audit checks, unless its border is not one and the viewport stands in.
    void addView(TyDbDatabase& database, const char16_t* key, bool soundBorder = true)
    {
        const TyDbObjectId viewportId = appendTo(database.paperSpaceId(), new TyDbViewport);
        auto* pBlockReference = newModuleObject<TyDbBlockReference>(u"TyDbViewRepBlockReference");
        auto* pBorder = newModuleObject<TyDbEntity>(u"TyDbViewBorder");
        auto* pView = newModuleObject<TyDbObject>(u"TyDbViewRep");
        ASSERT_TRUE(pBlockReference && pBorder && pView) << "a class of the views is not registered";

        const TyDbObjectId blockReferenceId = appendTo(database.modelSpaceId(), pBlockReference);
        TyDbObjectPointer<TyDbBlockReference> pReference(blockReferenceId, TyDb::kForWrite);
        refileWithPointers(pReference.object(), u"TyDbViewRepBlockReference", {viewportId});
        pReference.close();
        const TyDbObjectId borderId = appendTo(database.paperSpaceId(), pBorder);
        TyDbObjectPointer<TyDbEntity> pFiledBorder(borderId, TyDb::kForWrite);
        refileWithPointers(pFiledBorder.object(), u"TyDbViewBorder", {viewportId});
        pFiledBorder.close();

        TyDbObjectPointer<TyDbDictionary> pDictionary(database.namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId viewId;
        ASSERT_EQ(pDictionary->setAt(key, pView, viewId), Tyrn::eOk);
        refileWithPointers(pView, u"TyDbViewRep", {blockReferenceId, soundBorder ? borderId : viewportId});
        pView->close();
    }

    std::unique_ptr<TyDbDatabase> savedAndOpened(TyDbDatabase& database)
    {
        const TyString path = tyFromPosixPath((mFolder.path() / "views.dwg").string());
        EXPECT_EQ(database.saveAs(path), Tyrn::eOk);
        auto pOpened = std::make_unique<TyDbDatabase>(false);
        EXPECT_EQ(pOpened->readDwgFile(path), Tyrn::eOk);
        return pOpened;
    }

    static TyDbObjectId idAt(TyDbDatabase& database, const char16_t* key)
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(database.namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        pDictionary->getAt(key, id);
        return id;
    }
};

// The view whose border is not one shows that the audit did check and fix the views.
TEST_F(LoadedModuleAudit, FixingAReopenedDrawingKeepsEverySoundView)
{
    layOutModule();
    ASSERT_TRUE(loadModule());
    const char16_t* const soundKeys[] = {u"VIEW A", u"VIEW B"};
    {
        TyDbDatabase made;
        for (const char16_t* key : soundKeys)
            addView(made, key);
        addView(made, u"VIEW WITHOUT BORDER", false);
        ASSERT_FALSE(HasFatalFailure());
        std::unique_ptr<TyDbDatabase> pOpened = savedAndOpened(made);

        TyDbAuditInfo info(true);
        EXPECT_EQ(pOpened->audit(&info), Tyrn::eAuditFixedAll);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), 1);
        for (const char16_t* key : soundKeys) {
            SCOPED_TRACE(TyString(key).utf8());
            const TyDbObjectId viewId = idAt(*pOpened, key);
            ASSERT_FALSE(viewId.isNull());
            EXPECT_EQ(viewId.objectClass(), tyrxFindTyRxClass(u"TyDbViewRep"));
            EXPECT_FALSE(viewId.isErased()) << "the audit erased a sound view";
        }
        EXPECT_TRUE(idAt(*pOpened, u"VIEW WITHOUT BORDER").isErased());
    }
    EXPECT_TRUE(unloadModule());
}

}
