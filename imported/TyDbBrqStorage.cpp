/*
 * Finds, creates and erases a root dictionary kept under a fixed key in the database's named
 * objects dictionary, and converts names to dictionary keys and back. A storage's key is its name
 * behind a "$"; a stream's name is escaped so that its key cannot be taken for a storage or for
 * the class id. The lookups all go through rootDictId, and nothing is cached between calls.
 */
#include "imported/TyDbBrqStorage.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSymbolUtilities.h"
#include "TyHvBrqShared.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* kRootKey = u"HV_BRQ_DICT_ROOT";
constexpr const char16_t* kClassIdKey = u"CLSID__A3F8218D-26B2-4968-A64E-E433C7C72F82";
constexpr char16_t kStoragePrefix = u'$';

TyString escaped(char16_t ch)
{
    // Writes the character's decimal code in braces: "$" becomes {36} and "{" becomes {123}.
    return TyString::format(u"{%d}", int(ch));
}

bool rejectedByHost(char16_t ch)
{
    return TyDbSymbolUtilities::servicesPtr106()->validate(TyString(ch), false) != Tyrn::eOk;
}

// Braces are the escape's own marks and a leading "$" marks a storage: neither may stand in a
// stream's key as itself.
bool needsEscape(char16_t ch, bool leading)
{
    return ch == u'{' || ch == u'}' || (leading && ch == kStoragePrefix) || rejectedByHost(ch);
}

// The number after an opening brace, read as strtol reads base 10 (leading white space, a sign,
// digits up to the first other character); the closing brace ends it in any case.
long decimalCode(const TyString& text, int start, int end)
{
    std::string narrow;
    for (int i = start; i < end; ++i) {
        const char16_t ch = text.getAt(i);
        // Characters beyond ASCII become a byte that stops strtol. Plain narrowing could turn one
        // into a digit, as U+0130 would become "0".
        narrow += ch < 0x80 ? char(ch) : '\x01';
    }
    return std::strtol(narrow.c_str(), nullptr, 10);
}

}

TyString TyDbBrqStorage::dictionaryRootName()
{
    return kRootKey;
}

TyString TyDbBrqStorage::classIdKey()
{
    return kClassIdKey;
}

// A missing root gives eKeyNotFound unless create is set; other lookup failures are returned
// either way.
Tyrn::ErrorStatus TyDbBrqStorage::rootDictId(TyDbDatabase* pDatabase, bool create, TyDbObjectId& id)
{
    if (!pDatabase)
        return Tyrn::eNoDatabase;
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDatabase->namedObjectsDictionaryId(), TyDb::kForRead);
    if (pNamedObjects.openStatus() != Tyrn::eOk)
        return pNamedObjects.openStatus();
    const Tyrn::ErrorStatus found = tyhvLiveEntry(pNamedObjects.object(), kRootKey, id);
    if (found != Tyrn::eKeyNotFound || !create)
        return found;
    TyDbObjectPointer<TyDbDictionary> pRoot;
    pRoot.create();
    // The named objects dictionary is opened for write only around the insertion, so finding an
    // existing root needs read access alone. It is downgraded whether or not setAt succeeds.
    if (const Tyrn::ErrorStatus es = pNamedObjects->upgradeOpen(); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus added = pNamedObjects->setAt(kRootKey, pRoot.object(), id);
    pNamedObjects->downgradeOpen();
    return added;
}

// A root found already erased counts as cleared. With no root at all, the result is eKeyNotFound
// unless recreate asks for a new one.
Tyrn::ErrorStatus TyDbBrqStorage::clearRootStorageFromDb(TyDbDatabase* pDatabase, bool recreate)
{
    TyDbObjectId id;
    Tyrn::ErrorStatus es = rootDictId(pDatabase, false, id);
    if (es == Tyrn::eOk && !id.isNull()) {
        TyDbObjectPointer<TyDbObject> pRoot(id, TyDb::kForWrite);
        if (pRoot.openStatus() == Tyrn::eOk)
            es = pRoot->erase();
        else if (pRoot.openStatus() != Tyrn::eWasErased)
            return pRoot.openStatus();
        if (es != Tyrn::eOk)
            return es;
    }
    if (!recreate)
        return es;
    return rootDictId(pDatabase, true, id);
}

bool TyDbBrqStorage::hasBrqStorage(TyDbDatabase* pDatabase)
{
    TyDbObjectId id;
    return rootDictId(pDatabase, false, id) == Tyrn::eOk && !id.isNull();
}

// An empty name leaves the output string as it was, here and in dictNameToStgName.
void TyDbBrqStorage::stgNameToDictName(const TyString& stgName, TyString& dictName)
{
    if (stgName.isEmpty())
        return;
    dictName = TyString(kStoragePrefix) + stgName;
}

void TyDbBrqStorage::dictNameToStgName(const TyString& dictName, TyString& stgName)
{
    if (dictName.isEmpty())
        return;
    // Drops the first character without looking at it, so the key should have passed isStgName.
    stgName = dictName.mid(1);
}

bool TyDbBrqStorage::isStgName(const TyString& dictName)
{
    return !dictName.isEmpty() && dictName.getAt(0) == kStoragePrefix;
}

TyString TyDbBrqStorage::mangleStringForQuillon(const TyString& text)
{
    // "$a$" becomes "{36}a$", since only a leading "$" is escaped. A name that spells the reserved
    // key gets its first letter escaped, "C" as {67} and "c" as {99}, so the original case comes
    // back on reading.
    TyString key;
    for (int i = 0; i < text.length(); ++i) {
        const char16_t ch = text.getAt(i);
        if (needsEscape(ch, i == 0))
            key += escaped(ch);
        else
            key += ch;
    }
    // Dictionaries compare keys without regard to ASCII case, so any spelling of the reserved
    // key would be taken for the class id.
    if (key.compareNoCase(kClassIdKey) == 0)
        return escaped(key.getAt(0)) + key.mid(1);
    return key;
}

TyString TyDbBrqStorage::unmangleStringFromQuillon(const TyString& text)
{
    TyString name;
    int position = 0;
    while (position < text.length()) {
        const int open = text.find(u'{', position);
        const int close = text.find(u'}', position);
        // With no complete group ahead, or nothing between the braces as in "{}", the rest is
        // copied unchanged. For "{36}a" the group ends at index 3, giving "$", and the next pass
        // copies "a".
        if (open < 0 || close < 0 || close < open + 2) {
            name += text.mid(position);
            break;
        }
        name += text.mid(position, open - position);
        // A group without a leading number, such as {x}, reads as 0 and adds nothing. Larger codes
        // keep their low 16 bits, so {65572} also gives "$".
        if (const char16_t ch = char16_t(decimalCode(text, open + 1, close)); ch != 0)
            name += ch;
        position = close + 1;
    }
    return name;
}
