/*
 * Tests for the vegetation patch node. Each test builds a VegetationGroup whose entries carry
 * meshes made in code, then constructs a patch from per-instance positions, normals and optional
 * colours. It then checks the batched meshes the patch holds and what one render draws. SetUp
 * seeds the game random generator, so random scales, colours and entry choices come out the same
 * on every run. renderFrom moves the camera, renders the node once and reads the driver's
 * primitive count, which lets fading and culling be checked per distance. verticesOf flattens
 * every batch into (batch index, vertex) pairs, and the tests read the batch index as the entry
 * index.
 */
#include "MeshFixtures.h"

#include "core/GameRandom.h"
#include "scene/VegetationPatchSceneNode.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace irr;
using scene::VegetationPatchSceneNode;

namespace
{

// makeNode gives this normal to every instance, so plants stand upright unless a test passes its
// own normals.
const core::vector3df kUp(0.f, 1.f, 0.f);

// A group of plants whose models are built in code: a quad standing up to y = 1.
class VegetationPatchNodeTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // Seeding before any node is built fixes the random draws. The spread checks (more than
        // ten distinct depths or greens) still see varied values, and they are the same values
        // each run.
        gameSrand(11);
        camera = smgr->addCameraSceneNode();
        // renderFrom moves this camera to set the viewing distance, so it is made the active
        // camera up front.
        smgr->setActiveCamera(camera);
    }

    // An entry whose model is one buffer with the given corners (two triangles).
    VegetationEntry& addEntry(VegetationGroup& group, const std::vector<core::vector3df>& corners, s32 rarity = 1)
    {
        // The indices split the four corners into two triangles. Each placed instance therefore
        // adds 2 primitives, and the render counts below rely on that (2 for one plant, 4 for two,
        // 40000 for 20000).
        EngineRef<scene::SMeshBuffer> buffer = fixtures::makeBuffer(corners, {0, 1, 2, 0, 2, 3});
        EngineRef<scene::SMesh> mesh = adoptRef(new scene::SMesh());
        mesh->addMeshBuffer(buffer.get());
        EngineRef<scene::SAnimatedMesh> animated = adoptRef(new scene::SAnimatedMesh(mesh.get()));
        // entry->mesh is only a raw pointer, so models keeps the mesh referenced for as long as
        // the fixture lives.
        models.push_back(animated);
        auto entry = std::make_unique<VegetationEntry>();
        entry->mesh = animated.get();
        entry->rarity = rarity;
        group.entries.push_back(std::move(entry));
        // The entry lives on the heap behind a unique_ptr, so this reference stays valid when
        // later entries grow the vector.
        return *group.entries.back();
    }
    VegetationEntry& addUprightQuad(VegetationGroup& group, s32 rarity = 1)
    {
        // The corners span x from -1 to 1 and y from 0 to 1 in the z = 0 plane.
        return addEntry(group, {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}}, rarity);
    }

    VegetationPatchSceneNode* makeNode(const VegetationGroup& group, std::vector<core::vector3df> positions,
                                       std::vector<video::SColor> colors = {})
    {
        std::vector<core::vector3df> normals(positions.size(), kUp);
        auto* node = new VegetationPatchSceneNode(smgr->getRootSceneNode(), &group, positions, normals, colors);
        // After this drop the root's reference keeps the node alive until it is removed.
        node->drop();
        return node;
    }

    // Renders the node once with the camera at the point; the primitives it drew.
    u32 renderFrom(VegetationPatchSceneNode& node, const core::vector3df& eye)
    {
        camera->setPosition(eye);
        camera->updateAbsolutePosition();
        // render is called directly, outside the scene manager's draw pass, so both absolute
        // positions are refreshed by hand first.
        node.updateAbsolutePosition();
        driver->beginScene();
        node.render();
        driver->endScene();
        return driver->getPrimitiveCountDrawn();
    }

    // Every vertex of every batch of the node, with the batch's entry index.
    static std::vector<std::pair<u32, video::S3DVertex>> verticesOf(const VegetationPatchSceneNode& node)
    {
        std::vector<std::pair<u32, video::S3DVertex>> result;
        for (u32 m = 0; m < node.getMeshes().size(); ++m)
            for (u32 b = 0; b < node.getMeshes()[m]->getMeshBufferCount(); ++b)
            {
                scene::IMeshBuffer* buffer = node.getMeshes()[m]->getMeshBuffer(b);
                // The cast assumes every batch holds standard S3DVertex vertices.
                auto* vertices = static_cast<video::S3DVertex*>(buffer->getVertices());
                for (u32 v = 0; v < buffer->getVertexCount(); ++v)
                    result.emplace_back(m, vertices[v]);
            }
        return result;
    }

    scene::ICameraSceneNode* camera = nullptr;
    std::vector<EngineRef<scene::SAnimatedMesh>> models;
};

TEST_F(VegetationPatchNodeTest, IsAVegetationNodeWithTheBlendParameterOfVertexAndTextureAlpha)
{
    VegetationGroup group;
    addUprightQuad(group);
    VegetationPatchSceneNode* node = makeNode(group, {{0, 0, 0}});
    EXPECT_EQ(node->getType(), static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('v', 'e', 'g', 't')));
    EXPECT_STREQ(node->getName(), "vegetation");
    EXPECT_EQ(node->getMaterialCount(), 1u);
    u32 bits = 0;
    // MaterialTypeParam is an f32 carrying packed bits. It is copied bytewise into an integer so
    // that its bit pattern is compared rather than its float value.
    std::memcpy(&bits, &node->getMaterial(0).MaterialTypeParam, sizeof bits);
    EXPECT_EQ(bits, 0x3167u);
    EXPECT_FALSE(node->getMaterial(0).Lighting);
    EXPECT_FALSE(node->getMaterial(0).BackfaceCulling);
    EXPECT_EQ(node->getAutomaticCulling(), scene::EAC_FRUSTUM_SPHERE);
    for (const EngineRef<scene::CBatchingMesh>& mesh : node->getMeshes())
    {
        EXPECT_TRUE(mesh->isFinalized());
        EXPECT_EQ(mesh->getMeshBuffer(0)->getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
    }
}

// The camera on the X axis of a one-plant patch at the origin, as far as a camera off the
// map: alpha, material and drawing.
TEST_F(VegetationPatchNodeTest, FadesWithTheCameraDistance)
{
    struct Case
    {
        f32 distance;
        s32 alpha;
        bool fadeType;
        bool drawn;
        u32 vertexAlpha; // written only while fading and drawn; kept otherwise
    };
    // The expected alphas fit 255·(150 − d)/50, truncated and clamped to 0..255. For d = 125 that
    // is 127.5, giving 127, and for d = 148 it is 10.2, giving 10, which is no longer drawn. The
    // order of the cases matters: the undrawn rows expect vertex alpha 15 because the row at 147
    // wrote it last.
    const Case cases[] = {{50, 255, false, true, 255}, {101, 249, false, true, 255}, {102, 244, true, true, 244},
                          {125, 127, true, true, 127}, {147, 15, true, true, 15},    {148, 10, true, false, 15},
                          {200, 0, true, false, 15},   {1.0e9f, 0, true, false, 15}};
    VegetationGroup group;
    addUprightQuad(group);
    VegetationPatchSceneNode* node = makeNode(group, {{0, 0, 0}});
    // An alpha-ref opaque type is set so that it can be told apart from the fade type in the
    // material check.
    node->OpaqueMaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    node->FadeMaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(VegetationPatchSceneNode::alphaForDistance(c.distance), c.alpha);
        // The camera sits on the X axis, at distance d from the single plant at the origin.
        const u32 primitives = renderFrom(*node, {c.distance, 0, 0});
        EXPECT_EQ(node->getMaterial(0).MaterialType,
                  c.fadeType ? video::EMT_TRANSPARENT_VERTEX_ALPHA : video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        EXPECT_EQ(primitives, c.drawn ? 2u : 0u);
        for (const auto& [m, vertex] : verticesOf(*node))
            EXPECT_EQ(vertex.Color.getAlpha(), c.vertexAlpha);
    }
}

TEST_F(VegetationPatchNodeTest, ACameraInsideThePatchSeesItOpaqueHoweverLarge)
{
    VegetationGroup group;
    addUprightQuad(group);
    // The second plant stretches the patch box out to about (600, 20, 600), so its centre lies
    // near (300, 10, 300).
    VegetationPatchSceneNode* node = makeNode(group, {{0, 0, 0}, {600, 20, 600}});
    node->FadeMaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
    EXPECT_EQ(renderFrom(*node, {5, 5, 5}), 4u);
    // OpaqueMaterialType is left at its default here, and that default reads EMT_SOLID.
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_SOLID);
    // From (5, 25, 5) the box centre is about 417 units away, far beyond the distance where alpha
    // reaches 0.
    EXPECT_EQ(renderFrom(*node, {5, 25, 5}), 0u) << "just above the box the centre is far away";
}

TEST_F(VegetationPatchNodeTest, VertexAlphaIsRewrittenAndMarkedDirtyOnlyWhenItChanges)
{
    VegetationGroup group;
    addUprightQuad(group);
    VegetationPatchSceneNode* node = makeNode(group, {{0, 0, 0}});
    node->FadeMaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
    scene::IMeshBuffer* buffer = node->getMeshes()[0]->getMeshBuffer(0);
    const u32 before = buffer->getChangedID_Vertex();
    // At distance 125 the alpha is 127, so the vertices are rewritten and the changed ID goes up.
    renderFrom(*node, {125, 0, 0});
    const u32 afterFade = buffer->getChangedID_Vertex();
    EXPECT_GT(afterFade, before);
    EXPECT_EQ(node->getLastAlpha(), 127);
    renderFrom(*node, {125, 0, 0});
    EXPECT_EQ(buffer->getChangedID_Vertex(), afterFade) << "same alpha: nothing rewritten";
    // At distance 130 the alpha is 255·20/50 = 102, a new value, so the vertices are rewritten
    // again.
    renderFrom(*node, {130, 0, 0});
    EXPECT_GT(buffer->getChangedID_Vertex(), afterFade);
}

TEST_F(VegetationPatchNodeTest, EntryIsChosenByRunningRaritySum)
{
    VegetationGroup group;
    addUprightQuad(group, 1);
    addUprightQuad(group, 3);
    // With rarities 1 and 3 the running sums are 1 and 4. r = 0 falls below 1 and picks entry 0, r
    // = 1..3 fall below 4 and pick entry 1, and r = 4 reaches no sum and goes back to entry 0.
    const std::pair<s32, u32> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}};
    for (const auto& [r, entry] : cases)
        EXPECT_EQ(VegetationPatchSceneNode::chooseEntry(group, r), entry) << "r = " << r;
}

TEST_F(VegetationPatchNodeTest, OnlyTheAxisWithARangeIsScaledAtRandom)
{
    VegetationGroup group;
    VegetationEntry& entry = addEntry(group, {{1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}});
    // X and Y have equal bounds, so they are always scaled by 1 and 2. Only Z is drawn per
    // instance, anywhere from 1 to 3, and the corners at y = 1 end up at y = 2.
    entry.minScale = {1, 2, 1};
    entry.maxScale = {1, 2, 3};
    VegetationPatchSceneNode* node = makeNode(group, std::vector<core::vector3df>(40, {0, 0, 0}));
    std::set<f32> depths;
    for (const auto& [m, vertex] : verticesOf(*node))
    {
        EXPECT_FLOAT_EQ(std::fabs(vertex.Pos.X), 1.f);
        EXPECT_FLOAT_EQ(vertex.Pos.Y, 2.f);
        EXPECT_GE(std::fabs(vertex.Pos.Z), 1.f);
        EXPECT_LE(std::fabs(vertex.Pos.Z), 3.f);
        depths.insert(std::fabs(vertex.Pos.Z));
    }
    EXPECT_GT(depths.size(), 10u);
}

TEST_F(VegetationPatchNodeTest, RandomColoursStayInsideTheGroupRange)
{
    VegetationGroup group;
    group.minVertexColor = video::SColor(255, 0, 0, 0);
    // Minimum and maximum differ only in green, so red, blue and alpha must come out fixed.
    group.maxVertexColor = video::SColor(255, 0, 255, 0);
    addUprightQuad(group);
    VegetationPatchSceneNode* node = makeNode(group, std::vector<core::vector3df>(30, {0, 0, 0}));
    std::set<u32> greens;
    for (const auto& [m, vertex] : verticesOf(*node))
    {
        EXPECT_EQ(vertex.Color.getRed(), 0u);
        EXPECT_EQ(vertex.Color.getBlue(), 0u);
        EXPECT_EQ(vertex.Color.getAlpha(), 255u);
        greens.insert(vertex.Color.getGreen());
    }
    EXPECT_GT(greens.size(), 10u);
}

// A sibling with disableGroundColor takes the group's (here fixed) random colour.
TEST_F(VegetationPatchNodeTest, GroundColoursGoToEveryEntryButTheOneThatRefusesThem)
{
    VegetationGroup group;
    group.useGroundColor = true;
    // Because the minimum equals the maximum, the random colour is fixed and can be told apart
    // from the ground colour.
    group.minVertexColor = group.maxVertexColor = video::SColor(255, 10, 10, 10);
    addUprightQuad(group);
    addUprightQuad(group).disableGroundColor = true;
    const video::SColor ground(255, 1, 2, 3);
    VegetationPatchSceneNode* node =
        makeNode(group, std::vector<core::vector3df>(40, {0, 0, 0}), std::vector<video::SColor>(40, ground));
    std::set<u32> entriesSeen;
    for (const auto& [m, vertex] : verticesOf(*node))
    {
        EXPECT_EQ(vertex.Color, m == 0 ? ground : group.minVertexColor) << "entry " << m;
        entriesSeen.insert(m);
    }
    EXPECT_EQ(entriesSeen.size(), 2u);
}

TEST_F(VegetationPatchNodeTest, PlantsTiltTowardsTheNormalAndStandUprightOnFlatGround)
{
    VegetationGroup group;
    // All four vertices sit at (0, 1, 0), so each vertex shows where the model's up axis ends up
    // after tilting.
    addEntry(group, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    const core::vector3df slope = core::vector3df(1, 1, 0).normalize();
    const std::pair<core::vector3df, core::vector3df> cases[] = {
        {kUp, kUp}, {{0, 0, 0}, kUp}, {{3, 3, 0}, slope}, {{0, 0, -2}, {0, 0, -1}}};
    for (const auto& [normal, tip] : cases)
    {
        auto* node = new VegetationPatchSceneNode(smgr->getRootSceneNode(), &group, {{0, 0, 0}}, {normal}, {});
        for (const auto& [m, vertex] : verticesOf(*node))
            EXPECT_TRUE(vertex.Pos.equals(tip, 1e-4f))
                << "normal " << normal.X << " " << normal.Y << " " << normal.Z << " gave " << vertex.Pos.X << " "
                << vertex.Pos.Y << " " << vertex.Pos.Z;
        // remove detaches the node from the root, and the drop then releases the reference taken
        // by new.
        node->remove();
        node->drop();
    }
}

// Lists that cannot be paired: instances without a normal go, a short colour list is
// dropped (random colours), an entry without a model places nothing.
TEST_F(VegetationPatchNodeTest, UnpairedListsAndMissingModelsAreSkipped)
{
    VegetationGroup group;
    group.minVertexColor = group.maxVertexColor = video::SColor(255, 10, 10, 10);
    addUprightQuad(group);
    auto* node = new VegetationPatchSceneNode(smgr->getRootSceneNode(), &group, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                              {kUp, kUp}, {video::SColor(255, 1, 2, 3)});
    const auto vertices = verticesOf(*node);
    EXPECT_EQ(vertices.size(), 8u) << "two instances of four vertices";
    for (const auto& [m, vertex] : vertices)
        EXPECT_EQ(vertex.Color, group.minVertexColor);
    node->drop();

    VegetationGroup missing;
    // An entry without a model leaves no vertices, and rendering draws nothing.
    addUprightQuad(missing).mesh = nullptr;
    node = new VegetationPatchSceneNode(smgr->getRootSceneNode(), &missing, {{0, 0, 0}}, {kUp}, {});
    EXPECT_TRUE(verticesOf(*node).empty());
    EXPECT_EQ(renderFrom(*node, {1, 0, 0}), 0u);
    node->drop();
}

// 20,000 quads are 80,000 vertices: more than one 16-bit buffer holds.
TEST_F(VegetationPatchNodeTest, AnEntryBeyondOneSixteenBitBufferIsDrawnWhole)
{
    VegetationGroup group;
    addUprightQuad(group);
    // 20000 quads make 80000 vertices, more than the 65536 a 16-bit index can reach, so the
    // entry's batch needs more than one buffer. Rendering must still draw all 40000 triangles.
    VegetationPatchSceneNode* node = makeNode(group, std::vector<core::vector3df>(20000, {0, 0, 0}));
    ASSERT_GT(node->getMeshes()[0]->getMeshBufferCount(), 1u);
    EXPECT_EQ(renderFrom(*node, {1, 0, 0}), 40000u);
}

} // namespace
