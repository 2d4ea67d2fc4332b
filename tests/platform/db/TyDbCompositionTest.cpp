// The composition manager: its reactors see every object of a drawing, open for read, just before
// the drawing is written in either form and at every version, and what they put into an object
// is in the file; objects decompose themselves only for saves at older versions. And the
// drawing's modification value.
#include "TyDbTestFixture.h"

#include "db/TyDbCompositionManager.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"

#include <set>
#include <vector>

namespace {

// Puts the keepers' values aside as the save composes them, and notes every object it sees.
class KeepingReactor : public TyDbCompositionReactor {
public:
    // What was true of an object at the moment it was shown, copied out so it can be checked after
    // the save.
    struct Seen {
        uint64_t handle;
        bool readOnly;
        TyDb::TyDbDwgVersion version;
        bool textForm;
    };

    Tyrn::ErrorStatus onComposeObject(TyDbCompositionData* pData, TyDbObject* pObject) override
    {
        // Noted before anything is opened for write below, so readOnly tells how the manager
        // handed the object over and not what this reactor did to it.
        mSeen.push_back({pObject->objectId().handle().value(), pObject->isReadEnabled() && !pObject->isWriteEnabled(),
                         pData->dwgVersion(), pData->isTextForm()});
        TyDbTestKeeper* pKeeper = TyDbTestKeeper::cast(pObject);
        if (!pKeeper)
            return mAnswer;
        // putAside() changes the keeper, which arrives open for read only. The downgrade
        // afterwards gives it back in the state it came in, whether or not putAside() succeeded.
        pKeeper->upgradeOpen();
        const Tyrn::ErrorStatus es = pKeeper->putAside();
        pKeeper->downgradeOpen();
        // A failure of putAside() comes before the answer the test has set.
        return es != Tyrn::eOk ? es : mAnswer;
    }
    Tyrn::ErrorStatus onEndCompose(TyDbCompositionData*) override
    {
        ++mEnds;
        return Tyrn::eOk;
    }

    std::vector<Seen> mSeen;
    int mEnds = 0;
    // Returned for every object, so any status other than eOk refuses the save at the first one.
    Tyrn::ErrorStatus mAnswer = Tyrn::eOk;
};

enum class Form { binary, text };

}

// Notes the versions it is decomposed for.
class TyDbTestDecomposer : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestDecomposer);
    Tyrn::ErrorStatus decomposeForSave(TyDb::TyDbDwgVersion version, TyDbObject*& pReplaceObject,
                                       TyDbObjectId& replaceId, bool& exchangeXData) override
    {
        // The base class goes first, and if it fails the version is not noted.
        if (const Tyrn::ErrorStatus es = TyDbObject::decomposeForSave(version, pReplaceObject, replaceId, exchangeXData);
            es != Tyrn::eOk)
            return es;
        mVersions.push_back(version);
        // Off by default, so the object can be saved at older versions until a test asks for a
        // replacement.
        if (mOffersReplacement)
            pReplaceObject = new TyDbTestNote;
        return Tyrn::eOk;
    }
    std::vector<TyDb::TyDbDwgVersion> mVersions;
    bool mOffersReplacement = false;
};

TYRX_DXF_DEFINE_MEMBERS(TyDbTestDecomposer, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYTESTDECOMPOSER",
                        u"TyTest");

class CompositionTest : public DbTest {
protected:
    // The class is registered before the hierarchy is built, so that the build takes it in.
    void SetUp() override
    {
        DbTest::SetUp();
        TyDbTestDecomposer::rxInit();
        tyrxBuildClassHierarchy();
    }
    void TearDown() override
    {
        // The manager outlives the test, but the reactor is a member of it and must be taken out.
        // The pointer is null while a host without a manager is being imitated. A reactor that was
        // not attached only gives a status, which is ignored.
        if (TyDbCompositionManager* pManager = tydbCompositionManager())
            pManager->removeReactor(&mReactor);
        DbTest::TearDown();
    }

    Tyrn::ErrorStatus save(Form form, int version, const char* fileName)
    {
        return form == Form::binary ? db()->saveAs(pathOf(fileName), version) : db()->dxfOut(pathOf(fileName), version);
    }
    Tyrn::ErrorStatus open(TyDbDatabase& database, Form form, const char* fileName)
    {
        return form == Form::binary ? database.readDwgFile(pathOf(fileName)) : database.dxfIn(pathOf(fileName));
    }
    std::vector<int32_t> keptValuesIn(TyDbDatabase& database)
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(database.namedObjectsDictionaryId(), TyDb::kForRead);
        TyDbObjectId keeperId;
        pDictionary->getAt(u"Keeper", keeperId);
        TyDbObjectPointer<TyDbTestKeeper> pKeeper(keeperId, TyDb::kForRead);
        // A keeper that cannot be opened gives an empty list, which fails the caller's comparison
        // instead of reading through a bad pointer.
        return pKeeper.openStatus() == Tyrn::eOk ? pKeeper->values() : std::vector<int32_t>{};
    }

    KeepingReactor mReactor;
};

TEST_F(CompositionTest, ReactorsSeeEveryObjectOpenForReadAndWhatTheyPutInIsInTheFile)
{
    struct Case {
        Form form;
        int version;
    };
    const Case cases[] = {{Form::binary, TyDb::kDHL_CURRENT}, {Form::binary, 29}, {Form::text, TyDb::kDHL_CURRENT},
                          {Form::text, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.form == Form::binary ? "binary " : "text ") << c.version);
        // Each case needs a fresh drawing, so the base fixture is taken down and set up again by
        // hand. The class registration done in this fixture's own SetUp stays as it is.
        DbTest::TearDown();
        DbTest::SetUp();
        auto* pKeeper = new TyDbTestKeeper;
        pKeeper->setValues({7, -3, 11});
        addToDictionary(db(), u"Keeper", pKeeper);
        ASSERT_EQ(tydbCompositionManager()->addReactor(&mReactor), Tyrn::eOk);
        mReactor.mSeen.clear();
        mReactor.mEnds = 0;
        std::set<uint64_t> before;
        // Lists what is in the drawing before the save by trying each handle below the seed, which
        // is the next one to be given out. Passing false asks only for ids that exist, without
        // making new ones.
        for (uint64_t h = 1; h < db()->handseed().value(); ++h) {
            TyDbObjectId id;
            if (db()->getTyDbObjectId(id, false, TyDbHandle(h)) == Tyrn::eOk)
                before.insert(h);
        }

        ASSERT_EQ(save(c.form, c.version, "composed"), Tyrn::eOk);

        std::set<uint64_t> seen;
        for (const KeepingReactor::Seen& s : mReactor.mSeen) {
            seen.insert(s.handle);
            EXPECT_TRUE(s.readOnly);
            EXPECT_EQ(s.version, c.version);
            EXPECT_EQ(s.textForm, c.form == Form::text);
        }
        EXPECT_EQ(seen, before);
        // The set comparison shows that no object was left out or added; the equal sizes show that
        // none was seen twice.
        EXPECT_EQ(mReactor.mSeen.size(), before.size());
        EXPECT_EQ(mReactor.mEnds, 1);
        TyDbDatabase reopened(false);
        ASSERT_EQ(open(reopened, c.form, "composed"), Tyrn::eOk);
        EXPECT_EQ(keptValuesIn(reopened), (std::vector<int32_t>{7, -3, 11}));
        // The next case adds the same reactor again, and that would fail with eDuplicateKey if it
        // were still held.
        tydbCompositionManager()->removeReactor(&mReactor);
    }
}

TEST_F(CompositionTest, AReactorsRefusalStopsTheSaveAndLeavesTheOldFile)
{
    ASSERT_EQ(db()->saveAs(pathOf("kept")), Tyrn::eOk);
    const std::vector<uint8_t> old = bytesOf("kept");
    // The drawing is changed after the first save, so that a rewritten file would not simply match
    // the old bytes.
    addToDictionary(db(), u"Keeper", new TyDbTestKeeper);
    mReactor.mAnswer = Tyrn::eInvalidInput;
    ASSERT_EQ(tydbCompositionManager()->addReactor(&mReactor), Tyrn::eOk);

    EXPECT_EQ(db()->saveAs(pathOf("kept")), Tyrn::eInvalidInput);
    EXPECT_EQ(db()->dxfOut(pathOf("kept")), Tyrn::eInvalidInput);
    EXPECT_EQ(bytesOf("kept"), old);
    // A refused save does not reach the end notice, so a reactor cannot count on onEndCompose() to
    // tidy up after a refusal.
    EXPECT_EQ(mReactor.mEnds, 0);
}

TEST_F(CompositionTest, ReactorsAreHeldOnceAndAHostWithoutAManagerSavesWithoutThem)
{
    TyDbCompositionManager* pManager = tydbCompositionManager();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(pManager->addReactor(nullptr), Tyrn::eNullObjectPointer);
    EXPECT_EQ(pManager->addReactor(&mReactor), Tyrn::eOk);
    EXPECT_EQ(pManager->addReactor(&mReactor), Tyrn::eDuplicateKey);

    tydbSetCompositionManagerPresentForTests(false);
    EXPECT_EQ(tydbCompositionManager(), nullptr);
    EXPECT_EQ(db()->saveAs(pathOf("plain")), Tyrn::eOk);
    // The reactor is still registered at this point; it hears nothing because the save finds no
    // manager.
    EXPECT_TRUE(mReactor.mSeen.empty());

    // The switch is global, so it is put back here for the tests that follow. Registrations
    // survive it, as the next line shows.
    tydbSetCompositionManagerPresentForTests(true);
    EXPECT_TRUE(pManager->hasReactor(&mReactor));
    EXPECT_EQ(pManager->removeReactor(&mReactor), Tyrn::eOk);
    EXPECT_EQ(pManager->removeReactor(&mReactor), Tyrn::eKeyNotFound);
}

TEST_F(CompositionTest, ObjectsDecomposeOnlyForOlderVersions)
{
    auto* pDecomposer = new TyDbTestDecomposer;
    const TyDbObjectId id = addToDictionary(db(), u"Decomposer", pDecomposer);
    ASSERT_EQ(db()->saveAs(pathOf("a"), TyDb::kDHL_CURRENT), Tyrn::eOk);
    ASSERT_EQ(db()->saveAs(pathOf("b"), 31), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("c"), TyDb::kDHL_CURRENT), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("d"), 29), Tyrn::eOk);
    // Four saves, two notes: 31 from the binary form and 29 from the text form. The two saves at
    // the current version leave no trace.
    EXPECT_EQ(pDecomposer->mVersions, (std::vector<TyDb::TyDbDwgVersion>{TyDb::TyDbDwgVersion(31), TyDb::TyDbDwgVersion(29)}));

    ASSERT_EQ(db()->saveAs(pathOf("e")), Tyrn::eOk);
    const std::vector<uint8_t> old = bytesOf("e");
    pDecomposer->mOffersReplacement = true;
    // An object that offers another in its place makes the older save fail, and the file already
    // on disk keeps its bytes.
    EXPECT_EQ(db()->saveAs(pathOf("e"), 29), Tyrn::eNotApplicable);
    EXPECT_EQ(bytesOf("e"), old);
    EXPECT_TRUE(id.isValid());
}

TEST_F(CompositionTest, DbmodFollowsChangesAndSavesAndIsSetAsGiven)
{
    EXPECT_EQ(tydbGetDbmod(nullptr), 0);
    EXPECT_EQ(tydbSetDbmod(nullptr, 0), Tyrn::eNullObjectPointer);
    ASSERT_EQ(db()->saveAs(pathOf("saved")), Tyrn::eOk);
    EXPECT_EQ(tydbGetDbmod(db()), 0);

    addToDictionary(db(), u"Note", new TyDbTestNote);
    // Equality, not a bit test: adding an object sets this flag and no other.
    EXPECT_EQ(tydbGetDbmod(db()), kTyDbDbmodObjects);
    EXPECT_TRUE(db()->isModified());

    EXPECT_EQ(tydbSetDbmod(db(), 0), Tyrn::eOk);
    EXPECT_FALSE(db()->isModified());
    // The value is stored as given, and any value but 0 counts as modified: 0 clears isModified(),
    // 5 sets it again.
    EXPECT_EQ(tydbSetDbmod(db(), 5), Tyrn::eOk);
    EXPECT_EQ(tydbGetDbmod(db()), 5);
    EXPECT_TRUE(db()->isModified());

    TyDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(pathOf("saved")), Tyrn::eOk);
    // Reading a file fills the drawing with objects but does not count as a change to it.
    EXPECT_EQ(tydbGetDbmod(&reopened), 0);
}
