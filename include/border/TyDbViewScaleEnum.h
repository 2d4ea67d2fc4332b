#pragma once
// The dynamic enumeration of a view's standard scales: one value type whose tags are made on
// demand, one per distinct scale (name, factor, annotation scale), and whose drop-down list offers
// only the tags the StandardScale property put there for the view at hand. Values 0 and 1 always
// mean the parent view's scale and a custom scale.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxValue.h"

#include <cstdint>

// The type a StandardScale value is declared with: the index of a tag among the enumeration's.
enum ViewScaleEnumeration : int32_t {};

class TYHV_EXPORT TyRxHvDynamicEnumTag : public TyRxEnumTag {
public:
    TYRX_DECLARE_MEMBERS(TyRxHvDynamicEnumTag);
    TyRxHvDynamicEnumTag(const TyString& name, int32_t value, double factor, const TyDbObjectId& scaleId);
    ~TyRxHvDynamicEnumTag() override;

    const TyString& displayName() const { return mDisplayName; }
    double scaleFactor() const { return mScaleFactor; }
    const TyDbObjectId& scaleId() const { return mScaleId; }

protected:
    TyString subLocalName() const override;
    TyString subAlternateLocalName() const override;

private:
    TyString mDisplayName;
    double mScaleFactor;
    TyDbObjectId mScaleId;
};

class StandardScaleDynamicEnumerator;

class TYHV_EXPORT StandardScaleDynamicEnum : public TyRxValueType {
public:
    TYRX_DECLARE_MEMBERS(StandardScaleDynamicEnum);
    // Frees the enumerator, deletes the tags it made (the last first) and forgets the two fixed
    // tags, so that the next value type makes new ones.
    ~StandardScaleDynamicEnum() override;

    // The tags the list offers now, and every tag ever made, in order.
    TyArray<TyRxHvDynamicEnumTag*>& offeredTags() { return mOfferedTags; }
    const TyArray<TyRxHvDynamicEnumTag*>& offeredTags() const { return mOfferedTags; }
    const TyArray<TyRxHvDynamicEnumTag*>& ownedTags() const { return mOwnedTags; }
    // How many offered tags lead the list before the drawing's scales.
    int fixedTagCount() const { return mFixedTagCount; }
    void setFixedTagCount(int count) { mFixedTagCount = count; }

    static TyRxHvDynamicEnumTag* fromBaseTag();
    static TyRxHvDynamicEnumTag* customTag();

protected:
    int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const override;
    bool subEqualTo(const void* pA, const void* pB) const override;

private:
    friend const TyRxValueType& makeStandardScaleDynamicEnum();
    friend TyRxHvDynamicEnumTag* findOrAddScaleTag(StandardScaleDynamicEnum& type, const TyString& name,
                                                   double factor, const TyDbObjectId& scaleId);
    explicit StandardScaleDynamicEnum(StandardScaleDynamicEnumerator* pEnumerator);

    TyArray<TyRxHvDynamicEnumTag*> mOfferedTags;
    TyArray<TyRxHvDynamicEnumTag*> mOwnedTags;
    StandardScaleDynamicEnumerator* mpEnumerator;
    int mFixedTagCount = 0;
};

template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<ViewScaleEnumeration>::value();

// The owned tag of that factor (exactly), name (exactly; an empty name matches an empty display
// name only) and annotation scale; made, with the next value, when there is none.
TyRxHvDynamicEnumTag* findOrAddScaleTag(StandardScaleDynamicEnum& type, const TyString& name, double factor,
                                        const TyDbObjectId& scaleId);
// Appends the tag to the offered tags; answers its index there.
int offerScaleTag(TyArray<TyRxHvDynamicEnumTag*>& offeredTags, TyRxHvDynamicEnumTag* pTag);
// Takes the value type, when it was made, out of the class dictionary and destroys it.
void removeStandardScaleDynamicEnum();
