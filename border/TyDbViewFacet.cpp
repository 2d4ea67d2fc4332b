// The drawing-view property facet: its provider, its member collection (the member overrules of
// general entity properties and the 46 view properties), the placement of its categories and the
// loader of its texts.
#include "border/TyDbViewFacet.h"

#include "TyDbViewFacetAccess.h"

#include "border/TyDbViewBorder.h"
#include "border/TyDbViewPropValueTypes.h"
#include "border/TyDbViewScaleEnum.h"
#include "module/TyHvResourceLibrary.h"
#include "rx/TyRxCategory.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxPropertyAttributes.h"

#include <utility>

// This macro leaves rxInit to be written by hand, which the facet needs in order to register
// makeMembers with its class.
TYRX_DEFINE_CLASS_MEMBERS(TyDbViewFacet)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewFacetPropertyBase, TyRxProperty)
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewPropertyResourceLoaderPE, TyRxResourceLoader)

void TyDbViewFacet::rxInit()
{
    tyrxInitClass(gpDesc, className(), TyRxObject::className(), 0, 0, 0, nullptr, nullptr, nullptr,
                  TyDbViewFacet::makeMembers);
}

namespace {

using namespace TyHvViewFacetAccess;

// The categories the facet introduces, with their places among the palette's categories.
constexpr std::pair<const char16_t*, unsigned int> kFacetCategories[] = {
    {u"View Definition", 5},
    {u"Annotation", 6},
    {u"Reference Data", 7},
    {u"Representation", 8},
};

// The object-type name of a border.
constexpr uint32_t kBorderTypeName = 231;
// Lies outside the unit values used in the table, where 0 is a real one: CustomScale has unit 0
// and must still get its unit attribute.
constexpr int kNoUnit = -1;

// The table stores the address of this function instead of the descriptor itself, so value types
// are looked up when the properties are made and not while static data is initialised.
template <class T> const TyRxValueType& typeOf()
{
    return TyRxValueType::Desc<T>::value();
}

// One view property as plain data. Rows are filled by position, so a new or moved field means
// changing every row along with newProperty.
struct PropertyRow {
    // The name the property is registered under, separate from the text shown for it; changing it
    // changes the key by which the property is found.
    const char16_t* mName;
    // Called once for each row, in newProperty.
    const TyRxValueType& (*mType)();
    const char16_t* mCategory;   // null: the property has no attributes
    // Place within the category, not in the whole list; numbering starts again for each category.
    unsigned int mOrder;
    // This and the description are resource numbers handed to attributes as they are; building a
    // property loads no text.
    uint32_t mLocalizedName;
    uint32_t mDescription;
    // kNoUnit leaves the unit attribute out; any other value is passed on unchanged.
    int mUnit;
    // Must be set in every row, since subGetValue calls it without a test.
    TyDbViewFacetPropertyBase::Getter mGetter;
    TyDbViewFacetPropertyBase::Setter mSetter;   // null: read-only
};

// In the order the palette lists them.
const PropertyRow kProperties[] = {
    {u"InsertionPointX", typeOf<double>, u"Geometry", 1, 414, 460, 1, getInsertionPointX, setInsertionPointX},
    {u"InsertionPointY", typeOf<double>, u"Geometry", 2, 415, 461, 1, getInsertionPointY, setInsertionPointY},
    {u"InsertionPointZ", typeOf<double>, u"Geometry", 3, 416, 462, 1, getInsertionPointZ, nullptr},
    {u"Height", typeOf<double>, u"Geometry", 4, 417, 463, 1, getHeight, nullptr},
    {u"Width", typeOf<double>, u"Geometry", 5, 418, 464, 1, getWidth, nullptr},
    {u"Source", typeOf<TyDbViewRep::SourceType>, u"Misc", 1, 419, 465, kNoUnit, getSource, nullptr},
    {u"Name", typeOf<TyString>, u"Misc", 2, 421, 466, kNoUnit, getName, nullptr},
    {u"Path", typeOf<TyString>, u"Misc", 3, 422, 467, kNoUnit, getPath, nullptr},
    {u"ViewType", typeOf<TyDbViewProp::ViewType>, u"Misc", 4, 423, 468, kNoUnit, getViewType, nullptr},
    {u"ProjectionAngle", typeOf<TyDbViewRepStandard::ProjectionType>, u"Misc", 5, 425, 469, kNoUnit,
     getProjectionAngle, nullptr},
    {u"ViewAignment", typeOf<TyDbViewProp::AlignmentType>, u"Misc", 6, 427, 470, kNoUnit, getViewAlignment,
     setViewAlignment},
    {u"Rotation", typeOf<double>, u"Misc", 7, 429, 471, 2, getRotation, setRotation},
    {u"ViewStyle", typeOf<TyDbViewProp::ViewStyleType>, u"Appearance", 1, 430, 472, kNoUnit, getViewStyle, nullptr},
    {u"StandardScale", typeOf<ViewScaleEnumeration>, u"Appearance", 2, 432, 473, kNoUnit, getStandardScale,
     setStandardScale},
    {u"StandardScaleViewLabel", typeOf<TyString>, nullptr, 0, 0, 0, kNoUnit, getStandardScaleViewLabel, nullptr},
    {u"CustomScale", typeOf<double>, u"Appearance", 3, 433, 474, 0, getCustomScale, nullptr},
    {u"ShadeResolution", typeOf<TyDbViewRepStandard::DpiResolutionType>, u"Appearance", 4, 434, 475, kNoUnit,
     getShadeResolution, nullptr},
    {u"TangentEdges", typeOf<TyDbViewFacet::OnOffType>, u"Appearance", 5, 436, 476, kNoUnit, getTangentEdges, nullptr},
    {u"TangentEdgesForeshortened", typeOf<TyDbViewFacet::OnOffType>, u"Appearance", 6, 437, 477, kNoUnit,
     getTangentEdgesForeshortened, nullptr},
    {u"InterferenceEdges", typeOf<TyDbViewFacet::OnOffType>, u"Appearance", 7, 438, 478, kNoUnit,
     getInterferenceEdges, nullptr},
    {u"SheetMetalBendExtents", typeOf<TyDbViewFacet::OnOffType>, u"Appearance", 8, 439, 479, kNoUnit,
     getSheetMetalBendExtents, nullptr},
    {u"ThreadFeatures", typeOf<TyDbViewFacet::OnOffType>, u"Appearance", 9, 440, 480, kNoUnit, getThreadFeatures,
     nullptr},
    {u"PresentationTrails", typeOf<TyDbViewFacet::OnOffType>, u"Appearance", 10, 441, 481, kNoUnit,
     getPresentationTrails, nullptr},
    {u"InheritSectioncut", typeOf<TyDbViewFacet::YesNoType>, u"Appearance", 11, 737, 738, kNoUnit,
     getInheritSectioncut, setInheritSectioncut},
    {u"Justification", typeOf<tybr::ViewEnums::EViewJustification>, u"Appearance", 12, 442, 482, kNoUnit,
     getJustification, nullptr},
    {u"SectionProjection", typeOf<TyDbViewProp::SectionProjectionType>, u"View Definition", 1, 587, 594, kNoUnit,
     getSectionProjection, setSectionProjection},
    {u"SectionDepth", typeOf<TyDbViewProp::SectionDepthType>, u"View Definition", 2, 589, 595, kNoUnit,
     getSectionDepth, setSectionDepth},
    {u"SectionDistance", typeOf<double>, u"View Definition", 3, 591, 596, 1, getSectionDistance, setSectionDistance},
    {u"DetailBoundaryShape", typeOf<TyDbViewProp::DetailBoundaryType>, u"View Definition", 4, 592, 597, kNoUnit,
     getDetailBoundaryShape, setDetailBoundaryShape},
    {u"DetailIdentifier", typeOf<TyString>, u"Annotation", 2, 136, 615, kNoUnit, getDetailIdentifier,
     setDetailIdentifier},
    {u"StartIdentifier", typeOf<TyString>, u"Annotation", 2, 155, 137, kNoUnit, getStartIdentifier,
     setStartIdentifier},
    {u"EndIdentifier", typeOf<TyString>, u"Annotation", 3, 139, 138, kNoUnit, getEndIdentifier, nullptr},
    {u"ShowViewLabel", typeOf<TyDbViewFacet::YesNoType>, u"Annotation", 4, 605, 616, kNoUnit, getShowViewLabel,
     setShowViewLabel},
    {u"LabelPosition", typeOf<TyDbViewProp::LabelPositionType>, u"Annotation", 5, 606, 617, kNoUnit,
     getLabelPosition, setLabelPosition},
    {u"ModelEdge", typeOf<TyDbDetailViewStyle::ModelEdge>, u"Annotation", 7, 610, 620, kNoUnit, getModelEdge,
     setModelEdge},
    {u"ShowHatching", typeOf<TyDbViewFacet::YesNoType>, u"Annotation", 8, 612, 621, kNoUnit, getShowHatching,
     setShowHatching},
    {u"Linetype", typeOf<TyDbViewProp::LineType>, u"Reference Data", 1, 444, 483, kNoUnit, getLinetype, nullptr},
    {u"HiddenLineCalculation", typeOf<tybr::ViewEnums::ERefAndNonRefTreatment>, u"Reference Data", 2, 446, 484,
     kNoUnit, getHiddenLineCalculation, nullptr},
    {u"DesignView", typeOf<TyString>, u"Representation", 1, 448, 485, kNoUnit, getDesignView, nullptr},
    {u"PositionalRepresentation", typeOf<TyString>, u"Representation", 2, 449, 486, kNoUnit,
     getPositionalRepresentation, nullptr},
    {u"LevelOfDetailRepresentation", typeOf<TyString>, u"Representation", 3, 450, 487, kNoUnit,
     getLevelOfDetailRepresentation, nullptr},
    {u"FamilyMember", typeOf<TyString>, u"Representation", 4, 451, 488, kNoUnit, getFamilyMember, nullptr},
    {u"WeldmentState", typeOf<TyDbViewProp::WeldmentType>, u"Representation", 5, 452, 489, kNoUnit,
     getWeldmentState, nullptr},
    {u"PreparationName", typeOf<TyString>, u"Representation", 6, 454, 490, kNoUnit, getPreparationName, nullptr},
    {u"SheetMetalState", typeOf<TyDbViewProp::SheetMetalType>, u"Representation", 7, 455, 491, kNoUnit,
     getSheetMetalState, nullptr},
    {u"PresentationView", typeOf<TyString>, u"Representation", 8, 457, 492, kNoUnit, getPresentationView, nullptr},
};

// The object-type name of a border is the module's text; other objects keep the host's answer.
class TyDbViewBorderLocalizedNameOverrule : public TyRxPropertyOverrule {
public:
    // Attached to a member of the root class, so it is asked about objects of every kind; the cast
    // keeps the border's text away from the others.
    Tyrn::ErrorStatus getValue(const TyRxProperty* pProperty, const TyRxObject* pObject,
                               TyRxValue& value) const override
    {
        if (!TyDbViewBorder::cast(pObject))
            return TyRxPropertyOverrule::getValue(pProperty, pObject, value);
        // Loaded anew at each request and not cached. An empty result is taken as a missing
        // resource, and value is then left as it was.
        const TyString text = tyhvLoadResourceString(kBorderTypeName);
        if (text.isEmpty())
            return Tyrn::eKeyNotFound;
        value.set(text);
        return Tyrn::eOk;
    }
};

// A general entity property that does not apply to a border: 2 for borders, the host's own
// answer for every other object.
class TyDbViewBorderHiddenPropertyOverrule : public TyRxPropertyOverrule {
public:
    // For a border the value is not written, so callers must go by the status and not read value
    // after eNotApplicable.
    Tyrn::ErrorStatus getValue(const TyRxProperty* pProperty, const TyRxObject* pObject,
                               TyRxValue& value) const override
    {
        if (!TyDbViewBorder::cast(pObject))
            return TyRxPropertyOverrule::getValue(pProperty, pObject, value);
        return Tyrn::eNotApplicable;
    }
};

// Stateless, process-wide overrules, one for each general property; attaching one again answers
// that it is there already. The host detaches them when they or their members go.
TyDbViewBorderLocalizedNameOverrule msLocalizedNameOverrule;
// Each hidden property has its own instance of the same class, paired with its name in
// addMemberOverrules.
TyDbViewBorderHiddenPropertyOverrule msLinetypeIdOverrule;
TyDbViewBorderHiddenPropertyOverrule msLinetypeScaleOverrule;
TyDbViewBorderHiddenPropertyOverrule msLineWeightOverrule;
TyDbViewBorderHiddenPropertyOverrule msMaterialIdOverrule;
TyDbViewBorderHiddenPropertyOverrule msShadowDisplayOverrule;

// Finds the general properties by class and name and attaches the overrules to them. To hide
// another property from borders, add an instance above and a row here.
void addMemberOverrules()
{
    TyRxMemberQueryEngine* pEngine = TyRxMemberQueryEngine::theEngine();
    const std::pair<const char16_t*, TyRxMemberOverrule*> borderRows[] = {
        {u"LinetypeId", &msLinetypeIdOverrule},     {u"LinetypeScale", &msLinetypeScaleOverrule},
        {u"LineWeight", &msLineWeightOverrule},     {u"MaterialId", &msMaterialIdOverrule},
        {u"ShadowDisplay", &msShadowDisplayOverrule},
    };
    // The object-type name is a member of the facet class's parent, the root class.
    TyRxMemberOverrule::addOverrule(pEngine->find(TyRxObject::desc(), u"LocalizedName"), &msLocalizedNameOverrule, false);
    // The lookup starts from the border's class, yet the overrules still test the object, so a
    // member that other classes share keeps the host's answer for them.
    for (const auto& [name, pOverrule] : borderRows)
        TyRxMemberOverrule::addOverrule(pEngine->find(TyDbViewBorder::desc(), name), pOverrule, false);
}

// Turns a table row into a heap-allocated property with its attributes. The result is handed
// straight to the member builder by makeMembers.
TyDbViewFacetPropertyBase* newProperty(const PropertyRow& row)
{
    auto* pProperty = new TyDbViewFacetPropertyBase(row.mName, row.mType(), row.mGetter, row.mSetter);
    // StandardScaleViewLabel is the one row that leaves here: it has a name, a type and a getter,
    // but no texts, no placement and no unit.
    if (!row.mCategory)
        return pProperty;
    TyRxAttributeCollection& attributes = pProperty->attributes();
    // Rotation, with unit 2, ends up with five attributes; Name, with kNoUnit, gets the four
    // below.
    if (row.mUnit != kNoUnit)
        attributes.add(new TyRxUnitTypeAttribute(row.mUnit));
    attributes.add(new TyRxLocalizedNameAttribute(row.mLocalizedName));
    attributes.add(new TyRxDescriptionAttribute(row.mDescription));
    // Category and order go in together: Height is placed fourth in Geometry and ViewStyle first
    // in Appearance.
    attributes.add(new TyRxUiPlacementAttribute(row.mCategory, row.mOrder));
    attributes.add(new TyRxGenerateDynamicPropertiesAttribute);
    return pProperty;
}

}

// Registered in rxInit as the function that fills the facet's member collection. The overrules on
// general properties are attached here too, so they depend on this collection being built, not on
// a border being present.
void TyDbViewFacet::makeMembers(TyRxMemberCollectionBuilder& builder, void*)
{
    addMemberOverrules();
    // Rows are added in table order, so moving a row changes the order of the collection as well.
    for (const PropertyRow& row : kProperties)
        builder.add(newProperty(row));
}

// Keeps both function pointers for the life of the property. The setter may be null, the getter
// may not.
TyDbViewFacetPropertyBase::TyDbViewFacetPropertyBase(const char16_t* name, const TyRxValueType& type, Getter getter,
                                                     Setter setter)
    : TyRxProperty(name, type), mGetter(getter), mSetter(setter)
{
}

TyDbViewFacetPropertyBase::~TyDbViewFacetPropertyBase() = default;

// The getter receives the object as it came, so checking its type, and the status for an
// unsuitable one, are left to the getter.
Tyrn::ErrorStatus TyDbViewFacetPropertyBase::subGetValue(const TyRxObject* pObject, TyRxValue& value) const
{
    return mGetter(pObject, value);
}

Tyrn::ErrorStatus TyDbViewFacetPropertyBase::subSetValue(TyRxObject* pObject, const TyRxValue& value) const
{
    // A null setter is what makes a property read-only: writing Height, for example, answers
    // eNotApplicable and the object is not touched.
    if (!mSetter)
        return Tyrn::eNotApplicable;
    return mSetter(pObject, value);
}

// Undoes addViewPropertyCategoryPlacements by walking the same table, so a category added there is
// also cleared here. The order value is not needed for this.
TyDbViewFacetProvider::~TyDbViewFacetProvider()
{
    for (const auto& [name, order] : kFacetCategories) {
        TyRxCategory* pCategory = TyRxCategory::rootCategory()->findDescendant(name);
        // A category that cannot be found is passed over, and the remaining ones are still
        // handled.
        if (!pCategory)
            continue;
        TyRxAttributeCollection& attributes = pCategory->attributes();
        // Always takes the first attribute until none is left. Removing it before the delete keeps
        // the collection from holding a dangling pointer and brings the next one to index 0;
        // without the removal the loop would meet the deleted attribute again.
        while (TyRxAttribute* pAttribute = attributes.getAt(0)) {
            attributes.remove(pAttribute);
            delete pAttribute;
        }
    }
}

// Offers the view properties to borders and to classes derived from them. For other objects facets
// is left unchanged, and entries already in it are kept. The object must not be null.
void TyDbViewFacetProvider::getFacets(const TyRxObject* pObject, const TyRxMemberQueryContext*,
                                      TyArray<const TyRxClass*>& facets) const
{
    if (pObject->isKindOf(TyDbViewBorder::desc()))
        facets.append(TyDbViewFacet::desc());
}

// Gives the facet's categories their places, for example 6 for Annotation. It looks categories up
// and does not create them, so it has an effect only on those that exist when it is called.
void addViewPropertyCategoryPlacements()
{
    for (const auto& [name, order] : kFacetCategories) {
        if (TyRxCategory* pCategory = TyRxCategory::rootCategory()->findDescendant(name))
            pCategory->attributes().add(new TyRxUiPlacementAttribute(name, order));
    }
}

// The loader is a function-local static, built on the first call and shared by all callers, who
// must not delete the pointer.
TyDbViewPropertyResourceLoaderPE* TyDbViewPropertyResourceLoaderPE::instance()
{
    static TyDbViewPropertyResourceLoaderPE loader;
    return &loader;
}

// Gets a text by number from the module's resources, the same source that supplies the border's
// type name. The output is assigned only on success.
Tyrn::ErrorStatus TyDbViewPropertyResourceLoaderPE::subLoadString(uint32_t id, uint32_t sourceHint, TyString& text)
{
    // Only a zero hint means the module's own resources. Any other hint goes to the base loader
    // under the root class, with the id and hint unchanged.
    if (sourceHint != 0)
        return TyRxResourceLoader::loadString(TyRxObject::desc(), id, sourceHint, text);
    const TyString loaded = tyhvLoadResourceString(id);
    // An empty string counts as not found, so a resource that is present but blank is also
    // reported as eKeyNotFound.
    if (loaded.isEmpty())
        return Tyrn::eKeyNotFound;
    text = loaded;
    return Tyrn::eOk;
}
