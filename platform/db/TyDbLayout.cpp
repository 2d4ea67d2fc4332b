/*
 * Layouts add a name, a tab order and a block to the plot settings, and can remember a current
 * view in memory. The data sits in an Imp that the layout owns. Filing covers the name, tab order
 * and block but not the view. Readers fill a separate Imp, validate it and swap it in last, so a
 * failed read changes nothing.
 */
#include "db/TyDbLayout.h"

#include "TyDbCurveFiling.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbLayout, TyDbPlotSettings, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"LAYOUT",
                        u"TyDb");

namespace {

// Group codes for the DXF form, then the greatest accepted name length in UTF-16 units.
constexpr int kNameGroup = 1;
constexpr int kTabOrderGroup = 91;
constexpr int kBlockGroup = 340;
constexpr int kLongestName = 255;

}

// A name needs 1 to 255 characters, none below 0x20 and none from the forbidden set. "Sheet 1"
// passes, while "A/B" fails at the slash. The setter, both readers and the layout manager share
// this one test.
bool tydbIsValidLayoutName(const char16_t* name)
{
    const TyString text(name);
    if (text.isEmpty() || text.length() > kLongestName)
        return false;
    const TyString forbidden(u"<>/\\\":;?*|,=`");
    for (int i = 0; i < text.length(); ++i) {
        const char16_t ch = text.getAt(i);
        // find returns a position, so a match at 0, the character '<', must count as well.
        if (ch < 0x20 || forbidden.find(ch) >= 0)
            return false;
    }
    return true;
}

struct TyDbLayout::Imp {
    TyString mName;
    int32_t mTabOrder = 0;
    TyDbObjectId mBlock;
    bool mHasCurrentView = false;
    TyGePoint3d mCurrentTarget;
    TyGeVector3d mCurrentDirection;
    double mCurrentTwist = 0.0;
};

TyDbLayout::TyDbLayout() : mpImp(new Imp) {}

TyDbLayout::~TyDbLayout()
{
    delete mpImp;
}

// Returns false and leaves the three arguments alone until setCurrentView has been called.
bool TyDbLayout::getCurrentView(TyGePoint3d& target, TyGeVector3d& direction, double& twist) const
{
    assertReadEnabled();
    if (!mpImp->mHasCurrentView)
        return false;
    target = mpImp->mCurrentTarget;
    direction = mpImp->mCurrentDirection;
    twist = mpImp->mCurrentTwist;
    return true;
}

void TyDbLayout::setCurrentView(const TyGePoint3d& target, const TyGeVector3d& direction, double twist)
{
    assertWriteEnabled();
    mpImp->mHasCurrentView = true;
    mpImp->mCurrentTarget = target;
    mpImp->mCurrentDirection = direction;
    mpImp->mCurrentTwist = twist;
}

Tyrn::ErrorStatus TyDbLayout::getLayoutName(TyString& name) const
{
    assertReadEnabled();
    name = mpImp->mName;
    return Tyrn::eOk;
}

// Changes the stored name only. The layout dictionary has a key of its own, which
// TyDbLayoutManager::renameLayout changes together with this name.
Tyrn::ErrorStatus TyDbLayout::setLayoutName(const char16_t* name)
{
    if (!tydbIsValidLayoutName(name))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mName = name;
    return Tyrn::eOk;
}

int TyDbLayout::getTabOrder() const
{
    assertReadEnabled();
    return mpImp->mTabOrder;
}

Tyrn::ErrorStatus TyDbLayout::setTabOrder(int order)
{
    if (order < 0)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mTabOrder = order;
    return Tyrn::eOk;
}

TyDbObjectId TyDbLayout::getBlockTableRecordId() const
{
    assertReadEnabled();
    return mpImp->mBlock;
}

// Sets one direction of the link; the block's own reference to its layout is set separately, as
// the layout manager does when it enters a new layout.
Tyrn::ErrorStatus TyDbLayout::setBlockTableRecordId(TyDbObjectId blockTableRecordId)
{
    assertWriteEnabled();
    mpImp->mBlock = blockTableRecordId;
    return Tyrn::eOk;
}

// Collects the viewports among the block's entities, in the order in which entityIds gives them. A
// block that cannot be opened gives an empty array, not an error.
TyDbObjectIdArray TyDbLayout::getViewportArray() const
{
    assertReadEnabled();
    TyDbObjectIdArray viewports;
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(mpImp->mBlock);
    if (pBlock.statusCode() != Tyrn::eOk)
        return viewports;
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        // The id must be valid before its class is asked for. Derived viewport classes count too.
        if (!id.isErased() && id.isValid() && id.objectClass()->isDerivedFrom(TyDbViewport::desc()))
            viewports.append(id);
    }
    return viewports;
}

Tyrn::ErrorStatus TyDbLayout::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbPlotSettings::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeString(mpImp->mName);
    pFiler->writeInt32(mpImp->mTabOrder);
    pFiler->writeHardPointerId(mpImp->mBlock);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbLayout::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // A scratch Imp takes the values, so that the layout keeps its old ones if a read or a check
    // fails.
    Imp read;
    TyDbHardPointerId blockId;
    pFiler->readString(read.mName);
    pFiler->readInt32(&read.mTabOrder);
    pFiler->readHardPointerId(&blockId);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // Filed values meet the same rules as the setters: a valid name and a tab order of 0 or more.
    if (!tydbIsValidLayoutName(read.mName) || read.mTabOrder < 0) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    read.mBlock = blockId;
    storeHostPart(hostPart);
    // The whole Imp is exchanged, including the view, so after a successful read getCurrentView
    // returns false until a view is set again. The old values go away with the local.
    std::swap(*mpImp, read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLayout::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbPlotSettings::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbLayout");
    pFiler->writeString(kNameGroup, mpImp->mName);
    pFiler->writeInt32(kTabOrderGroup, mpImp->mTabOrder);
    pFiler->writeObjectId(kBlockGroup, mpImp->mBlock);
    return pFiler->filerStatus();
}

// Takes the name, tab order and block strictly in the order of dxfOutFields, and commits them only
// after validation.
Tyrn::ErrorStatus TyDbLayout::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbLayout"); es != Tyrn::eOk)
        return es;
    Imp read;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    // The name is read as a raw item, so its group code has to be checked here before the string
    // member of the result is used.
    if (item.restype != kNameGroup)
        return Tyrn::eBadDxfSequence;
    read.mName = item.resval.rstring;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kTabOrderGroup, read.mTabOrder); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kBlockGroup, read.mBlock); es != Tyrn::eOk)
        return es;
    if (!tydbIsValidLayoutName(read.mName) || read.mTabOrder < 0)
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    std::swap(*mpImp, read);
    return Tyrn::eOk;
}
