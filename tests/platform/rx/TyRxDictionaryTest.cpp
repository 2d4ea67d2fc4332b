/*
 * Tests the dictionary that maps names to runtime objects, and the registry built from such
 * dictionaries. The first tests use a local dictionary to settle what storing, replacing, removing
 * and iterating return. The later ones follow the system registry to the class and service
 * dictionaries, whose entries must be the very objects the global accessors return. The last one
 * checks that starting the runtime twice has no effect.
 */
#include "TyRxTestFixture.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxTrace.h"

#include <utility>

namespace {
using RxDictionary = RxTest;
using RxRegistry = RxTest;

TEST_F(RxDictionary, HoldsObjectsByName)
{
    // The entries in this test are local variables, so the dictionary must hold plain pointers and
    // never delete what it drops.
    TyRxDictionary dictionary;
    TyRxTestText first;
    TyRxTestText second;
    // atPut answers the object it displaced, and null when the key was new. Keys are
    // case-sensitive, so "key" does not find "Key".
    EXPECT_EQ(dictionary.atPut(u"Key", &first), nullptr);
    EXPECT_EQ(dictionary.at(u"Key"), &first);
    EXPECT_TRUE(dictionary.has(u"Key"));
    EXPECT_FALSE(dictionary.has(u"key"));
    EXPECT_EQ(dictionary.atPut(u"Key", &second), &first);
    EXPECT_EQ(dictionary.numEntries(), 1);
    EXPECT_EQ(dictionary.remove(u"Key"), &second);
    EXPECT_EQ(dictionary.remove(u"Key"), nullptr);
    EXPECT_FALSE(dictionary.has(u"Key"));
    EXPECT_EQ(dictionary.numEntries(), 0);
    EXPECT_EQ(dictionary.isA(), TyRxDictionary::desc());
}

TEST_F(RxDictionary, NullKeysAndObjectsChangeNothing)
{
    TyRxDictionary dictionary;
    TyRxTestText kept;
    TyRxTestText other;
    dictionary.atPut(u"Kept", &kept);
    struct Case {
        const char* what;
        const char16_t* key;
        TyRxObject* pObject;
    };
    const Case cases[] = {
        {"null key", nullptr, &other},
        {"empty key", u"", &other},
        {"null object over an entry", u"Kept", nullptr},
        {"null object under a new key", u"New", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Null is also the answer for a normal first insertion, so it does not prove a refusal.
        // The count and the kept entry are checked for that reason. Storing a null object is no
        // way to remove an entry.
        EXPECT_EQ(dictionary.atPut(c.key, c.pObject), nullptr);
        EXPECT_EQ(dictionary.numEntries(), 1);
        EXPECT_EQ(dictionary.at(u"Kept"), &kept);
    }
    EXPECT_EQ(dictionary.at(nullptr), nullptr);
    EXPECT_EQ(dictionary.remove(nullptr), nullptr);
    EXPECT_FALSE(dictionary.has(nullptr));
}

TEST_F(RxDictionary, IteratesInKeyOrderOverWhatItHeldWhenItStarted)
{
    TyRxDictionary dictionary;
    TyRxTestText a, b, c;
    // Inserted as b, c, a, so that the expected order a, b, c can only come from sorting by key.
    dictionary.atPut(u"b", &b);
    dictionary.atPut(u"c", &c);
    dictionary.atPut(u"a", &a);
    std::vector<std::pair<TyString, TyRxObject*>> seen;
    for (TyRxDictionaryIterator it(&dictionary); !it.done(); it.next()) {
        seen.emplace_back(it.key(), it.object());
        // The entry c is removed during the first step and still has to be visited, because the
        // iterator works on what the dictionary held at its start. The dictionary itself is left
        // with a and b.
        dictionary.remove(u"c");
    }
    const std::vector<std::pair<TyString, TyRxObject*>> expected = {{u"a", &a}, {u"b", &b}, {u"c", &c}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dictionary.numEntries(), 2);

    // Two entries are left, so the third next() steps past the end. The iterator must stay done
    // and answer null for key and object.
    TyRxDictionaryIterator end(&dictionary);
    end.next();
    end.next();
    end.next();
    EXPECT_TRUE(end.done());
    EXPECT_EQ(end.key(), nullptr);
    EXPECT_EQ(end.object(), nullptr);
    EXPECT_TRUE(TyRxDictionaryIterator(nullptr).done());
}

TEST_F(RxRegistry, HoldsTheClassAndServiceDictionaries)
{
    TyRxDictionary* pRegistry = tyrxSysRegistry();
    ASSERT_NE(pRegistry, nullptr);
    EXPECT_EQ(pRegistry->at(u"ClassDictionary"), tyrxClassDictionary());
    EXPECT_EQ(pRegistry->at(u"ServiceDictionary"), tyrxServiceDictionary());
    EXPECT_EQ(tyrxClassDictionary()->at(u"TyRxTestArc"), TyRxTestArc::desc());
    EXPECT_EQ(tyrxServiceDictionary()->at(u"DynamicLinker"), tyrxDynamicLinker());
    EXPECT_EQ(tyrxServiceDictionary()->at(u"TyRxEvent"), tyrxEvent());
    EXPECT_NE(tyrxDynamicLinker(), nullptr);
    EXPECT_NE(tyrxEvent(), nullptr);
}

TEST_F(RxRegistry, RegistersTheHostClassesUnderTheirParents)
{
    const std::pair<const char16_t*, const char16_t*> classes[] = {
        {u"TyRxObject", u""},
        {u"TyRxClass", u"TyRxObject"},
        {u"TyRxDictionary", u"TyRxObject"},
        {u"TyRxAttribute", u"TyRxObject"},
        {u"TyRxService", u"TyRxObject"},
        {u"TyRxDynamicLinker", u"TyRxService"},
        {u"TyRxEvent", u"TyRxService"},
        {u"TyRxEventReactor", u"TyRxObject"},
        {u"TyRxOverrule", u"TyRxObject"},
        {u"TyRxQueryXOverrule", u"TyRxOverrule"},
    };
    for (const auto& [name, parent] : classes) {
        SCOPED_TRACE(TyString(name).utf8());
        TyRxClass* pClass = tyrxFindTyRxClass(name);
        ASSERT_NE(pClass, nullptr);
        EXPECT_EQ(TyString(pClass->parentName()), TyString(parent));
        // The link has to agree with a lookup of the parent's name, so a class with the right name
        // but a missing or wrong pointer fails.
        EXPECT_EQ(pClass->myParent(), tyrxFindTyRxClass(parent));
    }
    EXPECT_TRUE(tyrxDynamicLinker()->isKindOf(TyRxService::desc()));
    EXPECT_TRUE(tyrxEvent()->isKindOf(TyRxService::desc()));
    EXPECT_EQ(tyrxSysRegistry()->isA(), TyRxDictionary::desc());
}

TEST_F(RxRegistry, StartingAgainChangesNothing)
{
    // The trace and the root descriptor are taken before the second start; a repeated registration
    // would show in one of them.
    const std::vector<TyString> before = TyRxTrace::snapshot();
    TyRxClass* pObjectClass = TyRxObject::desc();
    tyrxInitRuntime();
    EXPECT_EQ(TyRxTrace::snapshot(), before);
    EXPECT_EQ(TyRxObject::desc(), pObjectClass);
}
}
