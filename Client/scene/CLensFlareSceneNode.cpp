/*
 * Draws a chain of flare squares in screen space. render projects the node's position to pixels.
 * Then, for each entry of the built-in table, placeFlare finds a square's centre, size and faded
 * colour on the line through the screen centre. drawSquare turns that square's pixels into device
 * coordinates for one two-triangle draw. View and projection are set to identity for the loop and
 * restored afterwards, so the four shared vertices can be given directly in device coordinates.
 * The material's texture holds eight flare shapes side by side and must be set before anything
 * draws.
 */
#include "scene/CLensFlareSceneNode.h"

#include "scene/NodeCopy.h"

#include <ICameraSceneNode.h>
#include <ISceneCollisionManager.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

namespace irr
{
namespace scene
{

namespace
{
// Drawn in this order; positions and scales are the decimals as f32.
const SFlareData kFlares[] = {
    {6, 0.5f, 0.12f, video::SColor(0x783CB423)},  {5, 0.45f, 0.4f, video::SColor(0xC864C83C)},
    {6, 0.4f, 0.17f, video::SColor(0xF078DC28)},  {6, 0.2f, 0.35f, video::SColor(0xAFAFFF14)},
    {4, 0.15f, 0.2f, video::SColor(0x783CFF64)},  {0, 0.0f, 0.75f, video::SColor(0xFFFFFFFF)},
    {3, 0.0f, 1.9f, video::SColor(0xFFFFFFFF)},   {1, 0.0f, 3.5f, video::SColor(0xFFFFFFFF)},
    {4, 0.0f, 1.2f, video::SColor(0x78787896)},   {2, -0.15f, 0.15f, video::SColor(0xFF3C3C5A)},
    {5, -0.3f, 0.3f, video::SColor(0x783CFFB4)},  {5, -0.4f, 0.2f, video::SColor(0xDC505062)},
    {6, -0.45f, 0.1f, video::SColor(0xDC505055)}, {4, -0.42f, 0.3f, video::SColor(0xB43CFF6E)},
    {2, -0.55f, 0.2f, video::SColor(0xFF3C3C82)}, {5, -0.6f, 0.3f, video::SColor(0x783CFF50)},
    {2, -0.7f, 0.2f, video::SColor(0xC83C3C82)},  {2, -0.71f, 0.2f, video::SColor(0xC83C823C)},
    {2, -0.72f, 0.2f, video::SColor(0xC882823C)}, {2, -0.74f, 0.2f, video::SColor(0xC8823C3C)},
    {7, -0.79f, 0.2f, video::SColor(0xC83C823C)}, {7, -0.86f, 0.3f, video::SColor(0xC882823C)},
    {2, -0.87f, 0.3f, video::SColor(0xB4FFC0B2)}, {6, -0.9f, 0.1f, video::SColor(0xC83C3C82)},
    {7, -0.93f, 0.4f, video::SColor(0xC8823C3C)}, {7, -0.95f, 0.6f, video::SColor(0x783CFF78)},
    {7, -1.0f, 0.15f, video::SColor(0x7814FF55)},
};
} // namespace

CLensFlareSceneNode::CLensFlareSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id)
    : ISceneNode(parent, manager, id, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)),
      Box(0, 0, 0, 0, 0, 0)
{
    // Additive colour blending lets each square only brighten the picture, so its colour alone
    // sets how strong it looks.
    Material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    Material.Lighting = false;
    Material.ZBuffer = video::ECFN_NEVER;

    const video::SColor white(0xFFFFFFFF);
    // Texture v runs from 1 at the bottom to 0 at the top; drawSquare overwrites positions and u
    // but keeps this corner order.
    Vertices[0] = video::S3DVertex(-1, -1, 0, 0, 0, 1, white, 0, 1);
    Vertices[1] = video::S3DVertex(-1, 1, 0, 0, 0, 1, white, 0, 0);
    Vertices[2] = video::S3DVertex(1, 1, 0, 0, 0, 1, white, 1, 0);
    Vertices[3] = video::S3DVertex(1, -1, 0, 0, 0, 1, white, 1, 1);
    // Two triangles, 0-1-2 and 2-3-0, cover the quad.
    const u16 indices[6] = {0, 1, 2, 2, 3, 0};
    for (u32 i = 0; i < 6; ++i)
        Indices[i] = indices[i];
    // The table is copied into the node so its flares can be read through getFlares.
    for (const SFlareData& flare : kFlares)
        Flares.push_back(flare);
}

void CLensFlareSceneNode::OnRegisterSceneNode()
{
    // Zero strength keeps the node out of the render lists; the base call still lets its children
    // register.
    if (IsVisible && Strength > 0.f)
        SceneManager->registerNodeForRendering(this, ESNRP_TRANSPARENT_EFFECT);
    ISceneNode::OnRegisterSceneNode();
}

SFlareSquare CLensFlareSceneNode::placeFlare(const SFlareData& flare, const core::position2di& sun,
                                             const core::position2di& centre, f32 strength, s32 halfHeight)
{
    SFlareSquare square;
    // q = -2 × position maps the table's 0 to the sun, -0.5 to the screen centre and -1 to the
    // mirror point. For example, with the sun at (100, 100), the centre at (400, 300) and position
    // -1, q = 2 and the square's centre is (700, 500).
    const f64 q = -2.0 * static_cast<f64>(flare.position);
    square.centre.X = static_cast<s32>(sun.X * (1.0 - q) + centre.X * q);
    square.centre.Y = static_cast<s32>(sun.Y * (1.0 - q) + centre.Y * q);
    // The half-side is the scale times half the texture's height, e.g. scale 0.5 with a
    // 128-pixel-high texture gives 32.
    square.halfSide = static_cast<s32>(flare.scale * static_cast<f32>(halfHeight));
    // Alpha and strength are folded into the RGB, and alpha itself is set to full: under additive
    // blending a darker colour is a fainter flare. For example, alpha 128, red 200 and strength 1
    // give k ≈ 0.502 and red 100.
    const f32 k = strength * static_cast<f32>(flare.colour.getAlpha()) / 255.f;
    square.colour =
        video::SColor(0xFF, static_cast<u32>(flare.colour.getRed() * k), static_cast<u32>(flare.colour.getGreen() * k),
                      static_cast<u32>(flare.colour.getBlue() * k));
    return square;
}

void CLensFlareSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    video::ITexture* texture = Material.getTexture(0);
    if (!driver || !camera || !texture)
        return;
    const core::dimension2du screen = driver->getScreenSize();
    const core::position2di centre(static_cast<s32>(screen.Width / 2), static_cast<s32>(screen.Height / 2));
    // The node's world position in pixels for the active camera.
    const core::position2di sun = SceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
        getAbsolutePosition(), camera, false);
    // The current view and projection are saved so the scene after this node draws as before;
    // world is left at identity.
    const core::matrix4 projection = driver->getTransform(video::ETS_PROJECTION);
    const core::matrix4 view = driver->getTransform(video::ETS_VIEW);
    // With identity matrices, the positions drawSquare writes are already device coordinates.
    driver->setTransform(video::ETS_PROJECTION, core::IdentityMatrix);
    driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(Material);

    // Half the texture's height in pixels is the base size, and each flare's scale multiplies it.
    const s32 half = static_cast<s32>(static_cast<f32>(texture->getSize().Height) * 0.5f);
    for (u32 i = 0; i < Flares.size(); ++i)
        drawSquare(driver, Flares[i], placeFlare(Flares[i], sun, centre, Strength, half), screen);

    driver->setTransform(video::ETS_VIEW, view);
    driver->setTransform(video::ETS_PROJECTION, projection);
}

void CLensFlareSceneNode::drawSquare(video::IVideoDriver* driver, const SFlareData& flare, const SFlareSquare& square,
                                     const core::dimension2du& screen)
{
    // Each flare shows one eighth of the texture's width, e.g. cell 3 spans u 0.375 to 0.5.
    const f32 u0 = static_cast<f32>(flare.cell) * 0.125f;
    const f32 u1 = static_cast<f32>(flare.cell + 1) * 0.125f;
    const f32 width = static_cast<f32>(screen.Width);
    const f32 height = static_cast<f32>(screen.Height);
    // Pixel Y grows downwards, device y upwards.
    auto toDevice = [&](s32 x, s32 y) {
        // x from 0 to width maps to -1 to 1, and y is flipped: on an 800×600 screen, pixel (400,
        // 0) becomes (0, 1), the top centre.
        return core::vector3df(2.f * static_cast<f32>(x) / width - 1.f,
                               2.f * (height - static_cast<f32>(y)) / height - 1.f, 0.f);
    };
    const s32 h = square.halfSide;
    const core::position2di& f = square.centre;
    // Pixel Y + h is the lower edge, so vertex 0 is bottom-left with v 1 and vertex 1 top-left
    // with v 0, matching the constructor's corners.
    Vertices[0].Pos = toDevice(f.X - h, f.Y + h);
    Vertices[0].TCoords.set(u0, 1.f);
    Vertices[1].Pos = toDevice(f.X - h, f.Y - h);
    Vertices[1].TCoords.set(u0, 0.f);
    Vertices[2].Pos = toDevice(f.X + h, f.Y - h);
    Vertices[2].TCoords.set(u1, 0.f);
    Vertices[3].Pos = toDevice(f.X + h, f.Y + h);
    Vertices[3].TCoords.set(u1, 1.f);
    // One colour on all four corners gives the whole square the faded tint.
    for (video::S3DVertex& vertex : Vertices)
        vertex.Color = square.colour;
    // Two triangles from the six shared indices, in one draw call per flare.
    driver->drawVertexPrimitiveList(Vertices, 4, Indices, 2, video::EVT_STANDARD, EPT_TRIANGLES, video::EIT_16BIT);
}

ISceneNode* CLensFlareSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    // The copy keeps what its constructor gave it: the flares, the material and full
    // strength; whoever hangs it up sets its texture.
    return cloneWith(*this, newParent, newManager, [this](ISceneNode* parent, ISceneManager* manager) {
        auto* copy = new CLensFlareSceneNode(parent, manager, ID);
        copy->cloneMembers(this, manager);
        return copy;
    });
}

} // namespace scene
} // namespace irr
