/*
 * Gives decal tests a DecalManager whose clock reads the fixture's `now`, a 4 x 4 texture, and
 * ground meshes registered with the manager's triangle selector so decals can be cast onto them.
 * addGround builds a square grid centred on the origin with heights from a callback; decal creates
 * decals with fixed remaining arguments; worldVertices, frame and decalCount let tests check the
 * result after a drawn frame. The manager is reset before the device goes, in TearDown.
 */
#include "DecalFixture.h"

using namespace irr;

void DecalFixture::SetUp()
{
    NullDeviceFixture::SetUp();
    // The lambda reads `now` at each call, so a test advances decal time by changing that field
    // without touching the manager.
    manager = std::make_unique<DecalManager>(smgr, driver, [this] { return now; });
    texture = driver->addTexture(core::dimension2du(4, 4), "scorch");
}

void DecalFixture::TearDown()
{
    manager.reset();
    NullDeviceFixture::TearDown();
}

scene::IMeshSceneNode* DecalFixture::addGround(int cells, f32 cellSize, const std::function<f32(int, int)>& height,
                                               const char* name)
{
    EngineRef<scene::SMeshBuffer> buffer = adoptRef(new scene::SMeshBuffer());
    // Centres the grid on the origin: 4 cells of 2 units give x and z from -4 to 4.
    const f32 origin = -cells * cellSize / 2;
    // Vertices are laid row by row, (cells + 1) per row, with height(i, j) as the y of grid point
    // i along x and j along z.
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            buffer->Vertices.push_back(video::S3DVertex(origin + i * cellSize, height(i, j), origin + j * cellSize, 0,
                                                        1, 0, video::SColor(0xFFFFFFFF), 0, 0));
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
        {
            // a is a cell's corner at (i, j), b the next along x, c the next row along z, d the
            // corner across; the u16 indices limit the grid to 254 cells a side.
            const u16 a = static_cast<u16>(j * (cells + 1) + i);
            const u16 b = static_cast<u16>(a + 1), c = static_cast<u16>(a + cells + 1), d = static_cast<u16>(c + 1);
            // Wound so that (B - A) x (C - A) points up on flat ground.
            for (u16 index : {a, c, b, b, c, d})
                buffer->Indices.push_back(index);
        }
    // The box must be rebuilt after the vertices are added, or the mesh keeps an empty box that
    // misses the ground's heights.
    buffer->recalculateBoundingBox();
    EngineRef<scene::SMesh> mesh = adoptRef(new scene::SMesh());
    mesh->addMeshBuffer(buffer.get());
    mesh->recalculateBoundingBox();
    scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh.get());
    node->setName(name);
    EngineRef<scene::ITriangleSelector> selector = adoptRef(smgr->createTriangleSelector(mesh.get(), node));
    node->setTriangleSelector(selector.get());
    // Decals created after this call can find this ground; ones created earlier are not re-cast
    // onto it.
    manager->getSelector()->addTriangleSelector(selector.get());
    return node;
}

scene::IMeshSceneNode* DecalFixture::addBumpyGround(const char* name)
{
    // An 8 x 8 unit square of 4 x 4 cells whose heights come from `bump`.
    return addGround(4, 2, bump, name);
}

scene::DecalSceneNode* DecalFixture::decal(const core::vector3df& position, const core::vector3df& size,
                                           const core::vector3df& normal, f32 rotation, f32 lifetime)
{
    return manager->createDecal(texture, position, size, normal, rotation, nullptr, lifetime, 0, false);
}

scene::IMeshBuffer* DecalFixture::bufferOf(scene::DecalSceneNode* node)
{
    return node->getMesh()->getMeshBuffer(0);
}

std::vector<video::S3DVertex> DecalFixture::worldVertices(scene::DecalSceneNode* node)
{
    // Updates the transform first so a node moved since the last frame is read at its new place;
    // positions are moved into world space while normals stay as stored.
    node->updateAbsolutePosition();
    std::vector<video::S3DVertex> vertices;
    for (u32 b = 0; b < node->getMesh()->getMeshBufferCount(); ++b)
    {
        scene::IMeshBuffer* buffer = node->getMesh()->getMeshBuffer(b);
        const video::S3DVertex* source = static_cast<const video::S3DVertex*>(buffer->getVertices());
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        {
            video::S3DVertex vertex = source[i];
            node->getAbsoluteTransformation().transformVect(vertex.Pos);
            vertices.push_back(vertex);
        }
    }
    return vertices;
}

void DecalFixture::frame()
{
    // One frame on the null driver: drawAll runs the scene's animators and render pass, which is
    // where decals age against `now`.
    driver->beginScene(true, true, video::SColor(0));
    smgr->drawAll();
    driver->endScene();
}

std::size_t DecalFixture::decalCount() const
{
    core::array<scene::ISceneNode*> nodes;
    // Counts every node of the decal type reachable from the scene root, not only those made
    // through decal.
    smgr->getSceneNodesFromType(scene::DecalSceneNode::Type, nodes);
    return nodes.size();
}
