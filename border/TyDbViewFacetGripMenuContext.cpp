// The grip menu's entry of a view's standard scale.
#include "border/TyDbViewFacet.h"

#include "db/TyDbRxValueTypes.h"
#include "rx/TyRxClass.h"

// Exposes a view's standard scale in the grip menu as a property that holds an object id with a
// property beneath it. rxInit registers the class with makeMembers, which adds StdScale;
// subGetValue answers with the context's object id, and subChildren hangs the StandardScale
// property of TyDbViewFacet below it.
TYRX_DEFINE_CLASS_MEMBERS(TyDbViewFacetGripMenuContext)

void TyDbViewFacetGripMenuContext::rxInit()
{
    tyrxInitClass(gpDesc, className(), TyDbGripMenuContext::className(), 0, 0, 0, nullptr, nullptr, nullptr,
                  TyDbViewFacetGripMenuContext::makeMembers);
}

TyDbViewFacetGripMenuContext::~TyDbViewFacetGripMenuContext() = default;

void TyDbViewFacetGripMenuContext::makeMembers(TyRxMemberCollectionBuilder& builder, void*)
{
    builder.add(new TyDbViewFacetGripMenuContextStdScaleProperty);
}

TyDbViewFacetGripMenuContextStdScaleProperty::TyDbViewFacetGripMenuContextStdScaleProperty()
    : TyRxProperty(u"StdScale", TyRxValueType::Desc<TyDbObjectId>::value())
{
}

TyDbViewFacetGripMenuContextStdScaleProperty::~TyDbViewFacetGripMenuContextStdScaleProperty() = default;

Tyrn::ErrorStatus TyDbViewFacetGripMenuContextStdScaleProperty::subChildren(TyArray<TyRxMember*>& children) const
{
    // The child is found by class name and property name, so both must match what TyDbViewFacet
    // registers.
    children.append(TyRxProperty::makeSubProperty(TyDbViewFacet::className(), u"StandardScale", nullptr, nullptr));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewFacetGripMenuContextStdScaleProperty::subGetValue(const TyRxObject* pObject,
                                                                           TyRxValue& value) const
{
    const TyDbViewFacetGripMenuContext* pContext = TyDbViewFacetGripMenuContext::cast(pObject);
    if (!pContext)
        return Tyrn::eWrongObjectType;
    // The type set here must stay the TyDbObjectId that the constructor declares.
    value.set(pContext->objectId());
    return Tyrn::eOk;
}
