#pragma once
// LayerUtils: the names of the model-documentation layers for the sibling modules, as the
// resource library gives them.
#include "TyHvExport.h"
#include "pal/TyString.h"

#include <map>

class TYHV_EXPORT LayerUtils {
public:
    // Replaces the content of `layers` with the ordinary name of each view-edge layer kind (1 to
    // 11) paired with its name in cloud-design documents, both from the resource library. A
    // name the library lacks is empty, and of two equal ordinary names the later kind wins.
    static void getDezirOzoLayers(std::map<TyString, TyString>& layers);

    LayerUtils() = delete;
};
