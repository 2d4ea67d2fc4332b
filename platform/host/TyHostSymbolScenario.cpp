/*
 * Has TyHostUi.pmod draw a section line and a detail boundary, then judges each step by reading
 * the symbols back from the drawing. One PlateSymbols record carries the state between steps:
 * drawSymbols and moveByGrip refill it, while nextFreeLabels and saveAndReopen only compare
 * against it. tyHostDrawPlateSymbols stops at the first step that fails, because the later ones
 * build on what it left in the drawing. tyHostMoveSectionEndBack starts from a fresh read and
 * expects the line's end where the earlier grip move put it, so it has to run after that move.
 */
#include "TyHostSymbolScenario.h"

#include "TyHostUi.h"
#include "TyHostUiSymbols.h"
#include "TyHostUserEdits.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbGripData.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyPal.h"
#include "rx/TyHalvornUiService.h"
#include "rx/TyRxModuleLoader.h"
#include "win/TyWindows.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Bounds the coordinate comparisons and also decides which values number() prints as zero.
constexpr double kTolerance = 1e-6;
// The section line's end, dragged by its grip along the line.
constexpr double kEndX = 110;
constexpr double kEndY = 190;
// The end goes from y 190 to 200, and tyHostMoveSectionEndBack takes it from 200 to 190 again.
constexpr double kGripDy = 10;

std::string number(double value)
{
    char text[32];
    // Values within the tolerance of zero become a plain 0, so neither "-0" nor a rounding
    // remainder such as 1e-17 reaches the text. This matters beyond display, since saveAndReopen
    // compares these texts. %g keeps six significant digits: 123.4567 gives "123.457".
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < kTolerance ? 0.0 : value);
    return text;
}

std::string pointText(const TyHostUi::SheetPoint& point)
{
    std::string text("(");
    text.append(number(point.x)).append(", ").append(number(point.y)).append(")");
    return text;
}

std::string text(const char16_t* pText)
{
    return TyString(pText).utf8();
}

bool samePoint(const TyHostUi::SheetPoint& a, const TyHostUi::SheetPoint& b)
{
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}

TyHostStep readSymbols(TyDbDatabase& database, TyHostUi::PlateSymbols& symbols)
{
    // The function is found by its name alone, so the compiler cannot check this cast: the type in
    // TyHostUi.h must match what the module exports.
    const auto read = reinterpret_cast<TyHostUi::ReadPlateSymbols>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kReadPlateSymbols));
    if (!read)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kReadPlateSymbols));
    return TyHostStep::fromStatus(read(&database, &symbols), "symbols: status");
}

// The section line's points and their labels, the detail boundary's identifier and circle.
std::string symbolsText(const TyHostUi::PlateSymbols& symbols)
{
    std::string found("section line ");
    // The dash goes before each label but the first, so two labels A and A give "A-A".
    for (int32_t i = 0; i < symbols.sectionPointCount; ++i)
        found.append(i ? "-" : "").append(text(symbols.sectionLabels[i]));
    found.append(" through");
    for (int32_t i = 0; i < symbols.sectionPointCount; ++i)
        found.append(" ").append(pointText(symbols.sectionPoints[i]));
    found.append(", detail boundary ").append(text(symbols.detailIdentifier)).append(" of radius ");
    return found.append(number(symbols.detailRadius)).append(" about ").append(pointText(symbols.detailCentre));
}

// Whether the definition entities lie where their symbols do: the polyline on the section
// points, the circle on the boundary.
bool definitionsFollow(const TyHostUi::PlateSymbols& symbols)
{
    // The counts must agree before the loop, which uses one index for both arrays.
    if (symbols.definitionVertexCount != symbols.sectionPointCount)
        return false;
    for (int32_t i = 0; i < symbols.sectionPointCount; ++i) {
        if (!samePoint(symbols.definitionVertices[i], symbols.sectionPoints[i]))
            return false;
    }
    return samePoint(symbols.definitionCentre, symbols.detailCentre)
        && std::fabs(symbols.definitionRadius - symbols.detailRadius) < kTolerance;
}

TyHostStep drawSymbols(TyDbDatabase& database, TyHostUi::PlateSymbols& symbols)
{
    const auto draw = reinterpret_cast<TyHostUi::DrawPlateSymbols>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kDrawPlateSymbols));
    if (!draw)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kDrawPlateSymbols));
    if (Tyrn::ErrorStatus es = draw(&database); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es);
    // A good status from the draw call is not enough; the checks below work on what the drawing
    // holds afterwards.
    if (TyHostStep read = readSymbols(database, symbols); !read.ok)
        return read;
    const std::string found = symbolsText(symbols);
    // The point count is tested first, so the labels are compared only for a line of exactly two
    // points. The detail boundary is B because the section line has already taken A.
    const bool labelled = symbols.sectionPointCount == 2 && text(symbols.sectionLabels[0]) == "A"
        && text(symbols.sectionLabels[1]) == "A" && text(symbols.detailIdentifier) == "B";
    if (!labelled || !definitionsFollow(symbols))
        return TyHostStep::failed(found);
    return TyHostStep::succeeded(found);
}

TyHostStep nextFreeLabels(const TyHostUi::PlateSymbols& symbols)
{
    const std::string found = text(symbols.nextSectionLabel) + " for a section line, " + text(symbols.nextDetailLabel)
        + " for a detail boundary";
    // Both kinds of symbol draw on one run of letters: with A and B in use, C is next for either.
    if (text(symbols.nextSectionLabel) != "C" || text(symbols.nextDetailLabel) != "C")
        return TyHostStep::failed(found);
    return TyHostStep::succeeded(found);
}

// The grips the entity offers, released on every path as the host releases them.
class Grips {
public:
    explicit Grips(TyDbEntity& entity) : mEntity(entity) {}
    // The entity is told that its grips are going while the grip objects still exist, and only
    // then are they deleted. The entity is held by reference, so it must stay open until this
    // destructor has run.
    ~Grips()
    {
        mEntity.gripStatus(TyDb::kGripsToBeDeleted);
        for (TyDbGripData* pGrip : mGrips)
            delete pGrip;
    }
    // The array holds raw pointers that this object deletes; a copy would delete them a second
    // time.
    Grips(const Grips&) = delete;
    Grips& operator=(const Grips&) = delete;

    Tyrn::ErrorStatus query() { return mEntity.getGripPoints(mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0); }
    // The application data of the grip at the point; null when no grip stands there.
    void* at(const TyGePoint3d& point) const
    {
        // The first grip at the point wins. A grip there without application data looks the same
        // to the caller as no grip, and moveSectionEnd answers eNotApplicable for both.
        for (const TyDbGripData* pGrip : mGrips) {
            if (pGrip->gripPoint().isEqualTo(point))
                return pGrip->appData();
        }
        return nullptr;
    }

private:
    TyDbEntity& mEntity;
    TyDbGripDataPtrArray mGrips;
};

// The user-interface module's service is there while its user edits symbols by their grips.
class HalvornUiService {
public:
    // Registration is tied to the object's lifetime, so the early returns in moveSectionEnd also
    // remove the service.
    HalvornUiService() { tyrxRegisterHalvornUiService(); }
    ~HalvornUiService() { tyrxRemoveHalvornUiService(); }
    HalvornUiService(const HalvornUiService&) = delete;
    HalvornUiService& operator=(const HalvornUiService&) = delete;
};

// The host's grip edit: the grips the section line offers, the one at its end moved along the
// line by `dy`, then the evaluation after the edit.
Tyrn::ErrorStatus moveSectionEnd(TyDbDatabase& database, const TyDbObjectId& sectionId, const TyGePoint3d& end,
                                 double dy)
{
    {
        // The order of these locals matters, since they are destroyed in reverse: the grips are
        // released while the section line is still open, then the line is closed, then the service
        // is removed. The inner block ends all three before the evaluation starts.
        const HalvornUiService service;
        TyDbObjectPointer<TyDbEntity> pSection(sectionId, TyDb::kForWrite);
        if (pSection.openStatus() != Tyrn::eOk)
            return pSection.openStatus();
        Grips grips(*pSection);
        if (Tyrn::ErrorStatus es = grips.query(); es != Tyrn::eOk)
            return es;
        void* pEnd = grips.at(end);
        if (!pEnd)
            return Tyrn::eNotApplicable;
        // The grip is named by its application data, not by its TyDbGripData, and the vector is an
        // offset from where the grip stands, not a target point.
        if (Tyrn::ErrorStatus es = pSection->moveGripPointsAt(TyDbVoidPtrArray{pEnd}, TyGeVector3d(0, dy, 0), 0);
            es != Tyrn::eOk)
            return es;
    }
    return tyHostEvaluateAfterUserEdit(database);
}

// The section line's end moved by its grip from `fromY` by `dy`; the end and its definition's
// vertex read back.
TyHostStep moveByGrip(TyDbDatabase& database, TyHostUi::PlateSymbols& symbols, double fromY, double dy)
{
    if (Tyrn::ErrorStatus es = moveSectionEnd(database, symbols.sectionId, TyGePoint3d(kEndX, fromY, 0), dy);
        es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "grip: status");
    // The record still holds the points from before the edit, so it is read again before anything
    // is compared.
    if (TyHostStep read = readSymbols(database, symbols); !read.ok)
        return read;
    const TyHostUi::SheetPoint& end = symbols.sectionPoints[symbols.sectionPointCount - 1];
    const std::string found = "end at " + pointText(end) + ", its definition's at "
        + pointText(symbols.definitionVertices[symbols.definitionVertexCount - 1]);
    // From y 190 with dy 10 the end must read (110, 200); from 200 with -10 it must read (110,
    // 190). The definition check also covers the other points and the detail circle.
    if (!samePoint(end, {kEndX, fromY + dy}) || !definitionsFollow(symbols))
        return TyHostStep::failed(found);
    return TyHostStep::succeeded(found);
}

TyString drawingPathInTempFolder()
{
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return TyString();
    // GetTempPathW ends the folder with a backslash, so the name follows directly. The process id
    // keeps runs going on at the same time from sharing a file.
    return TyString::format(u"%styhost-symbols-%d.dwg", TyString(folder).kwszPtr(), int(getpid()));
}

// The drawing saved to a file of its own and opened again: the same symbols, labels and
// definitions.
TyHostStep saveAndReopen(TyDbDatabase& database, const TyHostUi::PlateSymbols& symbols)
{
    const TyString path = drawingPathInTempFolder();
    if (path.isEmpty())
        return TyHostStep::failed("no temporary folder");
    if (Tyrn::ErrorStatus es = database.saveAs(path); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "save: status");
    TyHostUi::PlateSymbols reread;
    TyHostStep read;
    {
        // The inner block destroys the reopened database before its file is deleted. What the
        // checks need is already in reread and read, which outlive it.
        TyDbDatabase reopened(false);
        const Tyrn::ErrorStatus es = reopened.readDwgFile(path);
        read = es == Tyrn::eOk ? readSymbols(reopened, reread) : TyHostStep::fromStatus(es, "open: status");
    }
    // Deleted before the read's outcome is looked at, so a drawing that failed to open leaves no
    // file behind either.
    DeleteFileW(path);
    if (!read.ok)
        return read;
    const std::string found = symbolsText(reread);
    // Comparing the texts covers labels, points, radius and centre to the printed six digits, and
    // leaves out object ids, which belong to one open database.
    if (found != symbolsText(symbols) || !definitionsFollow(reread))
        return TyHostStep::failed(found);
    return TyHostStep::succeeded(found);
}

}

TyHostStep tyHostDrawPlateSymbols(std::ostream& out, TyDbDatabase& database)
{
    TyHostUi::PlateSymbols symbols;
    if (!tyHostReport(out, "draw section line and detail boundary on the base view", drawSymbols(database, symbols)))
        return TyHostStep::failed("the symbols were not drawn as asked");
    if (!tyHostReport(out, "next free labels", nextFreeLabels(symbols)))
        return TyHostStep::failed("the labels proposed are not the next free ones");
    if (!tyHostReport(out, "move the section line's end by its grip", moveByGrip(database, symbols, kEndY, kGripDy)))
        return TyHostStep::failed("the definition did not follow the grip");
    // By now the record holds the moved end, so the reopened drawing is expected to show y 200,
    // not 190.
    if (!tyHostReport(out, "save and reopen the symbols", saveAndReopen(database, symbols)))
        return TyHostStep::failed("the symbols did not come back alike");
    return TyHostStep::succeeded("drawn, moved by a grip, saved and reopened");
}

TyHostStep tyHostMoveSectionEndBack(TyDbDatabase& database)
{
    TyHostUi::PlateSymbols symbols;
    if (TyHostStep read = readSymbols(database, symbols); !read.ok)
        return read;
    // Start and offset are the first move's, reversed: the grip is looked for at y 200 and moved
    // by -10.
    return moveByGrip(database, symbols, kEndY + kGripDy, -kGripDy);
}
