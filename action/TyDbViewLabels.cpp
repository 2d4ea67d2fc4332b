#include "action/TyDbViewLabels.h"

#include "action/TyHvViewLabelFieldText.h"
#include "db/TyDbField.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"

#include <memory>

namespace {

constexpr double kLineSpacing = 1.0;

// The text's own settings, from the style and the database.
void applyStyle(const TyDbDezirOzoViewStyle& style, TyDbMText& text, bool madeHere)
{
    TyDbDatabase* pDb = style.database();
    TyDbObjectId layerId;
    TyDbHalvornMappingsUtil::getViewEdgeLayerId(pDb, TyHalvornObj::kAnnotationLayer, layerId, true);
    if (layerId.isValid())
        text.setLayer(layerId, true);
    text.setDatabaseDefaults(pDb);
    text.setNormal(TyGeVector3d::kZAxis);
    text.setDirection(TyGeVector3d::kXAxis);
    if (madeHere)
        text.setLocation(TyGePoint3d::kOrigin);
    text.setTextStyle(style.viewLabelTextStyleId());
    text.setColorIndex(style.viewLabelTextColor(), true);
    text.setTextHeight(style.viewLabelTextHeight());
    text.setLineSpacingFactor(kLineSpacing);
    text.setAttachment(TyDbMText::kTopCenter);
    text.setWidth(0.0);
    text.setHeight(0.0);
}

// The pattern asked for, else the style's, in its localized form when there is one.
TyString patternFor(const char16_t* pattern, const TyDbDezirOzoViewStyle& style)
{
    const TyString chosen = pattern ? TyString(pattern) : style.viewLabelPattern();
    TyString localized;
    return tydbLocalizeViewLabelPattern(chosen, localized) ? localized : chosen;
}

// The field of the pattern as the text's "TEXT" field; a text that cannot take it (or a pattern
// without a field) shows the pattern itself, so that no label is left empty.
void fillText(TyDbDatabase* pDb, const TyString& pattern, const TyDbObjectId& objectId, TyDbMText& text)
{
    TyDbField* pMade = nullptr;
    makeViewLabelFieldText(pDb, pMade, pattern, objectId);
    std::unique_ptr<TyDbField> pField(pMade);
    TyDbObjectId fieldId;
    if (!pField || text.setField(TyDbMText::kTextFieldName, pField.get(), fieldId) != Tyrn::eOk) {
        text.setContents(pattern.constPtr());
        return;
    }
    // A text in a database keeps the field in its field dictionary, open for write until closed
    // here; a text in none owns it.
    TyDbField* pAttached = pField.release();
    if (!fieldId.isNull())
        pAttached->close();
}

template <class Style>
Tyrn::ErrorStatus makeViewLabel(const char16_t* pattern, const TyDbObjectId& objectId, const TyDbObjectId& styleId,
                                TyDbMText*& pMText)
{
    TyDbDatabase* pDb = styleId.database();
    if (!pDb)
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<Style> pStyle(styleId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    // A text made here is handed out only once it is whole.
    std::unique_ptr<TyDbMText> pMade(pMText ? nullptr : new TyDbMText);
    TyDbMText& text = pMText ? *pMText : *pMade;
    applyStyle(*pStyle.object(), text, pMade != nullptr);
    fillText(pDb, patternFor(pattern, *pStyle.object()), objectId, text);
    if (pMade)
        pMText = pMade.release();
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus tydbMakeSectionViewLabel(const char16_t* pattern, const TyDbObjectId& objectId,
                                           const TyDbObjectId& sectionViewStyleId, TyDbMText*& pMText)
{
    return makeViewLabel<TyDbSectionViewStyle>(pattern, objectId, sectionViewStyleId, pMText);
}

Tyrn::ErrorStatus tydbMakeDetailViewLabel(const char16_t* pattern, const TyDbObjectId& objectId,
                                          const TyDbObjectId& detailViewStyleId, TyDbMText*& pMText)
{
    return makeViewLabel<TyDbDetailViewStyle>(pattern, objectId, detailViewStyleId, pMText);
}
