#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// One leaf of a grown tree, placed in the tree's own coordinates.
struct STreeLeaf
{
    core::vector3df Position;
    video::SColor Color;
    core::vector3df Axis;
    bool HasAxis = false;
    core::dimension2df Size;
    f32 Roll = 0.f;
};

// What the generator grows: the branches as one mesh buffer and the leaves as a list.
// Reference counted; it holds one reference on the buffer.
struct STreeMesh : public IReferenceCounted
{
    STreeMesh() = default;
    STreeMesh(const STreeMesh&) = delete;
    STreeMesh& operator=(const STreeMesh&) = delete;

    const EngineRef<SMeshBuffer> MeshBuffer = adoptRef(new SMeshBuffer());
    core::array<STreeLeaf> Leaves;
};

// Grows trees from a design read from XML: the branch types refer to each other by id and
// every tunable is a value or a range. Deterministic: every number drawn comes from an
// integer noise of a counter that starts at the seed, so a tree is stored as design and
// seed only. Main thread only.
class CTreeGenerator : public IReferenceCounted
{
public:
    struct SFloatRange
    {
        bool Single = true;
        f32 Min = 0.f;
        f32 Max = 0.f;
    };
    struct SIntRange
    {
        bool Single = true;
        s32 Min = 0;
        s32 Max = 0;
    };
    struct SBranchChild
    {
        s32 Ref = -1;
        SIntRange RelativeLevel{true, -1, -1};
        SIntRange LevelRange{false, 0, 100};
        SFloatRange Position{false, 0.f, 1.f};
        SFloatRange LengthScale{true, 0.6f, 0.6f};
        SFloatRange RadiusScale{true, 1.f, 1.f};
        SFloatRange Orientation{false, 0.f, 360.f};
        SFloatRange Pitch{true, 0.f, 0.f};
        SFloatRange Gravity{true, 0.f, 0.f};
        SIntRange Count{true, 1, 1};
    };
    struct SLeaf
    {
        SIntRange LevelRange{false, 0, 100};
        SFloatRange Width{true, 10.f, 10.f};
        SFloatRange Height{true, 10.f, 10.f};
        SFloatRange Scale{true, 1.f, 1.f};
        SFloatRange Position{true, 1.f, 1.f};
        SFloatRange Roll{false, 0.f, 360.f};
        core::vector3df Axis{0.f, 0.f, 0.f};
        bool HasAxis = false;
        SFloatRange Anchor{true, 0.f, 0.f};
        SIntRange Count{true, 1, 1};
        SIntRange Red{true, 255, 255};
        SIntRange Green{true, 255, 255};
        SIntRange Blue{true, 255, 255};
        SIntRange Alpha{true, 255, 255};
    };
    struct SBranch
    {
        s32 Id = -1;
        SFloatRange Length{true, 10.f, 10.f};
        SFloatRange Radius{true, 5.f, 5.f};
        SFloatRange RadiusEnd{true, 0.5f, 0.5f};
        core::list<SBranchChild> Children;
        core::list<SLeaf> Leaves;
    };

    // The largest count a design may ask for; more is taken as this.
    static constexpr s32 MaxCount = 1000;
    // A branch buffer stops growing before its 16-bit indices would overflow.
    static constexpr u32 MaxVertices = 65535;

    CTreeGenerator() = default;
    ~CTreeGenerator() override;
    CTreeGenerator(const CTreeGenerator&) = delete;
    CTreeGenerator& operator=(const CTreeGenerator&) = delete;

    // Appends the branch types of a design to this one; a null reader changes nothing.
    void loadFromXml(io::IXMLReader* reader);

    // A new tree; the caller releases it.
    STreeMesh* generateTree(s32 radialSegments, s32 seed, bool addLeaves, s32 cutoffLevel);

    // The integer noise every draw comes from, in (-1, 1].
    static f32 noise(s32 n);
    // Sides of a level-L segment.
    s32 sidesAt(s32 level) const;

    const core::list<SBranch*>& getBranches() const { return Branches; }
    s32 getRootBranch() const { return RootBranch; }
    s32 getLevels() const { return Levels; }

private:
    class DesignReader;
    struct Growth;

    const SBranch* findBranch(s32 id) const;
    void appendBranch(Growth& growth, const SBranch& branch, const core::matrix4& transform, f32 lengthFactor,
                      f32 radiusFactor, s32 level);
    void growChildren(Growth& growth, const SBranch& branch, const core::matrix4& transform, f32 length,
                      f32 lengthFactor, f32 radiusFactor, f32 endFactor, s32 level);
    void growLeaves(Growth& growth, const SBranch& branch, const core::matrix4& transform, f32 length, s32 level);
    void addSegment(Growth& growth, s32 sides, f32 length, f32 r0, f32 r1, const core::matrix4& transform);
    static void bend(core::matrix4& transform, f32 gravity);

    f32 draw(s32& counter, const SFloatRange& range);
    s32 draw(s32& counter, const SIntRange& range);

    bool AddLeaves = false;
    core::list<SBranch*> Branches;
    s32 RootBranch = -1;
    s32 RadialSegments = 0;
    s32 Levels = 4;
    s32 CutoffLevel = 0;
    s32 BranchSeed = 0;
    s32 LeafSeed = 0;
};

} // namespace scene
} // namespace irr
