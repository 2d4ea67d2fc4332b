/*
 * Loads the field-evaluation module if needed, looks up the label export of the user-interface
 * module by name, and calls it once for each row of a small table of views. Each call fills a
 * fixed UTF-16 buffer, whose text is printed as one line. The first failure ends the run, and
 * lines printed before it stay in the output.
 */
#include "TyHostLabelScenario.h"

#include "TyHostUi.h"
#include "db/TyDbDatabase.h"
#include "pal/TyPal.h"
#include "pal/TyString.h"
#include "rx/TyRxModuleLoader.h"

#include <array>
#include <string>

namespace {

// The views that carry labels, with the name their line gives them.
struct LabelledView {
    TyHostUi::PlateView view;
    const char* name;
};
constexpr std::array<LabelledView, 2> kLabelledViews = {{
    {TyHostUi::kPlateSection, "section view"},
    {TyHostUi::kPlateDetail, "detail view"},
}};

constexpr int32_t kLabelCapacity = 256;

// A label's lines, as the text shows them, joined by " / " for one printed line.
std::string printable(const TyString& contents)
{
    TyString joined = contents;
    // The two characters \P separate the lines of a label, so "A-A\P1:2" prints as "A-A / 1:2".
    joined.replace(TyString(u"\\P"), TyString(u" / "));
    return joined.utf8();
}

}

TyHostStep tyHostShowPlateLabels(std::ostream& out, TyDbDatabase& database)
{
    if (!tyrxAppIsLoaded(u"TyFdEval.emod") && !tyrxLoadModule(tyFromPosixPath(TYHOST_FIELD_EVAL_MODULE).constPtr(), true))
        return TyHostStep::failed("the host could not load its field-evaluation module");
    auto show = reinterpret_cast<TyHostUi::ShowPlateViewLabel>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kShowPlateViewLabel));
    if (!show)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kShowPlateViewLabel));
    for (const LabelledView& labelled : kLabelledViews) {
        // Declared inside the loop so that each view starts with a zeroed buffer and no text of
        // the previous label can show through.
        char16_t contents[kLabelCapacity] = {};
        if (Tyrn::ErrorStatus es = show(&database, labelled.view, contents, kLabelCapacity); es != Tyrn::eOk)
            return TyHostStep::fromStatus(es, std::string(labelled.name) + ": status");
        out << "show " << labelled.name << " label: ok (\"" << printable(contents) << "\")\n";
    }
    // The count is fixed text, so it has to change together with kLabelledViews.
    return TyHostStep::succeeded("2 labels");
}
