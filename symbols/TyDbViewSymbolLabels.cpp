// The next free label of a section or detail symbol: every view symbol on every layout marks
// the indices of the style's default view names it uses, and the smallest index left is the
// label proposed.
#include "symbols/TyDbViewSymbolLabels.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbSectionSymbol.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLastIndex = 9999;

// The indices of the style's default view names. A name is first read as a place in the
// sequence of letters the host's styles name views with and taken when the style gives that
// name at that index, so that each symbol costs one name of the style; any other name is looked
// up in the list of all the style's names, made once.
class ViewNameIndex {
public:
    explicit ViewNameIndex(const TyDbDezirOzoViewStyle& style) : mStyle(style) {}

    // The smallest index whose default name is exactly `name`; 0 when there is none.
    int indexOf(const TyString& name)
    {
        if (const int index = placeInLetterSequence(name); index > 0 && mStyle.defaultViewName(index) == name)
            return index;
        if (mIndices.empty())
            listNames();
        const auto found = mIndices.find(std::u16string(name.view()));
        return found == mIndices.end() ? 0 : found->second;
    }

private:
    // The index of the name in the sequence "A" to "Z", "AA" to "ZZ", ...; 0 for a name of any
    // other character or beyond the last index.
    static int placeInLetterSequence(const TyString& name)
    {
        int index = 0;
        for (const char16_t letter : name.view()) {
            if (letter < u'A' || letter > u'Z')
                return 0;
            index = index * 26 + (letter - u'A' + 1);
            if (index > kLastIndex)
                return 0;
        }
        return index;
    }

    void listNames()
    {
        for (int index = 1; index <= kLastIndex; ++index)
            mIndices.emplace(std::u16string(mStyle.defaultViewName(index).view()), index);
    }

    const TyDbDezirOzoViewStyle& mStyle;
    std::unordered_map<std::u16string, int> mIndices;
};

// Which indices the drawing's symbols use, by index (0 stands for none and is never free).
class UsedIndices {
public:
    UsedIndices() : mUsed(kLastIndex + 1, false) { mUsed[0] = true; }

    // Marks every index between the two, in whichever order they come.
    void mark(int first, int last)
    {
        const auto [low, high] = std::minmax(first, last);
        std::fill(mUsed.begin() + low, mUsed.begin() + high + 1, true);
    }

    // The smallest index no symbol uses; 0 when every index is used.
    int firstFree() const
    {
        const auto found = std::find(mUsed.begin(), mUsed.end(), false);
        return found == mUsed.end() ? 0 : int(found - mUsed.begin());
    }

private:
    std::vector<bool> mUsed;
};

TyString labelAt(const TyDbSectionSymbol& symbol, int index)
{
    TyString label;
    symbol.getLabelNameAt(index, label);
    return label;
}

// A section symbol uses the indices from its first label's to its last label's; the second
// label stands in for a first that is no default name. One whose first labels are no default
// names uses none; a last label that is none counts as the first.
void markSectionSymbol(const TyDbSectionSymbol& symbol, ViewNameIndex& names, UsedIndices& used)
{
    const int count = symbol.sectionPointsCount();
    if (count == 0)
        return;
    TyString first = labelAt(symbol, 0);
    int firstIndex = names.indexOf(first);
    if (firstIndex == 0 && count > 1) {
        first = labelAt(symbol, 1);
        firstIndex = names.indexOf(first);
    }
    if (firstIndex == 0)
        return;
    const TyString last = labelAt(symbol, count - 1);
    const int lastIndex = last == first ? firstIndex : names.indexOf(last);
    used.mark(firstIndex, lastIndex == 0 ? firstIndex : lastIndex);
}

// The detail symbol's class, by name: without it registered there are no detail symbols.
bool isDetailSymbol(const TyDbViewSymbol& symbol)
{
    const TyRxClass* pClass = tyrxFindTyRxClass(u"TyDbDetailSymbol");
    return pClass && symbol.isKindOf(pClass);
}

void markDetailSymbol(const TyDbViewSymbol& symbol, ViewNameIndex& names, UsedIndices& used)
{
    TyString identifier;
    if (symbol.getIdentifier(identifier) != Tyrn::eOk)
        return;
    if (const int index = names.indexOf(identifier))
        used.mark(index, index);
}

void markSymbol(const TyDbObjectId& entityId, ViewNameIndex& names, UsedIndices& used)
{
    const TyRxClass* pClass = entityId.objectClass();
    if (!pClass || !pClass->isDerivedFrom(TyDbViewSymbol::desc()))
        return;
    TyDbObjectPointer<TyDbViewSymbol> pSymbol(entityId, TyDb::kForRead);
    if (pSymbol.openStatus() != Tyrn::eOk)
        return;
    if (const TyDbSectionSymbol* pSection = TyDbSectionSymbol::cast(pSymbol.object())) {
        markSectionSymbol(*pSection, names, used);
        return;
    }
    if (isDetailSymbol(*pSymbol.object()))
        markDetailSymbol(*pSymbol.object(), names, used);
}

// The symbols of one layout's block; a layout or block that cannot be read has none.
void markLayout(const TyDbObjectId& layoutId, ViewNameIndex& names, UsedIndices& used)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return;
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pLayout->getBlockTableRecordId(), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    TyDbBlockTableRecordIterator* pRawIterator = nullptr;
    if (pBlock->newIterator(pRawIterator) != Tyrn::eOk)
        return;
    std::unique_ptr<TyDbBlockTableRecordIterator> pIterator(pRawIterator);
    for (; !pIterator->done(); pIterator->step()) {
        TyDbObjectId entityId;
        if (pIterator->getEntityId(entityId) == Tyrn::eOk)
            markSymbol(entityId, names, used);
    }
}

Tyrn::ErrorStatus collectUsedIndices(const TyDbDezirOzoViewStyle& style, UsedIndices& used)
{
    const TyDbDatabase* pDatabase = style.database();
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbDictionary> pLayouts(pDatabase->layoutDictionaryId(), TyDb::kForRead);
    if (pLayouts.openStatus() != Tyrn::eOk)
        return pLayouts.openStatus();
    ViewNameIndex names(style);
    std::unique_ptr<TyDbDictionaryIterator> pIterator(pLayouts->newIterator());
    for (; !pIterator->done(); pIterator->next())
        markLayout(pIterator->objectId(), names, used);
    return Tyrn::eOk;
}

template <class Style>
Tyrn::ErrorStatus nextSymbolLabel(const TyDbObjectId& styleId, TyString& label)
{
    if (styleId.isNull())
        return Tyrn::eNullBlockName;
    TyDbObjectPointer<Style> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    UsedIndices used;
    if (const Tyrn::ErrorStatus es = collectUsedIndices(*pStyle.object(), used); es != Tyrn::eOk)
        return es;
    const int index = used.firstFree();
    if (index == 0)
        return Tyrn::eNotApplicable;
    label = pStyle->defaultViewName(index);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus tydbGetNextSectionSymbolLabel(const TyDbObjectId& sectionViewStyleId, TyString& label)
{
    return nextSymbolLabel<TyDbSectionViewStyle>(sectionViewStyleId, label);
}

Tyrn::ErrorStatus tydbGetNextDetailSymbolLabel(const TyDbObjectId& detailViewStyleId, TyString& label)
{
    return nextSymbolLabel<TyDbDetailViewStyle>(detailViewStyleId, label);
}
