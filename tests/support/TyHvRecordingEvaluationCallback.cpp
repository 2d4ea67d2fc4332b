/*
 * Turns evaluation notifications into text lines appended to a trace vector that several callbacks
 * can share. Names, substitutes and the cancel name are given beforehand; a notification then
 * looks up its action and object by id and pushes one line. The end notification also latches the
 * cancel flag, which the evaluation reads back through cancelActionEvaluation.
 */
#include "TyHvRecordingEvaluationCallback.h"

#include "assoc/TyDbAssocAction.h"
#include "db/TyDbHandle.h"

// The trace is held by reference, so the vector must outlive this callback.
TyHvRecordingEvaluationCallback::TyHvRecordingEvaluationCallback(std::vector<std::string>& trace, std::string tag)
    : mTrace(trace), mTag(std::move(tag))
{
}

void TyHvRecordingEvaluationCallback::name(TyDbObjectId id, const std::string& name)
{
    mNames.emplace_back(id, name);
}

std::string TyHvRecordingEvaluationCallback::nameOf(TyDbObjectId id) const
{
    // The first match wins: an id named twice keeps its earlier name.
    for (const auto& [namedId, name] : mNames) {
        if (namedId == id)
            return name;
    }
    char16_t text[20];
    id.handle().getIntoAsciiBuffer(text, 20);
    // The iterator pair narrows each char16_t to char, which keeps the text intact only for ASCII.
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

void TyHvRecordingEvaluationCallback::substitute(TyDbObjectId id, TyDbObject* pSubstitute)
{
    mSubstitutes.emplace_back(id, pSubstitute);
}

std::string TyHvRecordingEvaluationCallback::actionName(const TyDbAssocAction* pAction) const
{
    return pAction ? nameOf(pAction->objectId()) : std::string("-");
}

void TyHvRecordingEvaluationCallback::beginActionEvaluation(TyDbAssocAction* pAction)
{
    mTrace.push_back(mTag + "begin " + actionName(pAction));
}

void TyHvRecordingEvaluationCallback::endActionEvaluation(TyDbAssocAction* pAction)
{
    mTrace.push_back(mTag + "end " + actionName(pAction));
    // Once raised, the flag stays up for later actions. An empty cancel name never raises it.
    mCancelled = mCancelled || (!mCancelAfter.empty() && actionName(pAction) == mCancelAfter);
}

void TyHvRecordingEvaluationCallback::setActionEvaluationErrorStatus(TyDbAssocAction* pAction,
                                                                     Tyrn::ErrorStatus errorStatus,
                                                                     const TyDbObjectId&, TyDbObject*)
{
    mTrace.push_back(mTag + "error " + actionName(pAction) + " " + std::to_string(int(errorStatus)));
}

void TyHvRecordingEvaluationCallback::beginActionEvaluationUsingObject(TyDbAssocAction* pAction,
                                                                       const TyDbObjectId& objectId, bool,
                                                                       bool objectIsGoingToBeModified,
                                                                       TyDbObject*& pSubstituteObject)
{
    mTrace.push_back(mTag + "use " + actionName(pAction) + " " + nameOf(objectId)
                     + (objectIsGoingToBeModified ? " write" : ""));
    // The loop runs on after a match, so the last substitute given for an id wins; without a match
    // the caller's pointer is untouched.
    for (const auto& [id, pSubstitute] : mSubstitutes) {
        if (id == objectId)
            pSubstituteObject = pSubstitute;
    }
}

void TyHvRecordingEvaluationCallback::endActionEvaluationUsingObject(TyDbAssocAction* pAction,
                                                                     const TyDbObjectId& objectId, TyDbObject*)
{
    mTrace.push_back(mTag + "done " + actionName(pAction) + " " + nameOf(objectId));
}

bool TyHvRecordingEvaluationCallback::cancelActionEvaluation()
{
    return mCancelled;
}
