#pragma once

#include "support/NullDeviceFixture.h"
#include "view/DecalManager.h"

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

// A null device with a decal manager whose calendar clock the test sets, and grounds of
// known shape whose triangle selectors the test puts into the manager's selector.
class DecalFixture : public NullDeviceFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A grid of cells x cells square cells of the given size, centred on the origin, with
    // the height of each grid point from the function; its selector joins the manager's.
    irr::scene::IMeshSceneNode* addGround(int cells, irr::f32 cellSize, const std::function<irr::f32(int, int)>& height,
                                          const char* name = "ground");
    irr::scene::IMeshSceneNode* addFlatGround(int cells, irr::f32 cellSize)
    {
        return addGround(cells, cellSize, [](int, int) { return 0.0f; });
    }
    // The 4x4 grid of cell 2 from -4 to 4 whose heights rise and fall from point to point.
    irr::scene::IMeshSceneNode* addBumpyGround(const char* name = "ground");
    static irr::f32 bump(int i, int j) { return static_cast<irr::f32>((i * 7 + j * 3) % 5) * 0.4f; }

    irr::scene::DecalSceneNode* decal(const irr::core::vector3df& position, const irr::core::vector3df& size,
                                      const irr::core::vector3df& normal = irr::core::vector3df(0, 1, 0),
                                      irr::f32 rotation = 0, irr::f32 lifetime = 0);
    static irr::scene::IMeshBuffer* bufferOf(irr::scene::DecalSceneNode* node);
    // The decal's vertices in world coordinates.
    static std::vector<irr::video::S3DVertex> worldVertices(irr::scene::DecalSceneNode* node);
    // One frame of the scene manager: registration, drawing, then the deletion queue.
    void frame();
    std::size_t decalCount() const;

    std::time_t now = 1000000;
    std::unique_ptr<DecalManager> manager;
    irr::video::ITexture* texture = nullptr;
};
