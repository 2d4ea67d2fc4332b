// The model-documentation root dictionary of a drawing.
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbXrecord.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "md/TyMdHost.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks when the drawing's root dictionary is handed out, created or refused. Each test gets a
// fresh database on a freshly reset runtime and host, then calls halvornRootDictId with or without
// the create flag. It compares the answer with what the named-objects dictionary itself holds, so
// a returned id that was never entered under the key would show up.
class RootDictionary : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        tydbResetHostForTests();
        tymdInitHost();
        mpDatabase = std::make_unique<TyDbDatabase>();
    }
    void TearDown() override
    {
        // The database is destroyed while the host and runtime it was built on are still set up,
        // so the teardown order mirrors SetUp.
        mpDatabase.reset();
        tydbResetHostForTests();
        tyrxResetRuntimeForTests();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }

    // What the named-objects dictionary holds under the root's key.
    TyDbObjectId entry()
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(mpDatabase->namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId id;
        // The status is ignored on purpose of use: with no entry the id stays as constructed, and
        // the tests read that as null.
        pNamedObjects->getAt(kTyMdRootDictionaryKey, id);
        return id;
    }

    void enter(TyDbObject* pObject)
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        ASSERT_EQ(pNamedObjects->setAt(kTyMdRootDictionaryKey, pObject, id), Tyrn::eOk);
        pObject->close();
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
};

}

TEST_F(RootDictionary, IsMadeOnlyWhenAskedFor)
{
    // A null database gives a null id even when creation is asked for.
    EXPECT_TRUE(TyDbViewRepStandardUtil::halvornRootDictId(nullptr, true).isNull());
    EXPECT_TRUE(TyDbViewRepStandardUtil::halvornRootDictId(db(), false).isNull());
    EXPECT_TRUE(entry().isNull());

    const TyDbObjectId made = TyDbViewRepStandardUtil::halvornRootDictId(db(), true);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(entry(), made);
    EXPECT_EQ(made.objectClass(), TyDbDictionary::desc());
    EXPECT_EQ(TyDbViewRepStandardUtil::halvornRootDictId(db(), false), made);
    EXPECT_EQ(TyDbViewRepStandardUtil::halvornRootDictId(db(), true), made);
}

TEST_F(RootDictionary, AnErasedOneIsMadeAnewOnRequest)
{
    const TyDbObjectId first = TyDbViewRepStandardUtil::halvornRootDictId(db(), true);
    {
        // The inner scope closes the erased dictionary before the next lookup reaches it.
        TyDbObjectPointer<TyDbDictionary> pRoot(first, TyDb::kForWrite);
        ASSERT_EQ(pRoot->erase(), Tyrn::eOk);
    }
    EXPECT_TRUE(TyDbViewRepStandardUtil::halvornRootDictId(db(), false).isNull());
    const TyDbObjectId second = TyDbViewRepStandardUtil::halvornRootDictId(db(), true);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second, first);
    EXPECT_EQ(entry(), second);
}

TEST_F(RootDictionary, AnotherObjectUnderTheKeyIsNeitherTakenNorReplaced)
{
    enter(new TyDbXrecord);
    const TyDbObjectId foreign = entry();
    // The create flag does not help when an Xrecord holds the key: the answer is null and the
    // entry keeps its id.
    EXPECT_TRUE(TyDbViewRepStandardUtil::halvornRootDictId(db(), true).isNull());
    EXPECT_EQ(entry(), foreign);
    EXPECT_FALSE(foreign.isErased());
}
