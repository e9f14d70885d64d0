#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// A mesh that merges many placed mesh buffers into as few buffers as their materials
// allow: every added buffer with the same material and vertex type is copied, transformed,
// into one 16-bit indexed destination buffer until that buffer is full. A scene of many
// small static objects then costs one draw call per material instead of one per object.
//
// Use: add meshes or buffers with their transformations, optionally update(), finalize()
// (builds the destination buffers and lets go of the sources), then use it as any mesh.
// Once final, additions are refused. Reference counted: created with one reference.
class CBatchingMesh : public IMesh
{
public:
    // Limits of one destination buffer; both apply to the totals after an addition.
    static const u32 MaxVertices = 0x10000;
    static const u32 MaxIndices = 0x30000;

    CBatchingMesh();
    CBatchingMesh(const CBatchingMesh&) = delete;
    CBatchingMesh& operator=(const CBatchingMesh&) = delete;

    // Adds every buffer of the mesh placed by scale, then rotation (degrees), then position.
    core::array<s32> addMesh(IMesh* mesh, core::vector3df position, core::vector3df rotation,
                             core::vector3df scale);
    // Adds every buffer of the mesh, in order; each slot holds a buffer reference index or -1.
    core::array<s32> addMeshMatrix(IMesh* mesh, const core::matrix4& transform);
    // Records one buffer; -1 when it is missing, of an unknown vertex type, too large for a
    // destination buffer on its own, or the mesh is final.
    s32 addMeshBuffer(IMeshBuffer* buffer, const core::matrix4& transform);

    // Builds every destination buffer whose wanted size differs from its contents.
    void update();
    // update(), then releases every source buffer and refuses further additions.
    void finalize();
    // The union of the destination buffers' boxes; the zero box without buffers.
    void recalculateBoundingBox();

    bool isFinalized() const { return Finalized; }
    bool needsUpdate() const { return NeedsUpdate; }
    u32 getSourceBufferCount() const { return static_cast<u32>(AddedBuffers.size()); }

    u32 getMeshBufferCount() const override;
    IMeshBuffer* getMeshBuffer(u32 nr) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df& box) override;
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;
    void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint,
                                E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;

    // One successful addition: where the source lands in its destination buffer.
    struct SBufferReference
    {
        IMeshBuffer* Source;
        s32 Dest;
        u32 VertexStart;
        u32 VertexCount;
        u32 IndexStart;
        u32 IndexCount;
        core::matrix4 Transform;
    };

    struct SMaterialReference
    {
        video::SMaterial Material;
        video::E_VERTEX_TYPE VertexType;
        u32 DestIndex;
    };

    struct SDestBufferReference
    {
        EngineRef<IMeshBuffer> Buffer;
        video::E_VERTEX_TYPE VertexType;
        u32 VertexCount;
        u32 IndexCount;
        bool Changed;
    };

    const core::array<SBufferReference>& getBufferReferences() const { return BufferRefs; }

private:
    s32 findDestination(const video::SMaterial& material, video::E_VERTEX_TYPE type,
                        u32 vertexCount, u32 indexCount);
    s32 addDestination(const video::SMaterial& material, video::E_VERTEX_TYPE type,
                       u32 vertexCount, u32 indexCount);
    void holdSource(IMeshBuffer* buffer);
    void resizeDestination(SDestBufferReference& dest);
    void copySource(const SBufferReference& ref);

    std::vector<EngineRef<IMeshBuffer>> AddedBuffers; // the sources, held until finalize()
    core::array<SBufferReference> BufferRefs;
    core::array<SMaterialReference> MaterialRefs;
    std::vector<SDestBufferReference> DestBufferRefs;
    core::aabbox3d<f32> BoundingBox;
    bool NeedsUpdate;
    bool Finalized;
};

} // namespace scene
} // namespace irr
