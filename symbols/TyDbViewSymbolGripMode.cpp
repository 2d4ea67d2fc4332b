/*
 * Supplies the grip modes of view symbols and keeps the chosen mode for each database. A static
 * table of records, filled from the rows below, serves both the protocol extension and the free
 * functions. getGripModes turns a grip's kind and flags into mode numbers and copies their
 * records; setMode stores a number under the working database, and modeEx and
 * currentSymbolGripMode read it back. init must register the extension on TyDbViewSymbol before it
 * can be found, and uninit removes it and forgets the chosen modes.
 */
#include "TyDbViewSymbolGripMode.h"

#include "TyDbImpViewSymbol.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "md/ShareDB.h"
#include "module/TyHvResourceLibrary.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyDbViewSymbolMultiModesGripPE.h"
#include "symbols/TyGripViewSymbolAppData.h"

#include <array>
#include <map>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewSymbolMultiModesGripPE, TyDbMultiModesGripPE)

namespace {

using GripMode = TyDbMultiModesGripPE::GripMode;

// One row of the mode table: the mode, its five text ids (menu text, tooltip, command-line
// text, prompt, keywords) and the cursor and action integers.
struct ModeRow {
    unsigned mode;
    std::array<uint32_t, 5> textIds;
    int cursorType;
    int actionType;
};

// The numbers have to be consecutive and as many as kModeCount, since each one is turned into a
// table index. Text ids may be shared: 114 and 115 differ only in their prompt, 713 against 744.
constexpr ModeRow kModeRows[TyDbViewSymbolMultiModesGripPE::kModeCount] = {
    {101, {542, 543, 544, 545, 546}, 0, 0}, {102, {547, 548, 549, 550, 551}, 1, 0},
    {103, {552, 553, 554, 555, 556}, 2, 1}, {104, {557, 558, 559, 545, 546}, 0, 0},
    {105, {547, 548, 549, 550, 551}, 1, 0}, {106, {562, 563, 564, 565, 566}, 4, 1},
    {107, {669, 670, 671, 672, 673}, 0, 0}, {108, {674, 675, 676, 677, 678}, 0, 0},
    {109, {679, 680, 681, 682, 683}, 0, 1}, {110, {788, 789, 790, 791, 792}, 1, 0},
    {111, {788, 789, 790, 791, 792}, 1, 0}, {112, {700, 701, 702, 703, 704}, 0, 0},
    {113, {705, 706, 707, 708, 709}, 0, 0}, {114, {710, 711, 712, 713, 714}, 0, 1},
    {115, {710, 711, 712, 744, 714}, 0, 1}, {116, {715, 716, 717, 718, 719}, 0, 1},
    {117, {715, 716, 717, 745, 719}, 0, 1}, {118, {720, 721, 722, 723, 724}, 0, 0},
    {119, {725, 726, 727, 728, 729}, 0, 0}, {120, {730, 731, 732, 733, 734}, 0, 1},
    {121, {739, 740, 741, 742, 743}, 0, 0},
};

// The mode whose command-line texts the centre grips of detail boundaries show.
constexpr unsigned kCenterGripTextMode = 112;

TyString loadModeText(uint32_t id)
{
    // Id 0 means that there is no text, and the resource library is not asked.
    return id > 0 ? tyhvLoadResourceString(id) : TyString();
}

GripMode makeModeRecord(const ModeRow& row)
{
    GripMode record;
    record.mMode = row.mode;
    record.mDisplayString = loadModeText(row.textIds[0]);
    record.mToolTip = loadModeText(row.textIds[1]);
    record.mCLIDisplayString = loadModeText(row.textIds[2]);
    record.mCLIPromptString = loadModeText(row.textIds[3]);
    record.mCLIKeywordList = loadModeText(row.textIds[4]);
    record.mCursorType = row.cursorType;
    record.mActionType = row.actionType;
    return record;
}

// The mode table, built from the rows on first use by any entry point and kept for the life of
// the module.
const std::vector<GripMode>& modeTable()
{
    static const std::vector<GripMode> table = [] {
        std::vector<GripMode> records(TyDbViewSymbolMultiModesGripPE::kModeCount);
        // Placed by mode number and not by row order, so rows may be moved freely. A number
        // outside the range would write past the vector.
        for (const ModeRow& row : kModeRows)
            records[row.mode - TyDbViewSymbolMultiModesGripPE::kFirstMode] = makeModeRecord(row);
        return records;
    }();
    return table;
}

bool isTableMode(unsigned mode)
{
    return mode >= TyDbViewSymbolMultiModesGripPE::kFirstMode
           && mode < TyDbViewSymbolMultiModesGripPE::kFirstMode + TyDbViewSymbolMultiModesGripPE::kModeCount;
}

// The table's record of a mode of the table; null for kNoMode and any other number.
const GripMode* modeRecord(unsigned mode)
{
    if (!isTableMode(mode))
        return nullptr;
    return &modeTable()[mode - TyDbViewSymbolMultiModesGripPE::kFirstMode];
}

// The chosen mode per database, keyed by the working database at the time of the call.
std::map<const TyDbDatabase*, unsigned>& chosenModes()
{
    static std::map<const TyDbDatabase*, unsigned> modes;
    return modes;
}

unsigned workingDatabaseMode()
{
    // Looked up with find so that merely asking does not create an entry; a database without one
    // counts as kNoMode.
    const auto found = chosenModes().find(tydbHostApplicationServices()->workingDatabase());
    return found == chosenModes().end() ? TyDbViewSymbolMultiModesGripPE::kNoMode : found->second;
}

void setWorkingDatabaseMode(unsigned mode)
{
    chosenModes()[tydbHostApplicationServices()->workingDatabase()] = mode;
}

const TyGripViewSymbolAppData* symbolAppData(const TyDbGripData* pGripData)
{
    if (!pGripData)
        return nullptr;
    // The cast is unchecked, so these functions may only be given grips whose app data is a
    // TyGripViewSymbolAppData.
    return static_cast<const TyGripViewSymbolAppData*>(pGripData->appData());
}

bool isSecondaryKind(uint32_t kind)
{
    return kind == kStraightSegmentMidpointGrip || kind == kArcSegmentMidpointGrip
           || kind == kRectangleEdgeMidpointGrip;
}

bool isCenterKind(uint32_t kind)
{
    return kind == kCircleCenterGrip || kind == kRectangleCenterGrip;
}

// The modes a grip offers, by its kind and flags, in menu order.
std::vector<unsigned> offeredModes(const TyGripViewSymbolAppData& grip)
{
    // The flags only add modes at the end of the list. A section point grip with both flags offers
    // 101, 102, 110, 103, 106; with neither it stops at 110.
    const bool mayRemove = (grip.mFlags & TyGripViewSymbolAppData::kSymbolFlag) != 0;
    const bool canFlip = (grip.mFlags & TyGripViewSymbolAppData::kCanFlipDirection) != 0;
    std::vector<unsigned> modes;
    switch (grip.mKind) {
    case kSectionPointGrip:
        modes = {101, 102, 110};
        if (mayRemove)
            modes.push_back(103);
        if (canFlip)
            modes.push_back(106);
        break;
    case kStraightSegmentMidpointGrip:
    case kArcSegmentMidpointGrip:
        modes = {104, 105, 111};
        if (canFlip)
            modes.push_back(106);
        break;
    case kSectionLabelGrip:
        modes = {107, 108, 109};
        break;
    case kRectangleEdgeMidpointGrip:
    case kRectangleCornerGrip:
        modes = {121, 114, 117};
        break;
    case kCircleQuadrantGrip:
        modes = {121, 115, 116};
        break;
    case kDetailIdentifierGrip:
        modes = {118, 120};
        break;
    // Other kinds, the centre grips among them, offer no modes and get an empty list.
    default:
        break;
    }
    return modes;
}

TyDbViewSymbolMultiModesGripPE* gpInstance = nullptr;

}

TyDbViewSymbolMultiModesGripPE::~TyDbViewSymbolMultiModesGripPE() = default;

void TyDbViewSymbolMultiModesGripPE::init()
{
    // A repeated call reuses the instance instead of making a second one.
    if (!gpInstance)
        gpInstance = new TyDbViewSymbolMultiModesGripPE;
    TyDbViewSymbol::desc()->addX(TyDbMultiModesGripPE::desc(), gpInstance);
}

// The instance and the chosen modes go with the module: a database that is freed after the
// unload must not leave its mode to another made at the same address.
void TyDbViewSymbolMultiModesGripPE::uninit()
{
    delete TyDbViewSymbol::desc()->delX(TyDbMultiModesGripPE::desc());
    // Cleared so that a later init makes a new instance and does not register the deleted one.
    gpInstance = nullptr;
    chosenModes().clear();
}

bool TyDbViewSymbolMultiModesGripPE::getGripModes(TyDbEntity* pEntity, TyDbGripData* pGripData,
                                                  std::vector<GripMode>& modes, unsigned& currentMode) const
{
    const TyGripViewSymbolAppData* pGrip = symbolAppData(pGripData);
    if (!pGrip)
        return false;
    // For another kind of entity the list gets nothing, yet the call still succeeds and reports
    // the current mode. Records are added to whatever the caller's list already holds.
    if (TyDbViewSymbol::cast(pEntity)) {
        for (unsigned mode : offeredModes(*pGrip))
            modes.push_back(*modeRecord(mode));
    }
    currentMode = workingDatabaseMode();
    return true;
}

unsigned TyDbViewSymbolMultiModesGripPE::mode(TyDbEntity*, TyDbGripData*) const
{
    // Always kNoMode, whatever was chosen; the chosen mode is to be had from modeEx or
    // currentSymbolGripMode.
    return kNoMode;
}

TyDbMultiModesGripPE::GripMode TyDbViewSymbolMultiModesGripPE::modeEx(TyDbEntity*, TyDbGripData*) const
{
    const GripMode* pRecord = modeRecord(workingDatabaseMode());
    // With no mode chosen there is no record, and a default one is returned.
    return pRecord ? *pRecord : GripMode();
}

bool TyDbViewSymbolMultiModesGripPE::setMode(TyDbEntity*, TyDbGripData* pGripData, unsigned newMode)
{
    if (!symbolAppData(pGripData))
        return false;
    // kNoMode is accepted although it has no record, as it is how a choice is taken back. Numbers
    // outside the table are refused, which keeps the stored mode one that modeRecord can handle.
    if (newMode != kNoMode && !isTableMode(newMode))
        return false;
    setWorkingDatabaseMode(newMode);
    return true;
}

TyDbMultiModesGripPE::GripType TyDbViewSymbolMultiModesGripPE::gripType(TyDbEntity*, TyDbGripData* pGripData) const
{
    const TyGripViewSymbolAppData* pGrip = symbolAppData(pGripData);
    // A grip without app data counts as primary.
    return pGrip && isSecondaryKind(pGrip->mKind) ? kSecondary : kPrimary;
}

void TyDbViewSymbolMultiModesGripPE::reset(TyDbEntity*)
{
    // Affects the working database only, and leaves an entry holding kNoMode instead of removing
    // it.
    setWorkingDatabaseMode(kNoMode);
}

int currentSymbolGripMode()
{
    return int(workingDatabaseMode());
}

bool drawSymbolGrip(TyDbGripData* pGrip, TyGiViewportDraw*, const TyDbObjectId&, TyDbGripOperations::DrawType type,
                    TyGePoint3d*, int gripSize)
{
    const TyGripViewSymbolAppData* pData = symbolAppData(pGrip);
    if (!pData || gripSize <= 0)
        return false;
    // The same test decides gripType, so the grips drawn with the 1.5 and 0.4 factors are exactly
    // the secondary ones.
    const bool oriented = isSecondaryKind(pData->mKind);
    ShareDB::drawRectangleGrip(pData->mGripPoint, int(type), gripSize, oriented ? 1.5 : 1.0, oriented ? 0.4 : 1.0,
                               0, false);
    return true;
}

const char16_t* symbolGripPrompt(TyDbGripData* pGrip)
{
    const TyGripViewSymbolAppData* pData = symbolAppData(pGrip);
    if (!pData || !isCenterKind(pData->mKind))
        return nullptr;
    // The text belongs to the static table, so the pointer outlives this call and the caller must
    // not free it.
    return modeRecord(kCenterGripTextMode)->mCLIPromptString.constPtr();
}

const char16_t* symbolGripDisplayString(TyDbGripData* pGrip)
{
    const TyGripViewSymbolAppData* pData = symbolAppData(pGrip);
    // Null tells the caller that this grip has no text of its own here; only centre grips have
    // one.
    if (!pData || !isCenterKind(pData->mKind))
        return nullptr;
    return modeRecord(kCenterGripTextMode)->mCLIDisplayString.constPtr();
}
