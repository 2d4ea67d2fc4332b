#pragma once
// A recording receiver of projection results: every call of the output interface as one line
// of text with the values it was given (for tests that pin the exact sequence), or only the
// counts of calls, segments and curves (for fuzzing and benchmarks, where writing text would
// cost more than the decoding). It keeps the full curves and thread infos handed over.
#include "output/TyHvDrawingViewOutput.h"

#include <memory>
#include <string>
#include <vector>

class TyHvRecordingOutput : public tybr::DVO::DrawingViewOutputInterface {
public:
    enum class Detail { kLines, kCounts };
    struct Counts {
        int bodies = 0;
        int bodyEnds = 0;
        int edges = 0;
        int segments = 0;
        int nullSegments = 0;
        int hatches = 0;
        int hatchCurves = 0;
    };

    explicit TyHvRecordingOutput(Detail detail = Detail::kLines) : mDetail(detail) {}

    void beginBodyInstance(const tybr::DVO::BodyInstanceInfo& info) override;
    void endBodyInstance() override;
    void outputEdge(tybr::DVO::EdgeInfo& edge) override;
    void outputBodyHatch(const tybr::DVO::BodyHatch& hatch) override;

    // One line per call, in call order (Detail::kLines only).
    const std::vector<std::string>& lines() const { return mLines; }
    const Counts& counts() const { return mCounts; }
    // The full curves and thread infos of the edges, in call order; null where an edge had none
    // (Detail::kLines only: with counts they are deleted at once).
    const std::vector<std::unique_ptr<TyGeCurve3d>>& fullCurves() const { return mFullCurves; }
    const std::vector<std::unique_ptr<tybr::DVO::ThreadInfo>>& threads() const { return mThreads; }

    // How a curve shows in the lines: its kind, then its ends ("LineSeg3d (0,0,0)-(1,0,0)"), or
    // "none".
    static std::string describe(const TyGeCurve3d* pCurve);
    static std::string describe(const TyGeCurve2d* pCurve);

private:
    Detail mDetail;
    Counts mCounts;
    std::vector<std::string> mLines;
    std::vector<std::unique_ptr<TyGeCurve3d>> mFullCurves;
    std::vector<std::unique_ptr<tybr::DVO::ThreadInfo>> mThreads;
};
