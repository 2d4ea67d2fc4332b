// Fuzz target of view-label patterns. The input, read as UTF-8, is the label pattern of a
// section view style of a drawing; its field text is built for a view border of that drawing
// through the stand-in field-evaluation module, as a label's text is. The field code made may
// be at most four times as long as the pattern (each placeholder grows by what an object-property
// code adds, every other character stays as it is), and the label made from the style shows
// text whenever its pattern has some. Nothing may crash, hang or leak.
#include "ModuleFuzzSupport.h"

#include "action/TyHvViewLabelFieldText.h"
#include "action/TyDbViewLabels.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbField.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbSectionViewStyle.h"
#include "pal/TyPal.h"
#include "rx/TyRxModuleLoader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

constexpr int kGrowthBound = 4;

// The stand-in field-evaluation module, loaded once from where the build keeps it.
void loadFieldEvaluationOnce()
{
    static const bool loaded = tyrxLoadModule(tyFromPosixPath(TYHV_FUZZ_SIBLINGS_DIR "/TyFdEval.emod").constPtr(), true);
    if (!loaded)
        __builtin_trap();
}

TyDbObjectId addStyle(TyDbDatabase& db, const TyString& pattern)
{
    auto pStyle = std::make_unique<TyDbSectionViewStyle>();
    pStyle->setViewLabelPattern(pattern);
    TyDbObjectPointer<TyDbDictionary> pDictionary(db.namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId id;
    if (pDictionary->setAt(u"FUZZ", pStyle.get(), id) != Tyrn::eOk)
        __builtin_trap();
    pStyle.release()->close();
    return id;
}

TyDbObjectId addBorder(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pLayout(db.paperSpaceId(), TyDb::kForWrite);
    auto pBorder = std::make_unique<TyDbViewBorder>();
    TyDbObjectId id;
    if (pLayout->appendTyDbEntity(id, pBorder.get()) != Tyrn::eOk)
        __builtin_trap();
    pBorder.release()->close();
    return id;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    TyHvModuleFuzz::filedClasses();
    loadFieldEvaluationOnce();
    TyDbDatabase db;
    const TyString input = TyString::fromUtf8(std::string_view(reinterpret_cast<const char*>(pData), size));
    const TyDbObjectId styleId = addStyle(db, input);
    const TyDbObjectId borderId = addBorder(db);
    TyString pattern;
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(styleId, TyDb::kForRead);
        pattern = pStyle->viewLabelPattern();
    }
    TyDbField* pMade = nullptr;
    makeViewLabelFieldText(&db, pMade, pattern, borderId);
    const std::unique_ptr<TyDbField> pField(pMade);
    if (pField && pField->getFieldCode().length() > kGrowthBound * pattern.length())
        __builtin_trap();
    TyDbMText* pLabelMade = nullptr;
    if (tydbMakeSectionViewLabel(nullptr, borderId, styleId, pLabelMade) != Tyrn::eOk)
        __builtin_trap();
    const std::unique_ptr<TyDbMText> pLabel(pLabelMade);
    if (!pattern.isEmpty() && pLabel->contents().isEmpty())
        __builtin_trap();
    return 0;
}
