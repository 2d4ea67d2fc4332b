#pragma once
// The paper units and custom print scale of plot settings, as the settings keep them and as a
// filed host part holds them while a record is read.
#include "db/TyDbPlotSettings.h"

#include <cmath>

struct TyDbPlotSettings::Imp {
    PlotPaperUnits mPaperUnits = kInches;
    double mNumerator = 1.0;
    double mDenominator = 1.0;

    static bool isPaperUnits(int value) { return value >= kInches && value <= kPixels; }

    bool isValid() const
    {
        return isPaperUnits(mPaperUnits) && std::isfinite(mNumerator) && std::isfinite(mDenominator);
    }
};
