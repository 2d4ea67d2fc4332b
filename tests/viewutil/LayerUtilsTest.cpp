/*
 * Checks the map that LayerUtils::getDezirOzoLayers fills, from ordinary layer names to
 * cloud-design names. One case loads the resource library and compares the map with strings read
 * by id; the other leaves the library unloaded and expects a single empty pair. The fixture
 * releases the library after each case, so neither depends on which runs first.
 */
#include "viewutil/LayerUtils.h"

#include "module/TyHvResourceLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

namespace {

// The resource ids of the ordinary and the cloud-design name of the view-edge layer kinds 1 to 11.
struct LayerNameIds {
    uint32_t ordinary;
    uint32_t cloudDesign;
};
constexpr LayerNameIds kLayerNameIds[] = {
    {259, 812}, {260, 813}, {261, 814}, {262, 815}, {263, 816}, {264, 817},
    {265, 818}, {266, 819}, {267, 820}, {658, 821}, {659, 822},
};

class DezirOzoLayers : public ::testing::Test {
protected:
    void TearDown() override { TyHvResourceLibrary::release(); }
};

}

// The test program's folder holds the resource library, so the search by bare name finds it.
TEST_F(DezirOzoLayers, PairEveryOrdinaryNameWithItsCloudDesignNameAndNothingElse)
{
    ASSERT_TRUE(TyHvResourceLibrary::load());
    // The stale entry must vanish: if the map were only added to, its size would be 12, not 11.
    std::map<TyString, TyString> layers = {{u"Earlier", u"entry"}};
    LayerUtils::getDezirOzoLayers(layers);

    ASSERT_EQ(layers.size(), std::size(kLayerNameIds));
    std::set<TyString> cloudDesignNames;
    for (const LayerNameIds& ids : kLayerNameIds) {
        const TyString ordinary = tyhvLoadResourceString(ids.ordinary);
        SCOPED_TRACE(ordinary.utf8());
        ASSERT_FALSE(ordinary.isEmpty());
        ASSERT_TRUE(layers.contains(ordinary));
        EXPECT_EQ(layers[ordinary], tyhvLoadResourceString(ids.cloudDesign));
        EXPECT_FALSE(layers[ordinary].isEmpty());
        // A set drops repeats, so a cloud-design name given to two layers would leave it smaller
        // than the map.
        cloudDesignNames.insert(layers[ordinary]);
    }
    EXPECT_EQ(cloudDesignNames.size(), layers.size());
}

TEST_F(DezirOzoLayers, WithoutTheResourceStringsOnlyTheEmptyNameIsLeft)
{
    std::map<TyString, TyString> layers = {{u"Earlier", u"entry"}};
    LayerUtils::getDezirOzoLayers(layers);
    // Equal keys share one map entry, so however many empty names are stored, one pair remains.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers.begin()->first.isEmpty());
    EXPECT_TRUE(layers.begin()->second.isEmpty());
}
