/*
 * Exercises what happens to decals after they are made: ageing on the fixture's calendar clock and
 * fading on the engine timer, culling by draw distance, merging permanent decals per texture, the
 * manager's ground and normal queries, and turning map placeholders into decals. Each test builds
 * ground with the fixture, makes decals through the manager and runs frames with frame(), so
 * removals queued during a frame are done before the checks. Placeholders are TestPlaceholder
 * nodes whose attributes the manager reads when createQueuedDecals runs.
 */
#include "DecalFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace irr;

namespace
{

// Allowed error for float comparisons of positions, normals and texture coordinates.
const f32 kTolerance = 0.0001f;

// A map's decal placeholder as the scene loader would make it: the manager may read it only
// through its attributes, its material and its place in the scene.
class TestPlaceholder : public scene::ISceneNode
{
public:
    TestPlaceholder(scene::ISceneNode* parent, scene::ISceneManager* manager) : ISceneNode(parent, manager, -1) {}

    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return box; }
    video::SMaterial& getMaterial(u32) override { return material; }
    u32 getMaterialCount() const override { return 1; }
    // Reporting the placeholder type is what lets getSceneNodesFromType, and so the checks below,
    // find this node among the scene's nodes.
    scene::ESCENE_NODE_TYPE getType() const override { return DecalManager::PlaceholderType; }
    // Writes the attributes a loaded placeholder carries; clearing withDimension or withNormal
    // leaves that attribute out altogether, as a scene file without it would.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override
    {
        ISceneNode::serializeAttributes(out, options);
        if (withDimension)
            out->addVector3d("Dimension", dimension);
        if (withNormal)
            out->addVector3d("Normal", normal);
        out->addFloat("TextureRotation", 0);
        out->addFloat("Lifetime", lifetime);
        out->addFloat("Distance", distance);
        out->addBool("UseTerrainOnly", terrainOnly);
    }

    core::aabbox3df box;
    video::SMaterial material;
    bool withDimension = true, withNormal = true, terrainOnly = false;
    core::vector3df dimension{2, 2, 2}, normal{0, 1, 0};
    f32 lifetime = 0, distance = 0;
};

TestPlaceholder* addPlaceholder(scene::ISceneManager* smgr, scene::ISceneNode* parent, const core::vector3df& place)
{
    // Without a parent the placeholder hangs from the scene's root node.
    TestPlaceholder* node = keptByParent(new TestPlaceholder(parent ? parent : smgr->getRootSceneNode(), smgr));
    node->setPosition(place);
    return node;
}

// Vertex positions ordered by X, then Y, then Z, so two vertex sets can be compared point by point
// whatever order a merge put them in.
std::vector<core::vector3df> sortedPositions(const std::vector<video::S3DVertex>& vertices)
{
    std::vector<core::vector3df> positions;
    for (const video::S3DVertex& v : vertices)
        positions.push_back(v.Pos);
    std::sort(positions.begin(), positions.end(), [](const core::vector3df& a, const core::vector3df& b) {
        return std::tie(a.X, a.Y, a.Z) < std::tie(b.X, b.Y, b.Z);
    });
    return positions;
}

// Alpha of the first vertex of the decal's first mesh buffer; the fade shows in vertex colours, so
// one vertex stands for the whole decal.
u32 firstAlpha(scene::DecalSceneNode* node)
{
    return static_cast<const video::S3DVertex*>(node->getMesh()->getMeshBuffer(0)->getVertices())[0].Color.getAlpha();
}

struct LifeStep
{
    int seconds; // after the decal was made, on its calendar clock
    // Time put on the stopped engine timer before this step's frame.
    u32 engineMs;
    bool alive;
    bool blended; // the material switched to the fading blend
    // Expected alpha of the first vertex after the frame.
    s32 alpha;
};

struct LifeCase
{
    const char* name;
    f32 lifetime;
    bool fade;
    f32 fadeTime;
    std::vector<LifeStep> steps;
};

} // namespace

// Age counts whole calendar seconds; the fade runs on engine milliseconds from the first frame
// past the lifetime, and the node goes once the age is past lifetime plus fade time.
TEST_F(DecalFixture, DecalLivesFadesAndGoesByItsClocks)
{
    // In "fade 10 + 3" the 10 s step is not past the lifetime, so nothing changes; at 11 s the
    // fade starts at that frame's 2000 ms with alpha still 255; at 3500 ms, 1500 of 3000 ms have
    // gone and alpha is 127; from 5000 ms it is 0; at 13 s the age equals 10 + 3 and the node
    // stays, at 14 s it is gone. A lifetime of 0 keeps the decal at any age.
    const LifeCase cases[] = {
        {"fade 10 + 3",
         10,
         true,
         3,
         {{10, 1000, true, false, 255},
          {11, 2000, true, true, 255},
          {11, 3500, true, true, 127},
          {12, 5000, true, true, 0},
          {13, 5500, true, true, 0},
          {14, 6000, false, true, 0}}},
        {"no fade", 10, false, 3, {{10, 1000, true, false, 255}, {11, 2000, false, false, 255}}},
        {"fade time 0", 10, true, 0, {{10, 1000, true, false, 255}, {11, 2000, false, true, 255}}},
        {"permanent", 0, true, 3, {{1000000, 1000, true, false, 255}}},
    };
    addFlatGround(4, 2);
    // With the timer stopped, engine time moves only through setTime, so each step fixes the
    // fade's milliseconds exactly.
    device->getTimer()->stop();
    for (const LifeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::time_t made = now;
        scene::DecalSceneNode* node = decal(core::vector3df(0, 0, 0), core::vector3df(2, 2, 2));
        ASSERT_NE(node, nullptr);
        node->setLifetime(c.lifetime);
        node->setFade(c.fade);
        node->setFadeTime(c.fadeTime);
        // The extra reference keeps the node's material and mesh readable after the manager has
        // taken it out of the scene.
        EngineRef<scene::DecalSceneNode> held = shareRef(node); // to look at it after it went
        for (const LifeStep& step : c.steps)
        {
            SCOPED_TRACE(testing::Message() << step.seconds << " s, " << step.engineMs << " ms");
            // The manager reads the fixture's now as calendar time, so this sets the decal's age
            // in whole seconds.
            now = made + step.seconds;
            device->getTimer()->setTime(step.engineMs);
            frame();
            EXPECT_EQ(decalCount(), step.alive ? 1u : 0u);
            EXPECT_EQ(node->getMaterial(0).MaterialType,
                      step.blended ? video::EMT_ONETEXTURE_BLEND : video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            EXPECT_EQ(firstAlpha(node), static_cast<u32>(step.alpha));
        }
        // A decal still alive after its last step is taken away, so the next case counts only its
        // own.
        if (node->getParent())
            node->remove();
        now = made + 100;
    }
}

// fadeAlpha takes the current and start engine times in milliseconds and the fade time in seconds:
// 1500 of 3000 ms gives 255 * 0.5 = 127.5, kept as 127; past the end it stays 0, and a fade time
// of 0 or below gives 0 at once.
TEST(DecalFadeAlpha, FallsFrom255ToZeroOverTheFadeTimeAndStaysInRange)
{
    const struct
    {
        u32 elapsedMs;
        f32 fadeTime;
        s32 alpha;
    } cases[] = {{0, 3, 255}, {1500, 3, 127}, {3000, 3, 0}, {4000, 3, 0}, {100000, 3, 0}, {0, 0, 0}, {10, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scene::DecalSceneNode::fadeAlpha(5000 + c.elapsedMs, 5000, c.fadeTime), c.alpha)
            << c.elapsedMs << " ms of " << c.fadeTime << " s";
}

TEST_F(DecalFixture, DecalIsDrawnOnlyWithinItsDrawDistance)
{
    // The ground is hidden, so the triangles drawn are the decal's alone: the 2 x 2 box at the
    // origin reaches the four cells meeting there, 8 triangles.
    addFlatGround(4, 2)->setVisible(false);
    scene::DecalSceneNode* node = decal(core::vector3df(0, 0, 0), core::vector3df(2, 2, 2));
    ASSERT_NE(node, nullptr);
    // The camera stands about 50 units from the decal, so a draw distance of 60 draws it, 40 does
    // not, and 0 sets no limit.
    smgr->addCameraSceneNode(nullptr, core::vector3df(0, 50, -1), core::vector3df(0, 0, 0));
    const struct
    {
        f32 distance;
        u32 triangles;
    } cases[] = {{0, 8}, {60, 8}, {40, 0}};
    for (const auto& c : cases)
    {
        node->setDrawDistance(c.distance);
        frame();
        frame();
        // Primitive count of the last frame drawn, the second of the two.
        EXPECT_EQ(driver->getPrimitiveCountDrawn(0), c.triangles) << "draw distance " << c.distance;
    }
}

TEST_F(DecalFixture, PermanentDecalsCombineIntoOneNodePerTexture)
{
    // Ten cells of 2 span -10 to 10, room for all four boxes.
    addFlatGround(10, 2);
    video::ITexture* other = driver->addTexture(core::dimension2du(4, 4), "track");
    scene::DecalSceneNode* decals[] = {
        decal({-5, 0, -5}, {3, 3, 3}), decal({5, 0, 5}, {3, 3, 3}),
        manager->createDecal(other, {0, 0, 5}, {3, 3, 3}, {0, 1, 0}, 0, nullptr, 0, 0, false)};
    ASSERT_NE(decal({0, 0, 0}, {3, 3, 3}, {0, 1, 0}, 0, 5), nullptr); // lives 5 s: not permanent
    std::vector<video::S3DVertex> scorchVertices = worldVertices(decals[0]), trackVertices = worldVertices(decals[2]);
    for (const video::S3DVertex& v : worldVertices(decals[1]))
        scorchVertices.push_back(v);

    // Only the three decals with lifetime 0 are static, and they come back in the order they were
    // made.
    const std::vector<scene::DecalSceneNode*> permanent = manager->getStaticDecals();
    ASSERT_EQ(permanent, std::vector<scene::DecalSceneNode*>(std::begin(decals), std::end(decals)));
    // The two decals on the fixture's texture merge into combined[0]; the track decal is alone in
    // combined[1].
    const std::vector<scene::DecalSceneNode*> combined = manager->combineDecals(permanent);
    ASSERT_EQ(combined.size(), 2u);
    // One node per texture name, in the names' order.
    EXPECT_EQ(combined[0]->getTexture(), texture);
    EXPECT_EQ(combined[1]->getTexture(), other);
    EXPECT_EQ(combined[0]->getParent(), smgr->getRootSceneNode());
    EXPECT_EQ(combined[0]->getLifetime(), 0.0f);
    // Merging must keep every world position of both scorch decals, whatever their new order.
    const std::vector<core::vector3df> scorchBefore = sortedPositions(scorchVertices),
                                       scorchAfter = sortedPositions(worldVertices(combined[0]));
    ASSERT_EQ(scorchAfter.size(), scorchBefore.size());
    for (std::size_t i = 0; i < scorchBefore.size(); ++i)
        EXPECT_TRUE(scorchAfter[i].equals(scorchBefore[i], kTolerance));
    EXPECT_EQ(worldVertices(combined[1]).size(), trackVertices.size());

    // After a frame the merged originals are gone from the scene and the static list holds only
    // the merged nodes.
    frame();
    EXPECT_EQ(decalCount(), 3u); // the two merged and the one that lives 5 s
    EXPECT_EQ(manager->getStaticDecals(), combined);
}

TEST_F(DecalFixture, SingleDecalIsLeftAsItIsByCombining)
{
    addFlatGround(4, 2);
    scene::DecalSceneNode* only = decal({0, 0, 0}, {3, 3, 3});
    ASSERT_NE(only, nullptr);
    // One decal has nothing to merge with, so the same node comes back and stays after a frame; an
    // empty list gives an empty result.
    EXPECT_EQ(manager->combineDecals({only}), std::vector<scene::DecalSceneNode*>{only});
    EXPECT_TRUE(manager->combineDecals({}).empty());
    frame();
    EXPECT_EQ(manager->getStaticDecals(), std::vector<scene::DecalSceneNode*>{only});
}

// Rays straight down through the terrain's height, or any ray for the surface normal.
TEST_F(DecalFixture, NormalsAndGroundPointsComeFromTheSurfaceHitAndMissesGiveFixedAnswers)
{
    // The terrain's height is its grid column i; with 10 cells of 2 from -10 to 10, x = -10 + 2i,
    // so y = (x + 10) / 2 rises 0.5 per unit of x and the normal is (-0.5, 1, 0) normalised. At x
    // = 1 the height is 5.5.
    const core::vector3df slope = core::vector3df(-0.5f, 1, 0).normalize(), up(0, 1, 0), none(0, 0, 0);
    EXPECT_TRUE(manager->getTerrainNormal({1, 50, 1}).equals(up)); // no terrain: the ray is a point
    scene::IMeshSceneNode* terrain = addGround(
        10, 2, [](int i, int) { return static_cast<f32>(i); }, "terrain");
    // Before a terrain is set, a ground point query gives the zero vector.
    EXPECT_TRUE(manager->getGroundPoint({1, 50, 1}, false).equals(none));
    manager->setTerrainNode(terrain);

    // getSurfaceNormal takes a line from start to end and uses any surface in the selector; a line
    // that hits nothing, as at x = z = 100 beyond the ground, gives straight up.
    EXPECT_TRUE(manager->getSurfaceNormal({1, 10, 1, 1, -10, 1}).equals(slope, kTolerance));
    EXPECT_TRUE(manager->getSurfaceNormal({100, 10, 100, 100, -10, 100}).equals(up));
    EXPECT_TRUE(manager->getTerrainNormal({1, 50, 1}).equals(slope, kTolerance));
    EXPECT_TRUE(manager->getTerrainNormal({100, 50, 100}).equals(up));
    EXPECT_TRUE(manager->getGroundPoint({1, 50, 1}, false).equals({1, 5.5f, 1}, kTolerance));
    // With true, a start 50 below the terrain still finds the same point on it.
    EXPECT_TRUE(manager->getGroundPoint({1, -50, 1}, true).equals({1, 5.5f, 1}, kTolerance));
    // A miss gives the zero vector, not a point on the ground's edge.
    EXPECT_TRUE(manager->getGroundPoint({100, 0, 100}, false).equals(none));
}

// Where something laid at a point lies: on the first surface below it (a tank's body
// centre stands well above the ground, a point on the ground finds that ground), the roof
// over it left out; a point under the ground comes up to it. Nothing beyond the map, nor
// without a terrain.
TEST_F(DecalFixture, WhatIsLaidAtAPointLiesOnTheFirstSurfaceBelowIt)
{
    EXPECT_FALSE(manager->getGroundBelow({0, 1, 0}).has_value()) << "no terrain";
    manager->setTerrainNode(addFlatGround(10, 2));
    // The roof is one cell of 2 at height 1.5, centred on the origin and then moved to (-3, 0,
    // -3), so it covers x and z from -4 to -2 above the flat terrain.
    scene::IMeshSceneNode* roof = addGround(
        1, 2, [](int, int) { return 1.5f; }, "roof");
    roof->setPosition({-3, 0, -3});
    roof->updateAbsolutePosition();

    const struct
    {
        const char* name;
        core::vector3df at;
        std::optional<core::vector3df> lies;
    } cases[] = {
        {"a body centre over open ground", {2, 0.8f, 1}, core::vector3df(2, 0, 1)},
        {"on the ground", {2, 0, 1}, core::vector3df(2, 0, 1)},
        {"over the roof", {-3, 2.3f, -3.5f}, core::vector3df(-3, 1.5f, -3.5f)},
        {"under the roof", {-3, 0.8f, -3.5f}, core::vector3df(-3, 0, -3.5f)},
        {"under the ground", {2, -4, 1}, core::vector3df(2, 0, 1)},
        {"beyond the map", {50, 1, 50}, std::nullopt},
    };
    // The terrain spans -10 to 10, so (50, 50) lies beyond it; at 0.8 under the roof, the roof is
    // above the point and the terrain at 0 is found.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::optional<core::vector3df> lies = manager->getGroundBelow(c.at);
        ASSERT_EQ(lies.has_value(), c.lies.has_value());
        if (lies)
            EXPECT_TRUE(lies->equals(*c.lies, kTolerance)) << lies->X << ", " << lies->Y << ", " << lies->Z;
    }
}

// A placeholder above a roof that is not terrain: the decal lands on the roof, or on the
// terrain below it when the placeholder asks for terrain only.
TEST_F(DecalFixture, PlaceholdersBecomeDecalsOnTheGroundBelowThemAndGo)
{
    manager->setTerrainNode(addBumpyGround("terrain"));
    scene::IMeshSceneNode* roof = addGround(
        1, 2, [](int, int) { return 1.5f; }, "roof");
    roof->setPosition({-3, 0, -3});
    roof->updateAbsolutePosition();

    // The parent's offset (1, 0, 0) puts the placeholder's local (-4.5, 20, -3.8) at world (-3.5,
    // 20, -3.8), over the roof.
    scene::ISceneNode* parent = smgr->addEmptySceneNode();
    parent->setPosition({1, 0, 0});
    const struct
    {
        bool terrainOnly;
        f32 groundY;
    } cases[] = {{true, 0.32f}, {false, 1.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.terrainOnly ? "terrain only" : "any surface");
        TestPlaceholder* placeholder = addPlaceholder(smgr, parent, {-4.5f, 20, -3.8f});
        placeholder->material.setTexture(0, texture);
        placeholder->terrainOnly = c.terrainOnly;
        placeholder->lifetime = 30;
        placeholder->distance = 250;
        // The placeholder becomes a decal here; the checks follow a frame so removals queued on
        // the way have been done.
        manager->createQueuedDecals();
        frame();

        core::array<scene::ISceneNode*> placeholders, decals;
        smgr->getSceneNodesFromType(DecalManager::PlaceholderType, placeholders);
        EXPECT_EQ(placeholders.size(), 0u);
        smgr->getSceneNodesFromType(scene::DecalSceneNode::Type, decals);
        ASSERT_EQ(decals.size(), 1u);
        scene::DecalSceneNode* made = static_cast<scene::DecalSceneNode*>(decals[0]);
        // The decal takes the placeholder's parent, and its absolute position is the ground point
        // below the placeholder.
        EXPECT_EQ(made->getParent(), parent);
        EXPECT_TRUE(made->getAbsolutePosition().equals({-3.5f, c.groundY, -3.8f}, kTolerance));
        EXPECT_EQ(made->getTexture(), texture);
        EXPECT_EQ(made->getLifetime(), 30.0f);
        EXPECT_EQ(made->getDrawDistance(), 250.0f);
        EXPECT_GT(bufferOf(made)->getVertexCount(), 0u);
        // Removed so that each case finds only its own decal.
        made->remove();
    }
}

// What a scene file leaves out reads as zero: without a size there is no decal, without a
// normal the decal faces up; the placeholder goes either way.
TEST_F(DecalFixture, PlaceholderMissingAnAttributeIsReadAsZero)
{
    manager->setTerrainNode(addBumpyGround("terrain"));
    TestPlaceholder* noNormal = addPlaceholder(smgr, nullptr, {0.5f, 9, 0.5f});
    noNormal->withNormal = false;
    TestPlaceholder* noSize = addPlaceholder(smgr, nullptr, {-0.5f, 9, -0.5f});
    noSize->withDimension = false;
    LogCapture log;
    manager->createQueuedDecals();
    frame();
    // The placeholder without a size is read as size zero and refused, as the log shows; the one
    // without a normal reads normal zero and still makes a decal facing up.
    EXPECT_TRUE(log.contains("Decal refused"));
    core::array<scene::ISceneNode*> placeholders;
    smgr->getSceneNodesFromType(DecalManager::PlaceholderType, placeholders);
    EXPECT_EQ(placeholders.size(), 0u);
    ASSERT_EQ(decalCount(), 1u);
    EXPECT_GT(bufferOf(manager->getStaticDecals().at(0))->getVertexCount(), 0u);
}
