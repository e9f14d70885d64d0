/*
 * Tests RenderTargetCache with two kinds of driver. With a null driver, or none at all, the cache
 * is unused and holds no texture. With an OpenGL device at 320x240, render() hands the draw
 * callback the content's box inside the border and draws into one texture of content plus twice
 * the border. The driver's texture count shows that the cache keeps one texture, reuses it for the
 * same size, replaces it for a new size, drops it for an empty size and releases it when the cache
 * is destroyed.
 */
#include "ui/widgets/RenderTargetCache.h"

#include "support/NullDeviceFixture.h"
#include "support/OpenGlDeviceFixture.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <optional>

namespace
{
using irr::core::dimension2du;
using irr::core::recti;

// Without render targets the element draws directly: nothing is asked of a driver.
class NullDriverRenderTargetCacheTest : public NullDeviceFixture
{
};

TEST_F(NullDriverRenderTargetCacheTest, IsNotUsedWhereTheDriverRendersToNoTexture)
{
    const RenderTargetCache cache(driver);
    EXPECT_FALSE(cache.isUsed());
    // A null driver pointer also leaves the cache unused.
    EXPECT_FALSE(RenderTargetCache(nullptr).isUsed());
    EXPECT_EQ(cache.getTexture(), nullptr);
}

class RenderTargetCacheTest : public OpenGlDeviceFixture
{
protected:
    RenderTargetCacheTest() : OpenGlDeviceFixture(dimension2du(320, 240)) {}
};

// The texture holds the content with its border around it, one texture a size, kept in the
// driver only while there is something to show and while the cache lives.
TEST_F(RenderTargetCacheTest, KeepsOneTextureOfTheContentAndItsBorderInTheDriver)
{
    const irr::u32 texturesBefore = driver->getTextureCount();
    // Wrapped in an optional so that the cache can be destroyed mid-test with reset.
    std::optional<RenderTargetCache> cache(std::in_place, driver);
    ASSERT_TRUE(cache->isUsed()) << "OpenGL under Xvfb renders to textures";
    recti drawnBox;
    const auto draw = [&drawnBox](const recti& box) { drawnBox = box; };

    ASSERT_TRUE(cache->render({10, 20}, 2, draw));
    irr::video::ITexture* first = cache->getTexture();
    ASSERT_NE(first, nullptr);
    // Content of 10x20 with a border of 2 gives 14x24, and the content's box runs from (2,2) to
    // (12,22).
    EXPECT_EQ(first->getSize(), dimension2du(14, 24));
    EXPECT_EQ(drawnBox, recti(2, 2, 12, 22)) << "the content's box starts at (border, border)";
    EXPECT_EQ(driver->getTextureCount(), texturesBefore + 1);

    ASSERT_TRUE(cache->render({10, 20}, 2, draw));
    EXPECT_EQ(cache->getTexture(), first) << "the same size draws into the same texture";

    ASSERT_TRUE(cache->render({30, 20}, 0, draw));
    ASSERT_NE(cache->getTexture(), nullptr);
    EXPECT_EQ(cache->getTexture()->getSize(), dimension2du(30, 20));
    // The count stays at one extra texture because the old one is removed.
    EXPECT_EQ(driver->getTextureCount(), texturesBefore + 1) << "a new size replaces the texture";

    ASSERT_TRUE(cache->render({0, 0}, 0, draw));
    // A zero size still makes render return true, but the texture is gone.
    EXPECT_EQ(cache->getTexture(), nullptr);
    EXPECT_EQ(driver->getTextureCount(), texturesBefore) << "nothing to show keeps no texture";

    ASSERT_TRUE(cache->render({10, 10}, 1, draw));
    cache.reset();
    EXPECT_EQ(driver->getTextureCount(), texturesBefore) << "the cache takes its texture with it";
}
} // namespace
