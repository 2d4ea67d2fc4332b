#pragma once
// The value types of the drawing-view property enumerations: one host enumeration type per
// enumeration, made on first request with its tags, whose display names are tokens of the
// module's resource texts; and their removal when the module unloads.
#include "TyHvExport.h"
#include "border/TyDbViewFacet.h"
#include "border/TyDbViewProp.h"
#include "md/TyDbDetailViewStyle.h"
#include "pal/TyString.h"
#include "rx/TyRxValue.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepStandard.h"
#include "viewrep/TyHvViewEnums.h"

#include <cstdint>

template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewRep::SourceType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::ViewType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewRepStandard::ProjectionType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::AlignmentType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::ViewStyleType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewRepStandard::DpiResolutionType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<tybr::ViewEnums::EViewJustification>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::LineType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<tybr::ViewEnums::ERefAndNonRefTreatment>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::WeldmentType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewFacet::OnOffType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::SheetMetalType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::SectionProjectionType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::SectionDepthType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::DetailBoundaryType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewProp::LabelPositionType>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbDetailViewStyle::ModelEdge>::value();
template <> TYHV_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbViewFacet::YesNoType>::value();

// Token `tokenIndex` (from 0) of the module's resource text `id`, its tokens separated by ';';
// empty for an empty text or a token past the last.
TyString loadResourceStringToken(uint32_t id, int tokenIndex);
// The display name of a view kind: its token of the host's text 7500; the whole text for a
// negative value or a token the text does not have.
TyString loadViewTypeName(int32_t viewType);
// Takes the value types made so far out of the class dictionary and destroys them; each is made
// again on its next request.
void removeViewEnumValueTypes();
