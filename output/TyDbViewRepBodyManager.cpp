#include "output/TyDbViewRepBodyManager.h"

TyDbViewRepBodyManager::TyDbViewRepBodyManager() = default;

TyDbViewRepBodyManager::~TyDbViewRepBodyManager() = default;

void TyDbViewRepBodyManager::clearCutBodies()
{
    // Not built yet: the override records; a manager without records has no cut body to erase.
}
