#include "rx/TyRxResourceLoader.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxResourceLoader, TyRxObject)

namespace {
// The host's own texts, answered for a class without a loader of its own: the names of the
// drawing-view kinds, and the formats of the common lines of an entity's listing.
struct HostText {
    uint32_t mId;
    const char16_t* mText;
};
constexpr HostText kHostTexts[] = {
    {6424, u"%18s Layer: \"%ls\"\n"},
    {6425, u"%18s%ls\n"},
    {6426, u"Space: Paper space"},
    {6427, u"Space: Model space"},
    {6433, u"%18sHandle = %ls\n"},
    {6449, u"%18sLayout: %ls\n"},
    {7500, u"Base;Projected;Section;Detail"},
};

Tyrn::ErrorStatus loadHostText(uint32_t id, TyString& text)
{
    for (const HostText& row : kHostTexts) {
        if (row.mId == id) {
            text = row.mText;
            return TyRxStatus::kOk;
        }
    }
    return TyRxStatus::kKeyNotFound;
}
}

TyRxResourceLoader::~TyRxResourceLoader() = default;

Tyrn::ErrorStatus TyRxResourceLoader::loadString(const TyRxClass* pClass, uint32_t id, uint32_t sourceHint,
                                                 TyString& text)
{
    if (!pClass)
        return TyRxStatus::kKeyNotFound;
    auto* pLoader = static_cast<TyRxResourceLoader*>(pClass->queryX(TyRxResourceLoader::desc()));
    if (!pLoader)
        return loadHostText(id, text);
    return pLoader->subLoadString(id, sourceHint, text);
}
