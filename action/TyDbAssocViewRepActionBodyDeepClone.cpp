// The switch by which cloning of views tells the events interface.
#include "action/TyDbAssocViewRepActionBody.h"

// Not built yet: the view action's cloning, which pushes and pops this stack around the clones
// it makes; until then it stays empty.
std::vector<bool> TyDbAssocViewRepActionBody::msEnableDeepCloneStack;

bool TyDbAssocViewRepActionBody::isDeepCloneEnabled()
{
    return !msEnableDeepCloneStack.empty() && msEnableDeepCloneStack.back();
}
