/*
 * Checks seven small classes around a drawing view at three levels: their runtime registration,
 * the subclass markers in their text records, and their class identity after a drawing is
 * reopened. A table of descriptors drives the registration tests. The marker tests write into a
 * memory filer, rewind it and read from the start, with the base object's part first and the
 * subclass markers behind it. The last test puts four of the classes into a dictionary and looks
 * them up again in the reopened database, once for the binary form and once for the text form.
 */
#include "ViewRepDbSupport.h"

#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepCutDefinition.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepModelPlaneDef.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepOrientationDef.h"
#include "viewrep/TyDbViewRepProjectionDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <vector>

namespace {

using ViewRepCompanionClasses = ViewRepDbTest;

// One row of expected registration data. The two function pointers hold static members of the
// class under test, so one loop can serve classes that share no common static interface.
struct ClassCase {
    TyRxClass* (*desc)();
    void (*rxInit)();
    const char16_t* name;
    const char16_t* parent;
    const char16_t* dxfName;
};

// A class that derives from another one in this table names that class as its parent, not
// TyDbObject: the projection and model-plane rows name the orientation definition, the section and
// detail rows the cut definition. A new class needs a row here to be covered by both registration
// tests.
const ClassCase kClasses[] = {
    {TyDbViewRepOrientation::desc, TyDbViewRepOrientation::rxInit, u"TyDbViewRepOrientation", u"TyDbObject",
     u"TYDBVIEWREPORIENTATION"},
    {TyDbViewRepOrientationDef::desc, TyDbViewRepOrientationDef::rxInit, u"TyDbViewRepOrientationDef", u"TyDbObject",
     u"TYDBVIEWREPORIENTATIONDEF"},
    {TyDbViewRepProjectionDef::desc, TyDbViewRepProjectionDef::rxInit, u"TyDbViewRepProjectionDef",
     u"TyDbViewRepOrientationDef", u"TYDBVIEWREPPROJECTIONDEF"},
    {TyDbViewRepModelPlaneDef::desc, TyDbViewRepModelPlaneDef::rxInit, u"TyDbViewRepModelPlaneDef",
     u"TyDbViewRepOrientationDef", u"TYDBVIEWREPMODELPLANEDEF"},
    {TyDbViewRepCutDefinition::desc, TyDbViewRepCutDefinition::rxInit, u"TyDbViewRepCutDefinition", u"TyDbObject",
     u"TYDBVIEWREPCUTDEFINITION"},
    {TyDbViewRepSectionDefinition::desc, TyDbViewRepSectionDefinition::rxInit, u"TyDbViewRepSectionDefinition",
     u"TyDbViewRepCutDefinition", u"TYDBVIEWREPSECTIONDEFINITION"},
    {TyDbViewRepDetailDefinition::desc, TyDbViewRepDetailDefinition::rxInit, u"TyDbViewRepDetailDefinition",
     u"TyDbViewRepCutDefinition", u"TYDBVIEWREPDETAILDEFINITION"},
};

// The subclass markers of a record, in the order they were written.
std::vector<TyString> markersOf(const TyDbObject& object)
{
    // The object is filed whole through the virtual call, so the list holds the markers of its
    // parents as well as its own.
    TyDbMemoryDxfFiler filer;
    // EXPECT is used because the ASSERT macros return without a value and can't stand in a
    // function that returns a vector. After a failed write the loop below still runs on whatever
    // was filed.
    EXPECT_EQ(object.dxfOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    std::vector<TyString> markers;
    resbuf item{};
    while (filer.readItem(&item) == Tyrn::eOk) {
        // Group code 100 is the DXF subclass marker, and its value is the class name. Groups with
        // other codes are passed over, so data fields don't disturb the comparison.
        if (item.restype == 100)
            markers.emplace_back(item.resval.rstring);
    }
    return markers;
}

}

TEST_F(ViewRepCompanionClasses, RegisterWithTheModulesVersionsProxyFlagsAndNames)
{
    // The version pair, application name and proxy flags are the same for the whole table and
    // therefore stand in the loop, not in the rows. A class registered with other values would
    // need columns of its own.
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(TyString(c.name).utf8());
        const TyRxClass* pClass = c.desc();
        // Stops the test here, since the following lines dereference the descriptor.
        ASSERT_NE(pClass, nullptr);
        EXPECT_EQ(pClass, tyrxFindTyRxClass(c.name));
        EXPECT_EQ(TyString(pClass->parentName()), TyString(c.parent));
        // The parent is checked twice: by the name given at registration and by the descriptor it
        // was linked to. The second check fails if the name is right but the link leads elsewhere.
        EXPECT_EQ(pClass->myParent(), tyrxFindTyRxClass(c.parent));
        EXPECT_EQ(TyString(pClass->dxfName()), TyString(c.dxfName));
        EXPECT_EQ(TyString(pClass->appName()), TyString(u"TyDezirOzoObj"));
        EXPECT_EQ(pClass->dwgVersion(), 33);
        EXPECT_EQ(pClass->maintenanceVersion(), 427);
        EXPECT_EQ(pClass->proxyFlags(), 129u);
        std::unique_ptr<TyRxObject> pMade(pClass->create());
        ASSERT_NE(pMade, nullptr);
        // The factory must make the class itself. An object of the parent class would also be
        // non-null, so the exact descriptor is compared.
        EXPECT_EQ(pMade->isA(), pClass);
    }
}

TEST_F(ViewRepCompanionClasses, RegisteringAgainKeepsTheOneDescriptorOfEachClass)
{
    // The descriptors are collected for the whole table before the first repeated registration.
    // Comparing after the whole second pass also catches a registration that replaces the
    // descriptor of another row.
    std::vector<const TyRxClass*> before;
    for (const ClassCase& c : kClasses)
        before.push_back(c.desc());
    for (const ClassCase& c : kClasses)
        c.rxInit();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(kClasses[i].desc(), before[i]);
}

TEST_F(ViewRepCompanionClasses, OrientationDefinitionsAnswerTheirKind)
{
    const TyDbViewRepOrientationDef plain;
    const TyDbViewRepProjectionDef projection;
    const TyDbViewRepModelPlaneDef modelPlane;
    // The objects are reached through pointers to the base class, so the kind has to come from the
    // object and not from the type of the pointer.
    const TyDbViewRepOrientationDef* definitions[] = {&plain, &projection, &modelPlane};
    const TyDbViewRepOrientationDef::OrientationDefType kinds[] = {
        TyDbViewRepOrientationDef::kOrientationDef, TyDbViewRepOrientationDef::kProjectionDef,
        TyDbViewRepOrientationDef::kModelPlaneDef};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(definitions[i]->type(), kinds[i]);
        // Pins the numeric values as well: plain is 0, projection is 1 and model plane is 2.
        // Reordering the enumerators breaks this line even if type() still agrees with them.
        EXPECT_EQ(int(kinds[i]), i);
    }
    // A cast down to a class the object doesn't have gives null, while a cast up to the base gives
    // back the same object.
    EXPECT_EQ(TyDbViewRepProjectionDef::cast(&plain), nullptr);
    EXPECT_EQ(TyDbViewRepOrientationDef::cast(&modelPlane), &modelPlane);
}

TEST_F(ViewRepCompanionClasses, EachClassWritesItsMarkerAfterItsParentsPart)
{
    // The expected list has one entry because the base object's part contributes no marker of its
    // own. Derived classes give two, with the parent's first.
    EXPECT_EQ(markersOf(TyDbViewRepOrientationDef()), std::vector<TyString>({u"TyDbViewRepOrientationDef"}));
    EXPECT_EQ(markersOf(TyDbViewRepProjectionDef()),
              std::vector<TyString>({u"TyDbViewRepOrientationDef", u"TyDbViewRepProjectionDef"}));
    EXPECT_EQ(markersOf(TyDbViewRepModelPlaneDef()),
              std::vector<TyString>({u"TyDbViewRepOrientationDef", u"TyDbViewRepModelPlaneDef"}));
    EXPECT_EQ(markersOf(TyDbViewRepCutDefinition()), std::vector<TyString>({u"TyDbViewRepCutDefinition"}));
    EXPECT_EQ(markersOf(TyDbViewRepSectionDefinition()),
              std::vector<TyString>({u"TyDbViewRepCutDefinition", u"TyDbViewRepSectionDefinition"}));
    EXPECT_EQ(markersOf(TyDbViewRepDetailDefinition()),
              std::vector<TyString>({u"TyDbViewRepCutDefinition", u"TyDbViewRepDetailDefinition"}));
}

TEST_F(ViewRepCompanionClasses, MarkerOnlyRecordsAreRefusedWithoutTheirOwnMarker)
{
    struct Case {
        const char* what;
        // Each lambda casts to TyDbObject* because a lambda converts to this function pointer only
        // if its return type is exactly the same.
        TyDbObject* (*make)();
        std::vector<const char16_t*> markers;   // written after the base object's part
        Tyrn::ErrorStatus expected;
    };
    // For example, the projection under the model-plane marker passes its parent's part with the
    // first marker, then meets a second one that isn't its own and answers eMissingDxfField.
    const Case cases[] = {
        {"plain definition, whole", [] { return (TyDbObject*)new TyDbViewRepOrientationDef; },
         {u"TyDbViewRepOrientationDef"}, Tyrn::eOk},
        {"plain definition without marker", [] { return (TyDbObject*)new TyDbViewRepOrientationDef; }, {},
         Tyrn::eMissingDxfField},
        {"projection, whole", [] { return (TyDbObject*)new TyDbViewRepProjectionDef; },
         {u"TyDbViewRepOrientationDef", u"TyDbViewRepProjectionDef"}, Tyrn::eOk},
        {"projection without its own marker", [] { return (TyDbObject*)new TyDbViewRepProjectionDef; },
         {u"TyDbViewRepOrientationDef"}, Tyrn::eMissingDxfField},
        {"projection under the model-plane marker", [] { return (TyDbObject*)new TyDbViewRepProjectionDef; },
         {u"TyDbViewRepOrientationDef", u"TyDbViewRepModelPlaneDef"}, Tyrn::eMissingDxfField},
        {"model plane without its parent's marker answers the parent's status",
         [] { return (TyDbObject*)new TyDbViewRepModelPlaneDef; }, {u"TyDbViewRepModelPlaneDef"},
         Tyrn::eMissingDxfField},
        {"cut definition, whole", [] { return (TyDbObject*)new TyDbViewRepCutDefinition; },
         {u"TyDbViewRepCutDefinition"}, Tyrn::eOk},
        {"cut definition without marker", [] { return (TyDbObject*)new TyDbViewRepCutDefinition; }, {},
         Tyrn::eMissingDxfField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TyDbObject> pObject(c.make());
        TyDbMemoryDxfFiler record;
        // The qualified call bypasses the override and files just the base object's part. The
        // markers of the case then follow by hand, which lets a record lack one or carry a wrong
        // one.
        pObject->TyDbObject::dxfOutFields(&record);
        for (const char16_t* marker : c.markers)
            record.writeSubclassData(marker);
        record.rewind();
        EXPECT_EQ(pObject->dxfInFields(&record), c.expected);
    }
}

// The parameter picks the form of the saved drawing: false for binary, true for text.
class ViewRepCompanionDrawing : public ViewRepDbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewRepCompanionDrawing, DefinitionsComeBackAsTheirOwnClassFromAReopenedDrawing)
{
    TyDbDatabase database;
    const char16_t* keys[] = {u"PLAIN", u"PROJECTION", u"MODELPLANE", u"CUT"};
    addToDictionary(database, keys[0], new TyDbViewRepOrientationDef);
    addToDictionary(database, keys[1], new TyDbViewRepProjectionDef);
    addToDictionary(database, keys[2], new TyDbViewRepModelPlaneDef);
    addToDictionary(database, keys[3], new TyDbViewRepCutDefinition);
    // Kept in the order of the keys above, since the loop pairs the two arrays by index.
    const TyRxClass* classes[] = {TyDbViewRepOrientationDef::desc(), TyDbViewRepProjectionDef::desc(),
                                  TyDbViewRepModelPlaneDef::desc(), TyDbViewRepCutDefinition::desc()};
    std::unique_ptr<TyDbDatabase> pReopened = reopened(database, GetParam());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(TyString(keys[i]).utf8());
        // Opened as TyDbObject so that an object of the wrong class still opens and shows up in
        // the isA comparison.
        TyDbObjectPointer<TyDbObject> pObject(idAt(*pReopened, keys[i]), TyDb::kForRead);
        ASSERT_EQ(pObject.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pObject->isA(), classes[i]);
    }
    // Opening the projection through its parent class must work too, and type() must still answer
    // the derived kind.
    TyDbObjectPointer<TyDbViewRepOrientationDef> pProjection(idAt(*pReopened, keys[1]), TyDb::kForRead);
    ASSERT_EQ(pProjection.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pProjection->type(), TyDbViewRepOrientationDef::kProjectionDef);
}

// The generator gives the instances readable names, so a failure shows which form broke.
INSTANTIATE_TEST_SUITE_P(Forms, ViewRepCompanionDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Text" : "Binary"); });
