// The dynamic enumeration of standard scales, its tags and its enumerator.
#include "border/TyDbViewScaleEnum.h"

#include "module/TyHvResourceLibrary.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxRegistry.h"

// The tag and the enumeration are declared without constructors for the class system, so instances
// come only from explicit `new` expressions such as those in makeStandardScaleDynamicEnum and
// findOrAddScaleTag.
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxHvDynamicEnumTag, TyRxEnumTag)
TYRX_NO_CONS_DEFINE_MEMBERS(StandardScaleDynamicEnum, TyRxValueType)

namespace {

constexpr uint32_t kFromBaseText = 218;
constexpr uint32_t kCustomText = 459;
// The factors of the two fixed tags are negative, so a positive scale factor can never match
// either of them when findOrAddScaleTag compares factors.
constexpr double kFromBaseFactor = -1.0;
constexpr double kCustomFactor = -2.0;
constexpr int kTagGrowth = 8;

// The two fixed tags belong to the enumeration's owned list once it is built. These pointers are
// shortcuts to them and are valid only as long as that enumeration lives.
TyRxHvDynamicEnumTag* mspFromBaseTag = nullptr;
TyRxHvDynamicEnumTag* mspCustomTag = nullptr;
StandardScaleDynamicEnum* mspScaleEnum = nullptr;

}

// The list the palette shows: the tags offered now.
class StandardScaleDynamicEnumerator : public ITyRxEnumeration {
public:
    // Reads the offered list afresh at each call, so a tag appended later shows up without
    // rebuilding the enumerator. Tags that are owned but not offered are not counted. setType must
    // have run first, since mpType starts null.
    int count() const override { return mpType->offeredTags().length(); }
    const TyRxEnumTag& getAt(int index) const override { return *mpType->offeredTags()[index]; }
    void setType(const StandardScaleDynamicEnum* pType) { mpType = pType; }

private:
    const StandardScaleDynamicEnum* mpType = nullptr;
};

TyRxHvDynamicEnumTag::TyRxHvDynamicEnumTag(const TyString& name, int32_t value, double factor,
                                           const TyDbObjectId& scaleId)
    : TyRxEnumTag(name.constPtr(), value), mDisplayName(name), mScaleFactor(factor), mScaleId(scaleId)
{
}

TyRxHvDynamicEnumTag::~TyRxHvDynamicEnumTag() = default;

TyString TyRxHvDynamicEnumTag::subLocalName() const
{
    return mDisplayName.isEmpty() ? TyRxEnumTag::subLocalName() : mDisplayName;
}

TyString TyRxHvDynamicEnumTag::subAlternateLocalName() const
{
    return localName();
}

StandardScaleDynamicEnum::StandardScaleDynamicEnum(StandardScaleDynamicEnumerator* pEnumerator)
    : TyRxValueType(u"ScaleValue", 4, pEnumerator), mpEnumerator(pEnumerator)
{
    mOfferedTags.setGrowLength(kTagGrowth);
    mOwnedTags.setGrowLength(kTagGrowth);
}

StandardScaleDynamicEnum::~StandardScaleDynamicEnum()
{
    // The enumerator passed to the constructor is owned by this type and dies with it.
    delete mpEnumerator;
    for (int i = mOwnedTags.length() - 1; i >= 0; --i)
        delete mOwnedTags[i];
    // Both fixed tags were in mOwnedTags and have just been deleted. Clearing the pointers makes
    // the next makeStandardScaleDynamicEnum create new ones in place of reusing freed memory.
    mspFromBaseTag = nullptr;
    mspCustomTag = nullptr;
}

TyRxHvDynamicEnumTag* StandardScaleDynamicEnum::fromBaseTag()
{
    return mspFromBaseTag;
}

TyRxHvDynamicEnumTag* StandardScaleDynamicEnum::customTag()
{
    return mspCustomTag;
}

int StandardScaleDynamicEnum::subToString(const void* pInstance, char16_t* pBuffer, size_t size) const
{
    // An instance is a 32-bit integer, matching the size 4 given to the base constructor. The text
    // is that number, not the name of the tag.
    return tyrxIntegerToString(*static_cast<const int32_t*>(pInstance), pBuffer, size);
}

bool StandardScaleDynamicEnum::subEqualTo(const void* pA, const void* pB) const
{
    return *static_cast<const int32_t*>(pA) == *static_cast<const int32_t*>(pB);
}

const TyRxValueType& makeStandardScaleDynamicEnum()
{
    if (!mspFromBaseTag)
        mspFromBaseTag = new TyRxHvDynamicEnumTag(tyhvLoadResourceString(kFromBaseText), 0, kFromBaseFactor,
                                                  TyDbObjectId());
    if (!mspCustomTag)
        mspCustomTag = new TyRxHvDynamicEnumTag(tyhvLoadResourceString(kCustomText), 1, kCustomFactor, TyDbObjectId());
    auto* pEnumerator = new StandardScaleDynamicEnumerator;
    auto* pType = new StandardScaleDynamicEnum(pEnumerator);
    // The type needs its enumerator when it is constructed and the enumerator needs the type to
    // list tags, so this second link can only be made afterwards.
    pEnumerator->setType(pType);
    // The order matters: the tags carry the values 0 and 1, which are also their positions in
    // mOwnedTags. findOrAddScaleTag continues this numbering from the length of the list.
    for (TyRxHvDynamicEnumTag* pTag : {mspFromBaseTag, mspCustomTag}) {
        tydbImpSetOwnerForEnumTag(pTag, pType);
        pType->mOwnedTags.append(pTag);
    }
    mspScaleEnum = pType;
    // Only the custom tag is offered at the start. The from-base tag is owned and reachable
    // through fromBaseTag(), but is not listed until it is appended to the offered tags.
    pType->mOfferedTags.append(mspCustomTag);
    return *pType;
}

template <> const TyRxValueType& TyRxValueType::Desc<ViewScaleEnumeration>::value()
{
    // The enumeration is built on first use and shared from then on. After
    // removeStandardScaleDynamicEnum the next call builds a new one, so references from before the
    // removal must not be kept.
    return mspScaleEnum ? *mspScaleEnum : makeStandardScaleDynamicEnum();
}

TyRxHvDynamicEnumTag* findOrAddScaleTag(StandardScaleDynamicEnum& type, const TyString& name, double factor,
                                        const TyDbObjectId& scaleId)
{
    for (TyRxHvDynamicEnumTag* pTag : type.mOwnedTags) {
        // Factor, name and scale id must all agree, and the factor is compared exactly. Two scales
        // with the same factor but different names or ids get separate tags.
        if (pTag->scaleFactor() == factor && pTag->alternateLocalName() == name && pTag->scaleId() == scaleId)
            return pTag;
    }
    // The new value is the current length of the owned list: with just the two fixed tags present,
    // the first added scale gets 2 and the next 3. Taking a tag out of the list would make later
    // values repeat.
    auto* pTag = new TyRxHvDynamicEnumTag(name, type.mOwnedTags.length(), factor, scaleId);
    tydbImpSetOwnerForEnumTag(pTag, &type);
    type.mOwnedTags.append(pTag);
    return pTag;
}

int offerScaleTag(TyArray<TyRxHvDynamicEnumTag*>& offeredTags, TyRxHvDynamicEnumTag* pTag)
{
    // The array holds a bare pointer. Ownership stays with mOwnedTags, so dropping a tag from the
    // offered list must not delete it.
    return offeredTags.append(pTag);
}

void removeStandardScaleDynamicEnum()
{
    if (!mspScaleEnum)
        return;
    // The class dictionary entry goes first, because the key is read from the enumeration itself
    // and the entry must not outlive it.
    if (auto* pClasses = dynamic_cast<TyRxDictionary*>(tyrxSysRegistry()->at(kTyRxClassDictionary)))
        pClasses->remove(mspScaleEnum->name());
    delete mspScaleEnum;
    mspScaleEnum = nullptr;
}
