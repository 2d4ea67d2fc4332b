// The pairing of ordinary and cloud-design model-documentation layer names.
#include "viewutil/LayerUtils.h"

#include "module/TyHvResourceLibrary.h"

#include <cstdint>

namespace {

// The resource ids of the layer names of the view-edge layer kinds 1 to 11, in kind order.
struct LayerNameIds {
    uint32_t ordinary;
    uint32_t cloudDesign;
};
constexpr LayerNameIds kLayerNameIds[] = {
    {259, 812}, {260, 813}, {261, 814}, {262, 815}, {263, 816}, {264, 817},
    {265, 818}, {266, 819}, {267, 820}, {658, 821}, {659, 822},
};

}

void LayerUtils::getDezirOzoLayers(std::map<TyString, TyString>& layers)
{
    layers.clear();
    for (const LayerNameIds& ids : kLayerNameIds)
        layers.insert_or_assign(tyhvLoadResourceString(ids.ordinary), tyhvLoadResourceString(ids.cloudDesign));
}
