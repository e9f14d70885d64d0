/*
 * Merges placed mesh buffers into shared destination buffers grouped by material and vertex type.
 * addMeshBuffer() only books space: it finds or creates a destination, grows that destination's
 * wanted counts and records an SBufferReference with the source's offsets and transform. update()
 * then resizes each destination to its wanted counts and copies every source of each changed
 * destination in, transformed. finalize() runs update() before dropping the held sources.
 * MaterialRefs and DestBufferRefs grow together, one entry each per destination, and each
 * MaterialRef's DestIndex points at its destination.
 */
#include "scene/CBatchingMesh.h"

namespace irr
{
namespace scene
{

namespace
{

// These three are the only vertex types that createBuffer, resizeTyped and copyTyped have a typed
// buffer for; any other is refused before it reaches them.
bool isBatchableType(video::E_VERTEX_TYPE type)
{
    return type == video::EVT_STANDARD || type == video::EVT_2TCOORDS || type == video::EVT_TANGENTS;
}

// The buffer's class matches the requested vertex type, which the static casts in resizeTyped and
// copyTyped rely on; EVT_STANDARD takes the default case.
EngineRef<IMeshBuffer> createBuffer(video::E_VERTEX_TYPE type)
{
    switch (type)
    {
    case video::EVT_2TCOORDS:
        return adoptRef<IMeshBuffer>(new SMeshBufferLightMap());
    case video::EVT_TANGENTS:
        return adoptRef<IMeshBuffer>(new SMeshBufferTangents());
    default:
        return adoptRef<IMeshBuffer>(new SMeshBuffer());
    }
}

template <class T> void resizeTyped(IMeshBuffer* buffer, u32 vertexCount, u32 indexCount)
{
    // The cast holds because this buffer was made by createBuffer for the same vertex type.
    CMeshBuffer<T>* typed = static_cast<CMeshBuffer<T>*>(buffer);
    typed->Vertices.reallocate(vertexCount);
    // Only the sizes are set here; copyTyped fills the contents afterwards.
    typed->Vertices.set_used(vertexCount);
    typed->Indices.set_used(indexCount);
}

// Reads index k of a source whatever its index width.
u32 sourceIndex(const IMeshBuffer* source, u32 k)
{
    // The engine hands out indices as a 16-bit pointer, so a 32-bit source is read through a
    // reinterpreted pointer.
    if (source->getIndexType() == video::EIT_32BIT)
        return reinterpret_cast<const u32*>(source->getIndices())[k];
    return source->getIndices()[k];
}

template <class T>
void copyTyped(const CBatchingMesh::SBufferReference& ref, IMeshBuffer* destination)
{
    CMeshBuffer<T>* dest = static_cast<CMeshBuffer<T>*>(destination);
    const IMeshBuffer* source = ref.Source;
    // A source that shrank since it was added is copied only as far as it reaches now, and
    // an index pointing past its own vertices is bent to its first vertex, so nothing reads
    // or draws outside the buffers.
    const u32 vertexCount = core::min_(ref.VertexCount, source->getVertexCount());
    const u32 indexCount = core::min_(ref.IndexCount, source->getIndexCount());
    for (u32 k = 0; k < indexCount; ++k)
    {
        u32 index = sourceIndex(source, k);
        if (index >= vertexCount)
            index = 0;
        // A destination's vertex total stays below MaxVertices (0x10000), so VertexStart plus a
        // local index is at most 0xFFFF and fits the u16. For example, index 5 of a source placed
        // at VertexStart 100 becomes 105.
        dest->Indices[ref.IndexStart + k] = static_cast<u16>(ref.VertexStart + index);
    }
    const T* vertices = static_cast<const T*>(source->getVertices());
    for (u32 k = 0; k < vertexCount; ++k)
    {
        T& vertex = dest->Vertices[ref.VertexStart + k];
        vertex = vertices[k];
        // Positions take the full transform, translation included, while normals take only the
        // rotating part, so moving an object does not tilt its normals.
        ref.Transform.transformVect(vertex.Pos);
        ref.Transform.rotateVect(vertex.Normal);
    }
}

} // namespace

CBatchingMesh::CBatchingMesh()
    : BoundingBox(core::vector3df(0, 0, 0)), NeedsUpdate(false), Finalized(false)
{
}

core::array<s32> CBatchingMesh::addMesh(IMesh* mesh, core::vector3df position, core::vector3df rotation,
                                        core::vector3df scale)
{
    core::matrix4 transform;
    // The rotation is converted to radians and the translation goes into the same matrix. Scale is
    // multiplied on the right, so it is applied first: with scale 2, no rotation and position (10,
    // 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
    transform.setRotationRadians(rotation * core::DEGTORAD);
    transform.setTranslation(position);
    core::matrix4 scaling;
    scaling.setScale(scale);
    transform *= scaling;
    return addMeshMatrix(mesh, transform);
}

core::array<s32> CBatchingMesh::addMeshMatrix(IMesh* mesh, const core::matrix4& transform)
{
    core::array<s32> result;
    // A null mesh yields an empty array, not -1 slots.
    if (!mesh)
        return result;
    const u32 count = mesh->getMeshBufferCount();
    result.reallocate(count);
    for (u32 i = 0; i < count; ++i)
        result.push_back(addMeshBuffer(mesh->getMeshBuffer(i), transform));
    return result;
}

s32 CBatchingMesh::addMeshBuffer(IMeshBuffer* buffer, const core::matrix4& transform)
{
    if (!buffer || Finalized)
        return -1;
    const video::E_VERTEX_TYPE type = buffer->getVertexType();
    const u32 vertexCount = buffer->getVertexCount();
    const u32 indexCount = buffer->getIndexCount();
    // A buffer that cannot fit even an empty destination would overflow the 16-bit indices.
    if (!isBatchableType(type) || vertexCount >= MaxVertices || indexCount >= MaxIndices)
        return -1;

    // The material is copied by value, so matching uses the material the buffer had when it was
    // added.
    const video::SMaterial material = buffer->getMaterial();
    s32 dest = findDestination(material, type, vertexCount, indexCount);
    if (dest < 0)
        dest = addDestination(material, type, vertexCount, indexCount);

    const SDestBufferReference& destRef = DestBufferRefs[dest];
    SBufferReference ref;
    ref.Source = buffer;
    ref.Dest = dest;
    // The destination's counts already include this buffer, so its start is the total before it. A
    // destination of 100 vertices that takes 24 now wants 124, and this source starts at 100.
    ref.VertexStart = destRef.VertexCount - vertexCount;
    ref.VertexCount = vertexCount;
    ref.IndexStart = destRef.IndexCount - indexCount;
    ref.IndexCount = indexCount;
    ref.Transform = transform;
    BufferRefs.push_back(ref);

    holdSource(buffer);
    NeedsUpdate = true;
    // The result is an index into BufferRefs. Each successful addition gets a new one, even when
    // the same buffer was added before.
    return static_cast<s32>(BufferRefs.size()) - 1;
}

// The first destination of equal material and vertex type that still has room; its wanted
// counts grow by the buffer's.
s32 CBatchingMesh::findDestination(const video::SMaterial& material, video::E_VERTEX_TYPE type,
                                   u32 vertexCount, u32 indexCount)
{
    // There is one MaterialRef per destination, so a material whose first destination filled up
    // has several entries, and the first with room wins.
    for (u32 m = 0; m < MaterialRefs.size(); ++m)
    {
        const SMaterialReference& materialRef = MaterialRefs[m];
        if (materialRef.VertexType != type || materialRef.Material != material)
            continue;
        SDestBufferReference& dest = DestBufferRefs[materialRef.DestIndex];
        // The limits are strict: a destination holding 65000 vertices cannot take a buffer of 600,
        // since 65600 is not below 65536. A new destination is then opened instead.
        if (dest.IndexCount + indexCount < MaxIndices && dest.VertexCount + vertexCount < MaxVertices)
        {
            dest.IndexCount += indexCount;
            dest.VertexCount += vertexCount;
            return static_cast<s32>(materialRef.DestIndex);
        }
    }
    return -1;
}

s32 CBatchingMesh::addDestination(const video::SMaterial& material, video::E_VERTEX_TYPE type,
                                  u32 vertexCount, u32 indexCount)
{
    // The new buffer is still empty while its wanted counts start at this first buffer's, so the
    // next update() finds the difference and sizes it.
    EngineRef<IMeshBuffer> buffer = createBuffer(type);
    buffer->getMaterial() = material;

    SMaterialReference materialRef;
    materialRef.Material = material;
    materialRef.VertexType = type;
    materialRef.DestIndex = static_cast<u32>(DestBufferRefs.size());
    MaterialRefs.push_back(materialRef);

    SDestBufferReference dest;
    dest.Buffer = std::move(buffer);
    dest.VertexType = type;
    dest.VertexCount = vertexCount;
    dest.IndexCount = indexCount;
    dest.Changed = true;
    DestBufferRefs.push_back(dest);
    return static_cast<s32>(materialRef.DestIndex);
}

// The same model placed many times is held once.
void CBatchingMesh::holdSource(IMeshBuffer* buffer)
{
    // A linear scan over the held sources. Adding the same buffer many times keeps one entry, so
    // getSourceBufferCount counts distinct buffers.
    for (const EngineRef<IMeshBuffer>& held : AddedBuffers)
        if (held.get() == buffer)
            return;
    AddedBuffers.push_back(shareRef(buffer));
}

void CBatchingMesh::update()
{
    for (u32 i = 0; i < DestBufferRefs.size(); ++i)
    {
        SDestBufferReference& dest = DestBufferRefs[i];
        // Only a size difference triggers a rebuild. Every addition changes its destination's
        // wanted size, while a destination whose size already matches keeps its contents.
        if (dest.Buffer->getIndexCount() == dest.IndexCount && dest.Buffer->getVertexCount() == dest.VertexCount)
            continue;
        dest.Changed = true;
        resizeDestination(dest);
    }
    // All sources of a changed destination are copied, whether they were added earlier or just
    // now.
    for (u32 i = 0; i < BufferRefs.size(); ++i)
        if (DestBufferRefs[BufferRefs[i].Dest].Changed)
            copySource(BufferRefs[i]);
    for (u32 i = 0; i < DestBufferRefs.size(); ++i)
    {
        SDestBufferReference& dest = DestBufferRefs[i];
        if (!dest.Changed)
            continue;
        // Boxes are recomputed from the copied vertices, and setDirty marks the buffer so the
        // driver uploads the new contents of a hardware-mapped buffer.
        dest.Buffer->recalculateBoundingBox();
        dest.Buffer->setDirty();
        dest.Changed = false;
    }
    NeedsUpdate = false;
    // The mesh box is rebuilt last, from the destination boxes just recalculated.
    recalculateBoundingBox();
}

void CBatchingMesh::resizeDestination(SDestBufferReference& dest)
{
    switch (dest.VertexType)
    {
    case video::EVT_2TCOORDS:
        resizeTyped<video::S3DVertex2TCoords>(dest.Buffer.get(), dest.VertexCount, dest.IndexCount);
        break;
    case video::EVT_TANGENTS:
        resizeTyped<video::S3DVertexTangents>(dest.Buffer.get(), dest.VertexCount, dest.IndexCount);
        break;
    default:
        resizeTyped<video::S3DVertex>(dest.Buffer.get(), dest.VertexCount, dest.IndexCount);
        break;
    }
}

void CBatchingMesh::copySource(const SBufferReference& ref)
{
    IMeshBuffer* destination = DestBufferRefs[ref.Dest].Buffer.get();
    switch (DestBufferRefs[ref.Dest].VertexType)
    {
    case video::EVT_2TCOORDS:
        copyTyped<video::S3DVertex2TCoords>(ref, destination);
        break;
    case video::EVT_TANGENTS:
        copyTyped<video::S3DVertexTangents>(ref, destination);
        break;
    default:
        copyTyped<video::S3DVertex>(ref, destination);
        break;
    }
}

void CBatchingMesh::finalize()
{
    // update() must run while the sources are still held, since copying reads them.
    update();
    AddedBuffers.clear();
    // The references keep their placement figures; their source pointers are no longer held.
    for (u32 i = 0; i < BufferRefs.size(); ++i)
        BufferRefs[i].Source = nullptr;
    Finalized = true;
}

void CBatchingMesh::recalculateBoundingBox()
{
    if (DestBufferRefs.empty())
    {
        BoundingBox.reset(0, 0, 0);
        return;
    }
    // Starting from the first buffer's box keeps the origin out of the union unless some buffer
    // reaches it.
    BoundingBox = DestBufferRefs[0].Buffer->getBoundingBox();
    for (u32 i = 1; i < DestBufferRefs.size(); ++i)
        BoundingBox.addInternalBox(DestBufferRefs[i].Buffer->getBoundingBox());
}

u32 CBatchingMesh::getMeshBufferCount() const
{
    return static_cast<u32>(DestBufferRefs.size());
}

IMeshBuffer* CBatchingMesh::getMeshBuffer(u32 nr) const
{
    if (nr >= DestBufferRefs.size())
        return nullptr;
    return DestBufferRefs[nr].Buffer.get();
}

IMeshBuffer* CBatchingMesh::getMeshBuffer(const video::SMaterial&) const
{
    return nullptr;
}

const core::aabbox3d<f32>& CBatchingMesh::getBoundingBox() const
{
    return BoundingBox;
}

void CBatchingMesh::setBoundingBox(const core::aabbox3df& box)
{
    BoundingBox = box;
}

void CBatchingMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    // Flags change only on the destination buffers' materials; the copies in MaterialRefs are left
    // as they were.
    for (u32 i = 0; i < DestBufferRefs.size(); ++i)
        DestBufferRefs[i].Buffer->getMaterial().setFlag(flag, newvalue);
}

void CBatchingMesh::setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint, E_BUFFER_TYPE buffer)
{
    // Hints go to the destination buffers, which are the buffers that get drawn.
    for (u32 i = 0; i < DestBufferRefs.size(); ++i)
        DestBufferRefs[i].Buffer->setHardwareMappingHint(newMappingHint, buffer);
}

void CBatchingMesh::setDirty(E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < DestBufferRefs.size(); ++i)
        DestBufferRefs[i].Buffer->setDirty(buffer);
}

} // namespace scene
} // namespace irr
