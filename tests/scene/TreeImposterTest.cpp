// Imposter pictures need a driver that renders into textures: OpenGL inside the test's
// own Xvfb.
#include "support/OpenGlDeviceFixture.h"

#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CustomSceneNodeFactory.h"
#include "scene/ShaderMaterials.h"
#include "scene/TreePictureTarget.h"
#include "scene/TreeSceneNode.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace irr;
using scene::TreeSceneNode;

namespace
{

class TreeImposterTest : public OpenGlDeviceFixture
{
protected:
    TreeImposterTest() : OpenGlDeviceFixture({320, 240}) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenGlDeviceFixture::SetUp());
        ASSERT_TRUE(driver->queryFeature(video::EVDF_RENDER_TO_TARGET));
        shaders = adoptRef(new ShaderMaterials(driver));
        factory = new scene::CustomSceneNodeFactory(device->getFileSystem(), *shaders);
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0.f, 5.f, -60.f), core::vector3df(0.f, 5.f, 0.f));
        smgr->addLightSceneNode(nullptr, core::vector3df(0.f, 100.f, -100.f), video::SColorf(1.f, 1.f, 1.f), 1000.f)
            ->setName("light1");
        smgr->setAmbientLight(video::SColorf(0.4f, 0.4f, 0.4f));
    }
    void TearDown() override
    {
        if (factory)
            factory->drop();
        OpenGlDeviceFixture::TearDown();
    }

    TreeSceneNode* oak(f32 nearDistance, f32 farDistance)
    {
        auto* tree = static_cast<TreeSceneNode*>(factory->addSceneNode("tree", smgr->getRootSceneNode()));
        io::IAttributes* attributes = device->getFileSystem()->createEmptyAttributes(driver);
        smgr->getRootSceneNode()->ISceneNode::serializeAttributes(attributes);
        attributes->setAttribute("Name", "tree");
        attributes->addInt("TreeDesign", 0);
        attributes->addInt("Seed", 1);
        attributes->addString("LeafTexture", "./media/textures/trees/leaves_oak.png");
        tree->deserializeAttributes(attributes);
        attributes->drop();
        tree->getMaterial(0).setTexture(0, driver->getTexture("./media/textures/trees/bark.png"));
        tree->NearDistance = nearDistance;
        tree->FarDistance = farDistance;
        tree->updateAbsolutePosition();
        return tree;
    }
    void placeCamera(const core::vector3df& at, const core::vector3df& target)
    {
        camera->setPosition(at);
        camera->setTarget(target);
        camera->updateAbsolutePosition();
    }

    EngineRef<ShaderMaterials> shaders;
    scene::CustomSceneNodeFactory* factory = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
};

u32 coveredPixels(video::ITexture* picture)
{
    const auto* pixels = static_cast<const u32*>(picture->lock(video::ETLM_READ_ONLY));
    u32 covered = 0;
    const u32 count = picture->getSize().Width * picture->getSize().Height;
    for (u32 i = 0; pixels && i < count; ++i)
        covered += (pixels[i] >> 24) != 0 ? 1 : 0;
    picture->unlock();
    return covered;
}

std::vector<u32> pixelsOf(video::ITexture* picture)
{
    const auto* pixels = static_cast<const u32*>(picture->lock(video::ETLM_READ_ONLY));
    std::vector<u32> copy;
    if (pixels)
        copy.assign(pixels, pixels + picture->getSize().Width * picture->getSize().Height);
    picture->unlock();
    return copy;
}

// The pictures shrink their shot as the engine's box filter did, then keep what is covered
// an eighth or more, opaque in its own colour: the far trees look as they did.
TEST_F(TreeImposterTest, ShrinkingAShotIsTheEngineBoxFilterThenTheCoverageRule)
{
    const u32 render = scene::TreeImposter::RenderSize, side = scene::TreeImposter::PictureSize;
    EngineRef<video::IImage> shot = adoptRef(driver->createImage(video::ECF_A8R8G8B8, {render, render}));
    std::mt19937 random(7);
    auto* source = static_cast<u32*>(shot->lock());
    for (u32 i = 0; i < render * render; ++i)
        source[i] = random() & (i % 5 == 0 ? 0x1FFFFFFFu : 0xFFFFFFFFu); // some nearly clear
    std::vector<u32> shrunk(side * side);
    scene::TreeImposter::shrinkPicture(source, shrunk.data());
    shot->unlock();
    EngineRef<video::IImage> filtered = adoptRef(driver->createImage(video::ECF_A8R8G8B8, {side, side}));
    shot->copyToScalingBoxFilter(filtered.get(), 0, false);
    u32 cleared = 0;
    for (u32 y = 0; y < side; ++y)
        for (u32 x = 0; x < side; ++x)
        {
            const video::SColor average = filtered->getPixel(x, y);
            const u32 a = average.getAlpha();
            auto lift = [a](u32 c) { return std::min<u32>(255u, c * 255u / a); };
            const u32 expected =
                a < 32 ? 0u
                       : video::SColor(255, lift(average.getRed()), lift(average.getGreen()), lift(average.getBlue()))
                             .color;
            ASSERT_EQ(shrunk[y * side + x], expected) << x << ", " << y;
            cleared += expected == 0 ? 1 : 0;
        }
    EXPECT_GT(cleared, 0u) << "the random shot has clear blocks too";
}

// A map's trees take their pictures in one target held for all of them: the same pictures
// as in a target of their own, and the target leaves the driver with its holder.
TEST_F(TreeImposterTest, TreesTakeTheSamePicturesInOneHeldTarget)
{
    TreeSceneNode* tree = oak(30.f, 300.f);
    tree->createImposters();
    ASSERT_EQ(tree->getImposter().getTextures().size(), 3u);
    std::vector<std::vector<u32>> alone;
    for (u32 i = 0; i < 3; ++i)
        alone.push_back(pixelsOf(tree->getImposter().getTextures()[i]));
    EXPECT_EQ(driver->findTexture(scene::TreeImposter::TargetName), nullptr);
    {
        const scene::TreePictureTarget held(driver);
        ASSERT_NE(held.getTarget(), nullptr);
        TreeSceneNode* other = oak(30.f, 300.f);
        tree->createImposters();
        other->createImposters();
        EXPECT_EQ(driver->findTexture(scene::TreeImposter::TargetName), held.getTarget());
        EXPECT_EQ(other->getImposter().getTextures().size(), 3u);
        ASSERT_EQ(tree->getImposter().getTextures().size(), 3u);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(pixelsOf(tree->getImposter().getTextures()[i]), alone[i]) << "picture " << i;
    }
    EXPECT_EQ(driver->findTexture(scene::TreeImposter::TargetName), nullptr);
}

// Three pictures of the tree alone, and the scene as it was: no node more or fewer, ids
// and visibility untouched, the camera back.
// A map holds hundreds of trees: their leaf groups share one leaf shader, compiled once on
// the device, rather than each compiling its own.
TEST_F(TreeImposterTest, EveryTreesLeavesShareOneShaderCompiledOncePerDevice)
{
    std::vector<TreeSceneNode*> trees;
    for (int i = 0; i < 6; ++i)
        trees.push_back(oak(100.f, 200.f));
    EXPECT_EQ(shaders->getCompileCount(), 1u);
    const video::E_MATERIAL_TYPE leaves = trees[0]->getLeafNode()->getMaterial(0).MaterialType;
    EXPECT_NE(leaves, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF) << "the shader compiled";
    for (TreeSceneNode* tree : trees)
    {
        ASSERT_NE(tree->getLeafNode(), nullptr);
        EXPECT_EQ(tree->getLeafNode()->getMaterial(0).MaterialType, leaves);
    }
}

TEST_F(TreeImposterTest, PicturesShowTheTreeAndLeaveTheSceneAsItWas)
{
    TreeSceneNode* tree = oak(30.f, 300.f);
    scene::ISceneNode* shown = smgr->addCubeSceneNode(4.f, nullptr, 7, core::vector3df(3.f, 0.f, 0.f));
    scene::ISceneNode* hidden = smgr->addCubeSceneNode(4.f, nullptr, 8, core::vector3df(-3.f, 0.f, 0.f));
    hidden->setVisible(false);
    const u32 nodes = smgr->getRootSceneNode()->getChildren().size();
    tree->createImposters();
    ASSERT_EQ(tree->getImposter().getTextures().size(), 3u);
    for (u32 i = 0; i < 3; ++i)
    {
        video::ITexture* picture = tree->getImposter().getTextures()[i];
        const u32 side = scene::TreeImposter::PictureSize;
        EXPECT_EQ(picture->getSize(), core::dimension2du(side, side));
        EXPECT_FALSE(picture->isRenderTarget()) << "copied out of the target, which is freed";
        ASSERT_EQ(picture->getColorFormat(), video::ECF_A8R8G8B8);
        const u32 covered = coveredPixels(picture);
        EXPECT_GT(covered, side * side / 100u) << "picture " << i << " shows the tree";
        EXPECT_LT(covered, side * side * 9u / 10u) << "picture " << i << " shows no ground or sky";
    }
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), nodes);
    EXPECT_EQ(smgr->getActiveCamera(), camera);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(shown->getID(), 7);
    EXPECT_EQ(hidden->getID(), 8);
    EXPECT_EQ(tree->getID(), -1);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(tree->getRotation(), core::vector3df(0.f, 0.f, 0.f));
    EXPECT_EQ(tree->getMaterial(0).MaterialType, video::EMT_NORMAL_MAP_SOLID);
    EXPECT_FLOAT_EQ(tree->NearDistance, 30.f);
    EXPECT_FLOAT_EQ(tree->FarDistance, 300.f);
}

// The pictures leave the driver with their tree, and a second picture run replaces the
// first: a map's trees must not leave 12 MB each behind in video memory.
TEST_F(TreeImposterTest, PicturesLeaveVideoMemoryWithTheirTree)
{
    TreeSceneNode* tree = oak(30.f, 300.f);
    tree->grab();
    const u32 before = driver->getTextureCount();
    tree->createImposters();
    const u32 withPictures = driver->getTextureCount();
    EXPECT_GE(withPictures, before + 3);
    tree->createImposters();
    EXPECT_EQ(driver->getTextureCount(), withPictures);
    tree->remove();
    tree->drop();
    EXPECT_EQ(driver->getTextureCount(), withPictures - 3);
}

TEST_F(TreeImposterTest, DistanceChoosesDetailedReducedOrPicture)
{
    TreeSceneNode* tree = oak(30.f, 300.f);
    tree->createImposters();
    const core::vector3df centre = tree->getAbsolutePosition() + tree->getBoundingBox().getCenter();
    const struct
    {
        f32 distance; // from the tree's edge
        TreeSceneNode::EDrawnLevel level;
        bool leaves;
    } cases[] = {{25.f, TreeSceneNode::EDrawnLevel::Detailed, true},
                 {35.f, TreeSceneNode::EDrawnLevel::Reduced, true},
                 {100.f, TreeSceneNode::EDrawnLevel::Reduced, true},
                 {320.f, TreeSceneNode::EDrawnLevel::Imposter, false}};
    for (const auto& c : cases)
    {
        const core::vector3df eye = centre + core::vector3df(0.f, 0.f, -(tree->getRadius() + c.distance));
        placeCamera(eye, centre);
        EXPECT_NEAR(tree->distanceFrom(eye), c.distance, 1e-3f);
        EXPECT_EQ(tree->levelAt(tree->distanceFrom(eye)), c.level) << c.distance;
        smgr->drawAll(); // decides the leaves' visibility
        EXPECT_EQ(tree->getLeafNode()->isVisible(), c.leaves) << c.distance;
    }
}

// The picture shown is the one taken from the third of the circle the camera stands in.
TEST_F(TreeImposterTest, YawPicksThePictureOfItsSector)
{
    TreeSceneNode* tree = oak(30.f, 300.f);
    tree->createImposters();
    ASSERT_EQ(tree->getImposter().getTextures().size(), 3u);
    const struct
    {
        f32 yaw;
        u32 picture;
    } cases[] = {{119.f, 0}, {121.f, 1}, {359.f, 2}, {1.f, 0}};
    const core::vector3df origin = tree->getAbsolutePosition();
    for (const auto& c : cases)
    {
        // The yaw is that of the direction from the camera to the tree.
        const core::vector3df toTree(std::sin(c.yaw * core::DEGTORAD), 0.f, std::cos(c.yaw * core::DEGTORAD));
        placeCamera(origin - toTree * 400.f, origin);
        tree->updateImposter();
        EXPECT_EQ(tree->getImposter().getMaterial().getTexture(0), tree->getImposter().getTextures()[c.picture])
            << c.yaw;
    }
}

// The mean row of a 256-wide shot's green pixels (the crown) less that of its other drawn
// pixels (trunk and branches).
double leavesRowMinusWoodRow(const std::vector<u32>& pixels)
{
    double leaves = 0.0, leafCount = 0.0, wood = 0.0, woodCount = 0.0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        if (pixels[i] == 0)
            continue;
        const double row = static_cast<double>(i / 256u);
        if (((pixels[i] >> 8) & 0xFF) > ((pixels[i] >> 16) & 0xFF))
        {
            leaves += row;
            leafCount += 1.0;
        }
        else
        {
            wood += row;
            woodCount += 1.0;
        }
    }
    if (leafCount == 0.0 || woodCount == 0.0)
        return 0.0;
    return leaves / leafCount - wood / woodCount;
}

// Far away the tree is a flat picture: the screen differs from the detailed tree's.
TEST_F(TreeImposterTest, FarTreeIsDrawnFromItsPicture)
{
    TreeSceneNode* tree = oak(30.f, 60.f);
    tree->createImposters();
    const core::vector3df centre = tree->getAbsolutePosition() + tree->getBoundingBox().getCenter();
    auto grab = [&](f32 nearDistance, f32 farDistance) {
        tree->NearDistance = nearDistance;
        tree->FarDistance = farDistance;
        placeCamera(centre + core::vector3df(0.f, 0.f, -(tree->getRadius() + 80.f)), centre);
        // Drawn into a texture of our own: the window's front buffer may read black.
        video::ITexture* target = driver->addRenderTargetTexture(core::dimension2du(256, 256), "shot");
        driver->setRenderTarget(target, true, true, video::SColor(255, 0, 0, 0));
        smgr->drawAll();
        driver->setRenderTarget(nullptr, true, true, video::SColor(255, 0, 0, 0));
        std::vector<u32> pixels;
        const auto* texels = static_cast<const u32*>(target->lock(video::ETLM_READ_ONLY));
        for (u32 i = 0; texels && i < 256u * 256u; ++i)
            pixels.push_back(texels[i] & 0x00FFFFFF);
        target->unlock();
        driver->removeTexture(target);
        return pixels;
    };
    const std::vector<u32> detailed = grab(1000.f, 2000.f);
    const std::vector<u32> picture = grab(30.f, 60.f);
    ASSERT_EQ(detailed.size(), picture.size());
    u32 lit = 0, differing = 0;
    for (size_t i = 0; i < detailed.size(); ++i)
    {
        lit += picture[i] != 0 ? 1 : 0;
        differing += picture[i] != detailed[i] ? 1 : 0;
    }
    EXPECT_GT(lit, 50u) << "the picture is drawn";
    EXPECT_GT(differing, 50u) << "and it is not the detailed tree";
    // Upright: in the picture as in the detailed tree, the crown's green lies above the
    // trunk's and branches' other colours, not mirrored below them.
    const double detailedOrder = leavesRowMinusWoodRow(detailed);
    const double pictureOrder = leavesRowMinusWoodRow(picture);
    EXPECT_GT(std::fabs(detailedOrder), 2.0) << "the detailed tree's crown and wood lie apart";
    EXPECT_GT(detailedOrder * pictureOrder, 0.0) << "detailed " << detailedOrder << ", picture " << pictureOrder;
}

// A tree of the valley as the map file makes it: its material, its leaves lit from the
// terrain's ambient, the map's ambient light and sun. Everything else is hidden when the
// shots are taken, so the tree's pixels are those that are not the magenta ground.
class ValleyTreeColourTest : public TreeImposterTest
{
protected:
    void SetUp() override
    {
        TreeImposterTest::SetUp();
        smgr->getRootSceneNode()->removeAll();
        ASSERT_TRUE(device->getFileSystem()->addFileArchive("./media/maps/valley.map", true, false));
        smgr->registerSceneNodeFactory(factory);
        ASSERT_TRUE(smgr->loadScene("valley/valley.irr"));
        core::array<scene::ISceneNode*> trees;
        smgr->getSceneNodesFromType(scene::ESNT_TREE, trees);
        for (u32 i = 0; i < trees.size() && !tree; ++i)
            if (static_cast<TreeSceneNode*>(trees[i])->getTreeDesign() == 0)
                tree = static_cast<TreeSceneNode*>(trees[i]);
        ASSERT_NE(tree, nullptr) << "the valley has an oak";
        camera = smgr->addCameraSceneNode();
    }

    void showTheTreeAlone()
    {
        core::array<scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(scene::ESNT_ANY, nodes);
        for (u32 i = 0; i < nodes.size(); ++i)
        {
            scene::ISceneNode* node = nodes[i];
            const bool keep = node == tree || node == tree->getLeafNode() || node == smgr->getRootSceneNode() ||
                              node->getType() == scene::ESNT_LIGHT || node->getType() == scene::ESNT_CAMERA;
            if (!keep)
                node->setVisible(false);
        }
    }

    struct Shot
    {
        u32 covered = 0;
        f32 red = 0.f, green = 0.f, blue = 0.f;
        f32 brightness() const { return (red + green + blue) / 3.f; }
    };

    Shot shoot()
    {
        const video::SColor ground(255, 255, 0, 255);
        video::ITexture* target = driver->addRenderTargetTexture(core::dimension2du(256, 256), "shot");
        driver->setRenderTarget(target, true, true, ground);
        smgr->drawAll();
        driver->setRenderTarget(nullptr, true, true, video::SColor(255, 0, 0, 0));
        Shot shot;
        const auto* texels = static_cast<const u32*>(target->lock(video::ETLM_READ_ONLY));
        for (u32 i = 0; texels && i < 256u * 256u; ++i)
        {
            const video::SColor pixel(texels[i]);
            if (pixel.getRed() == 255 && pixel.getGreen() == 0 && pixel.getBlue() == 255)
                continue;
            ++shot.covered;
            shot.red += pixel.getRed();
            shot.green += pixel.getGreen();
            shot.blue += pixel.getBlue();
        }
        target->unlock();
        driver->removeTexture(target);
        if (shot.covered > 0)
        {
            shot.red /= f32(shot.covered);
            shot.green /= f32(shot.covered);
            shot.blue /= f32(shot.covered);
        }
        return shot;
    }

    TreeSceneNode* tree = nullptr;
};

// Seen from afar the picture stands in for the tree: over the pixels each covers, the
// picture has the colour of the same tree drawn near, from every side. The map once wrote
// its colours in a form the engine misreads: the bark's material came out black in the
// pictures and the leaves, lit from the terrain's ambient, near black everywhere.
TEST_F(ValleyTreeColourTest, FarTreeKeepsTheColourOfTheTreeNear)
{
    tree->createImposters();
    ASSERT_EQ(tree->getImposter().getTextures().size(), 3u);
    showTheTreeAlone();
    // The game gives the bark a bump shader lit by the scene's ambient and sun; the lit
    // solid material stands in for it here.
    tree->getMaterial(0).MaterialType = video::EMT_SOLID;
    const core::vector3df centre = tree->getAbsolutePosition() + tree->getBoundingBox().getCenter();
    const struct
    {
        f32 yaw; // of the camera around the tree
        f32 distance; // from the tree's edge
    } cases[] = {{0.f, 40.f}, {0.f, 80.f}, {90.f, 40.f}, {90.f, 80.f}, {180.f, 40.f}, {180.f, 80.f}, {270.f, 80.f}};
    for (const auto& c : cases)
    {
        const core::vector3df side(std::sin(c.yaw * core::DEGTORAD), 0.f, -std::cos(c.yaw * core::DEGTORAD));
        placeCamera(centre + side * (tree->getRadius() + c.distance), centre);
        tree->NearDistance = tree->FarDistance = 10000.f;
        const Shot near = shoot();
        tree->NearDistance = tree->FarDistance = 10.f;
        const Shot far = shoot();
        const std::string where = "yaw " + std::to_string(c.yaw) + ", distance " + std::to_string(c.distance) +
                                  ": near " + std::to_string(near.brightness()) + ", far " +
                                  std::to_string(far.brightness());
        ASSERT_GT(near.covered, 100u) << where;
        ASSERT_GT(far.covered, 100u) << where;
        EXPECT_GT(near.brightness(), 40.f) << where << " (the tree near is not black)";
        EXPECT_GT(far.brightness(), 40.f) << where << " (the picture is not black)";
        EXPECT_GT(far.brightness(), 0.75f * near.brightness()) << where;
        EXPECT_LT(far.brightness(), 1.33f * near.brightness()) << where;
        EXPECT_GT(far.green, far.red) << where << " (an oak's picture is green)";
        EXPECT_GT(far.green, far.blue) << where;
    }
}

// The next map's trees reuse the device's leaf shader: loading the valley again adds no
// material renderer to the engine, which keeps every one it was given until the device ends.
TEST_F(ValleyTreeColourTest, ASecondLoadOfTheMapCompilesNoShaderAgain)
{
    const u32 renderers = driver->getMaterialRendererCount();
    EXPECT_EQ(shaders->getCompileCount(), 1u);
    smgr->clear();
    ASSERT_TRUE(smgr->loadScene("valley/valley.irr"));
    EXPECT_NE(smgr->getSceneNodeFromType(scene::ESNT_TREE), nullptr);
    EXPECT_EQ(driver->getMaterialRendererCount(), renderers);
    EXPECT_EQ(shaders->getCompileCount(), 1u);
}

} // namespace
