/*
 * Builds and draws a cloud dome from two fixed vertex arrays: a fan of 17 vertices for the centre
 * and a strip of 32 for the rim. buildGeometry recomputes every vertex whenever the radii change,
 * and after loading. The height and colour setters patch the existing vertices in place instead.
 * OnAnimate accumulates the drift into the texture matrix's translation entries, and
 * setTextureScale writes its scale entries, so one material carries both. Each render centres the
 * dome on the active camera and scales it by the mean of the near and far distances, so it travels
 * with the viewer.
 */
#include "scene/CCloudSceneNode.h"

#include "scene/NodeCopy.h"
#include "scene/VertexAlphaMaterial.h"

#include <cmath>

namespace irr
{
namespace scene
{

CCloudSceneNode::CCloudSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id) : ISceneNode(parent, manager, id)
{
    // The box stays a point at the origin while the dome is drawn around the camera, so it says
    // nothing of where the dome is; culling is off.
    setAutomaticCulling(EAC_OFF);
    Material = vertexAlphaMaterial(video::EMT_ONETEXTURE_BLEND, video::ETC_REPEAT);
    // A dome made in code must draw: the scene file brings its own comparison.
    Material.ZBuffer = video::ECFN_LESSEQUAL;
    setTextureScale(TextureScale);
    // Fan indices: the centre, ring points 1 to 16, then 1 again to close the last triangle; 18
    // indices give 16 triangles.
    InnerIndices[0] = 0;
    for (u16 i = 1; i <= RingPoints; ++i)
        InnerIndices[i] = i;
    InnerIndices[RingPoints + 1] = 1;
    // Strip indices alternate the inner ring copy (OuterVertices 0 to 15) with the outer ring (16
    // to 31), e.g. 0, 16, 1, 17; the last pair 0, 16 closes the ring, so 34 indices give 32
    // triangles.
    for (u16 i = 0; i < RingPoints; ++i)
    {
        OuterIndices[i * 2] = i;
        OuterIndices[i * 2 + 1] = u16(RingPoints + i);
    }
    OuterIndices[RingPoints * 2] = 0;
    OuterIndices[RingPoints * 2 + 1] = RingPoints;
    buildGeometry();
}

void CCloudSceneNode::buildGeometry()
{
    const core::vector3df down(0.f, -1.f, 0.f);
    InnerVertices[0] =
        video::S3DVertex(core::vector3df(0.f, CenterHeight, 0.f), down, CenterColor, core::vector2df(0.f, 0.f));
    // 22.5 degrees is 360 / RingPoints for 16 points; the step does not follow RingPoints by
    // itself.
    const f64 step = 22.5 * core::DEGTORAD64;
    const f64 c = std::cos(step), s = std::sin(step);
    // The ring point is turned step by step with a rotation in doubles instead of a cos and sin
    // per angle; the first point lies at 22.5 degrees and the sixteenth back at 360.
    f64 x = OuterRadius, z = 0.0;
    // Inner points are the outer ones scaled by InnerRadius / OuterRadius, e.g. the defaults 1.5
    // and 2 give 0.75. A zero outer radius puts every point at the centre, and r becomes 0 instead
    // of a division by zero.
    const f32 r = OuterRadius != 0.f ? InnerRadius / OuterRadius : 0.f;
    for (u32 k = 1; k <= RingPoints; ++k)
    {
        const f64 turnedX = x * c - z * s;
        z = x * s + z * c;
        x = turnedX;
        const f32 px = f32(x), pz = f32(z);
        // Texture coordinates are the point's own x and z, so the texture matrix's scale and drift
        // lay the texture over the dome in the dome's units.
        InnerVertices[k] = video::S3DVertex(core::vector3df(px * r, InnerHeight, pz * r), down, InnerColor,
                                            core::vector2df(px * r, pz * r));
        // The rim strip needs its own copy of each inner point: with k = 1, OuterVertices[0] is
        // inner point 1 and OuterVertices[16] is the outer point at the same angle.
        OuterVertices[k - 1] = InnerVertices[k];
        OuterVertices[RingPoints - 1 + k] =
            video::S3DVertex(core::vector3df(px, OuterHeight, pz), down, OuterColor, core::vector2df(px, pz));
    }
}

void CCloudSceneNode::setTextureScale(f32 scale)
{
    // Entries 0 and 5 are the texture matrix's x and y scale; the drift in entries 8 and 9 is left
    // as it is.
    TextureScale = scale;
    core::matrix4& matrix = Material.getTextureMatrix(0);
    matrix[0] = scale;
    matrix[5] = scale;
}

void CCloudSceneNode::setCloudRadius(f32 inner, f32 outer)
{
    InnerRadius = inner;
    OuterRadius = outer;
    buildGeometry();
}

void CCloudSceneNode::setCloudHeight(f32 centre, f32 inner, f32 outer)
{
    // Only the Y of the existing vertices moves; plane positions and colours stay, so no rebuild
    // is needed.
    CenterHeight = centre;
    InnerHeight = inner;
    OuterHeight = outer;
    InnerVertices[0].Pos.Y = centre;
    for (u32 k = 1; k <= RingPoints; ++k)
    {
        InnerVertices[k].Pos.Y = inner;
        OuterVertices[k - 1].Pos.Y = inner;
        OuterVertices[RingPoints - 1 + k].Pos.Y = outer;
    }
}

void CCloudSceneNode::setCloudColor(video::SColor centre, video::SColor inner, video::SColor outer)
{
    // Recolours in place with the same index pattern as setCloudHeight: centre, inner ring and its
    // rim copies, outer ring.
    CenterColor = centre;
    InnerColor = inner;
    OuterColor = outer;
    InnerVertices[0].Color = centre;
    for (u32 k = 1; k <= RingPoints; ++k)
    {
        InnerVertices[k].Color = inner;
        OuterVertices[k - 1].Color = inner;
        OuterVertices[RingPoints - 1 + k].Color = outer;
    }
}

void CCloudSceneNode::OnRegisterSceneNode()
{
    // A hidden layer registers neither itself nor its children; a visible one draws in the sky-box
    // pass, before the solid scene.
    if (!IsVisible)
        return;
    SceneManager->registerNodeForRendering(this, ESNRP_SKY_BOX);
    ISceneNode::OnRegisterSceneNode();
}

void CCloudSceneNode::OnAnimate(u32 timeMs)
{
    ISceneNode::OnAnimate(timeMs);
    // Milliseconds since the previous call are turned into seconds, so Translation is texture
    // units per second, e.g. a speed of (0.02, 0) over 500 ms adds 0.01 to X.
    const f32 elapsed = f32(timeMs - LastTime);
    CurrentTranslation += Translation * elapsed * 0.001f;
    core::matrix4& matrix = Material.getTextureMatrix(0);
    // Entries 8 and 9 hold the texture translation; the scale in 0 and 5 is untouched.
    matrix[8] = CurrentTranslation.X;
    matrix[9] = CurrentTranslation.Y;
    LastTime = timeMs;
}

void CCloudSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera || camera->isOrthogonal())
        return;
    // The node's rotation and scale are kept and only its position is replaced by the camera's, so
    // the dome moves with the viewer.
    core::matrix4 world = AbsoluteTransformation;
    world.setTranslation(camera->getAbsolutePosition());
    core::matrix4 scale;
    // Near 1 and far 1000 give 500.5, so the default outer radius 2 reaches 1001 before the node's
    // own scale.
    const f32 size = (camera->getNearValue() + camera->getFarValue()) * 0.5f;
    scale.setScale(core::vector3df(size, size, size));
    // world * scale applies the uniform size first, in the dome's own space, then the node's
    // rotation and the camera position.
    driver->setTransform(video::ETS_WORLD, world * scale);
    driver->setMaterial(Material);
    drawDome(driver);
    // The overlay draws the same two lists again with a plain, unlit wireframe material.
    if (DebugDataVisible & EDS_MESH_WIRE_OVERLAY)
    {
        video::SMaterial wire;
        wire.Lighting = false;
        wire.Wireframe = true;
        wire.AntiAliasing = video::EAAM_OFF;
        driver->setMaterial(wire);
        drawDome(driver);
    }
}

void CCloudSceneNode::drawDome(video::IVideoDriver* driver)
{
    // The fan draws 17 vertices as 16 triangles from 18 indices; the strip below draws 32 vertices
    // as 32 triangles from 34 indices.
    driver->drawVertexPrimitiveList(InnerVertices, RingPoints + 1, InnerIndices, RingPoints, video::EVT_STANDARD,
                                    EPT_TRIANGLE_FAN, video::EIT_16BIT);
    driver->drawVertexPrimitiveList(OuterVertices, RingPoints * 2, OuterIndices, RingPoints * 2, video::EVT_STANDARD,
                                    EPT_TRIANGLE_STRIP, video::EIT_16BIT);
}

void CCloudSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    // Both the drift speed and the drift reached so far are written, so a reloaded layer resumes
    // where it was.
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("InnerRadius", InnerRadius);
    out->addFloat("OuterRadius", OuterRadius);
    out->addFloat("CenterHeight", CenterHeight);
    out->addFloat("InnerHeight", InnerHeight);
    out->addFloat("OuterHeight", OuterHeight);
    out->addColor("CenterColor", CenterColor);
    out->addColor("InnerColor", InnerColor);
    out->addColor("OuterColor", OuterColor);
    out->addFloat("TranslationX", Translation.X);
    out->addFloat("TranslationY", Translation.Y);
    out->addFloat("CurrentTranslationX", CurrentTranslation.X);
    out->addFloat("CurrentTranslationY", CurrentTranslation.Y);
    out->addFloat("TextureScale", TextureScale);
}

void CCloudSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    // Each key reads 0 when the file lacks it; colours too.
    auto number = [in](const c8* key) {
        const f32 value = in->getAttributeAsFloat(key);
        // A non-finite value, such as NaN, also reads 0.
        return std::isfinite(value) ? value : 0.f;
    };
    auto colour = [in](const c8* key) {
        return in->existsAttribute(key) ? in->getAttributeAsColor(key) : video::SColor(0);
    };
    InnerRadius = number("InnerRadius");
    OuterRadius = number("OuterRadius");
    CenterHeight = number("CenterHeight");
    InnerHeight = number("InnerHeight");
    OuterHeight = number("OuterHeight");
    CenterColor = colour("CenterColor");
    InnerColor = colour("InnerColor");
    OuterColor = colour("OuterColor");
    Translation.set(number("TranslationX"), number("TranslationY"));
    CurrentTranslation.set(number("CurrentTranslationX"), number("CurrentTranslationY"));
    // setTextureScale also writes the matrix, and buildGeometry then rebuilds every vertex from
    // the new fields. The drift reaches the matrix at the next OnAnimate.
    setTextureScale(number("TextureScale"));
    buildGeometry();
}

ISceneNode* CCloudSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    return cloneWith(*this, newParent, newManager, [this](ISceneNode* parent, ISceneManager* manager) {
        // The new node's constructor builds the default dome, and the lines below overwrite it.
        auto* copy = new CCloudSceneNode(parent, manager, ID);
        copy->cloneMembers(this, manager);
        copy->Material = Material;
        copy->CurrentTranslation = CurrentTranslation;
        copy->Translation = Translation;
        // The material was already copied whole; this keeps TextureScale in step with its matrix.
        copy->setTextureScale(TextureScale);
        copy->setCloudColor(CenterColor, InnerColor, OuterColor);
        copy->setCloudHeight(CenterHeight, InnerHeight, OuterHeight);
        // setCloudRadius comes last because its buildGeometry rebuilds every vertex from the
        // colours and heights set just before. LastTime is not copied, so the copy's first
        // OnAnimate measures from 0.
        copy->setCloudRadius(InnerRadius, OuterRadius);
        return copy;
    });
}

} // namespace scene
} // namespace irr
