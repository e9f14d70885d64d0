#pragma once

#include "core/EngineRef.h"
#include "scene/CTreeGenerator.h"
#include "scene/ShaderMaterials.h"
#include "scene/TreeImposter.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

class CBillboardGroupSceneNode;

// Scene-node type id of the generated trees.
const ESCENE_NODE_TYPE ESNT_TREE = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('t', 'r', 'e', 'e'));

// A tree of a map, grown from a design number and a seed when the scene loader hands it
// its attributes: a detailed mesh with leaves near the camera, a reduced one further out,
// and beyond FarDistance one quad showing one of three pictures rendered after the map
// has loaded (see TreeImposter). The scene graph owns the node; it owns its meshes, its
// pictures and its leaf group.
class TreeSceneNode : public IMeshSceneNode
{
public:
    // The imposters are rendered at this size.
    static constexpr u32 ImposterSize = TreeImposter::PictureSize;

    // The generators are borrowed (the factory keeps them); index = design number. The
    // leaf group's shader comes from the device's registry.
    TreeSceneNode(ISceneNode* parent, ISceneManager* manager, const core::array<CTreeGenerator*>& generators,
                  ShaderMaterials& shaders);
    ~TreeSceneNode() override;

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_TREE; }
    void setMesh(IMesh* mesh) override;
    IMesh* getMesh() override { return Mesh.get(); }
    IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* = nullptr, s32 = -1, bool = true,
                                                     f32 = 1000.0f) override
    {
        return nullptr;
    }
    void setReadOnlyMaterials(bool) override {}
    bool isReadOnlyMaterials() const override { return true; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // Installs generated meshes; the caller keeps its references to both.
    void setTreeMeshes(STreeMesh* detailed, STreeMesh* reduced);
    // Renders the three pictures; nothing when the driver cannot render into a texture or
    // the tree has no height.
    void createImposters();
    // Takes the pictures of an earlier node of the same tree, drawn as createImposters
    // leaves it; false, taking nothing, when that one has none.
    bool takeImpostersFrom(TreeSceneNode& earlier);
    // Turns the picture's quad to the active camera.
    void updateImposter();

    enum class EDrawnLevel
    {
        Detailed,
        Reduced,
        Imposter
    };

    // The effective distance from the camera: to the tree's centre, less its radius.
    f32 distanceFrom(const core::vector3df& eye) const;
    // What is drawn at an effective distance: without pictures, the detailed tree.
    EDrawnLevel levelAt(f32 distance) const;

    CBillboardGroupSceneNode* getLeafNode() const { return LeafNode; }
    const TreeImposter& getImposter() const { return Imposter; }
    IMeshBuffer* getHighBuffer() const { return HighBuffer.get(); }
    IMeshBuffer* getLowBuffer() const { return LowBuffer.get(); }
    f32 getRadius() const { return Radius; }
    s32 getTreeDesign() const { return TreeDesign; }
    s32 getSeed() const { return Seed; }

    // Written by the map loader before createImposters.
    f32 FarDistance = 300.f;
    f32 NearDistance = 30.f;

private:
    void grow(const core::stringc& leafTexture);
    void lightLeaves(const core::stringc& leafTexture);
    void dropToTerrain();
    void releaseMeshes();
    EngineRef<IMeshBuffer> withTangents(SMeshBuffer* buffer) const;
    void drawBuffer(video::IVideoDriver* driver, IMeshBuffer* buffer);
    void takePictures(video::IVideoDriver* driver);

    core::array<CTreeGenerator*> Generators;
    video::SMaterial Material;
    EngineRef<IMesh> Mesh;
    EngineRef<IMeshBuffer> HighBuffer;
    EngineRef<IMeshBuffer> LowBuffer;
    EngineRef<ShaderMaterials> Shaders;
    CBillboardGroupSceneNode* LeafNode = nullptr; // a child, kept by this node as its parent
    TreeImposter Imposter;
    f32 Radius = 0.f;
    s32 TreeDesign = 0;
    s32 Seed = 0;
};

} // namespace scene
} // namespace irr
