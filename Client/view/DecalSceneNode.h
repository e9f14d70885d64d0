#pragma once

#include <irrlicht.h>

#include <ctime>
#include <functional>

namespace irr
{
namespace scene
{

// The calendar clock a decal ages by, in whole seconds; tests give one of their own.
using DecalClock = std::function<std::time_t()>;

// A decal: a mesh projected onto the surfaces around a point, drawn with its texture in the
// transparent pass. It draws up to its draw distance from the camera (0: at any distance),
// lives for its lifetime in seconds (0: for ever), then fades its vertex alpha out over the
// fade time and queues itself for deletion.
//
// Age runs on the calendar clock in whole seconds; the fade runs on the engine's
// milliseconds, so the alpha steps smoothly although the age does not.
class DecalSceneNode : public ISceneNode
{
public:
    static const ESCENE_NODE_TYPE Type = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('d', 'e', 'c', 'l'));

    // Takes over the given reference on the mesh. The node is scaled by the inverse of the
    // parent's scale so the parent's scale does not stretch the decal. The parent must exist.
    DecalSceneNode(ISceneNode* parent, ISceneManager* manager, IMesh* mesh, video::ITexture* texture,
                   const core::vector3df& position, DecalClock clock = nullptr);
    ~DecalSceneNode() override;
    DecalSceneNode(const DecalSceneNode&) = delete;
    DecalSceneNode& operator=(const DecalSceneNode&) = delete;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return Type; }

    IMesh* getMesh() const { return Mesh; }
    video::ITexture* getTexture() const { return Texture; }

    f32 getDrawDistance() const { return DrawDistance; }
    void setDrawDistance(f32 distance) { DrawDistance = distance; }
    f32 getLifetime() const { return Lifetime; }
    void setLifetime(f32 seconds) { Lifetime = seconds; }
    bool getFade() const { return Fade; }
    void setFade(bool fade) { Fade = fade; }
    f32 getFadeTime() const { return FadeTime; }
    void setFadeTime(f32 seconds) { FadeTime = seconds; }
    std::time_t getCreationTime() const { return CreationTime; }

    // The vertex alpha of a fade that started at fadeStart, at timeMs: 255 down to 0 over the
    // fade time, 0 at once when the fade time is not above 0.
    static s32 fadeAlpha(u32 timeMs, u32 fadeStart, f32 fadeTime);
    // A parent scale with every zero component counted as 1, so dividing by it is safe.
    static core::vector3df usableScale(core::vector3df scale);

private:
    // Whole seconds since the node was made, by the node's clock.
    double age() const;
    bool pastLifetime() const { return Lifetime > 0 && age() > Lifetime; }

    IMesh* Mesh;
    video::ITexture* Texture;
    core::aabbox3df Box;
    video::SMaterial Material;
    f32 DrawDistance = 0;
    f32 Lifetime = 0;
    DecalClock Clock;
    std::time_t CreationTime;
    bool Fade = true;
    f32 FadeTime = 3.0f;
    u32 FadeStart = 0; // engine milliseconds; 0 while not fading
};

} // namespace scene
} // namespace irr
