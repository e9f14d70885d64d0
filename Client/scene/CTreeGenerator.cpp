/*
 * Turns an XML tree design into wood geometry and a list of leaves. loadFromXml fills the
 * generator's branch templates, each holding value ranges, child rules and leaf rules.
 * generateTree then grows the root template through appendBranch, which adds one tapered cylinder
 * per branch. appendBranch recurses into child templates at lower levels through growChildren and
 * records leaf placements through growLeaves. Every random choice is a hash of a counter,
 * BranchSeed for the wood and LeafSeed for the leaves, and both are reset to the seed on each
 * call, so the same design and seed give the same tree. The Growth record carries the mesh being
 * filled and the branch and buffer limits through the recursion.
 */
#include "scene/CTreeGenerator.h"

#include "core/Logger.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <utility>

namespace irr
{
namespace scene
{

namespace
{
// A design that branches without end would otherwise take the program's time for ever.
constexpr u32 kMaxBranchesGrown = 200000;
// Deeper designs than this are taken as this deep: the growth recurses once per level.
constexpr s32 kMaxLevels = 32;

bool isSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L',' || c == L';' || c == L'\r' || c == L'\n';
}

// Up to three numbers separated by any run of blanks, tabs, commas or semicolons; a part
// that is not a number, or a missing one, reads 0.
core::vector3df parseAxis(const wchar_t* text)
{
    f32 values[3] = {0.f, 0.f, 0.f};
    // A null text gives (0, 0, 0), and tokens after the third are ignored.
    for (int i = 0; i < 3 && text; ++i)
    {
        while (*text && isSeparator(*text))
            ++text;
        if (!*text)
            break;
        const wchar_t* end = text;
        while (*end && !isSeparator(*end))
            ++end;
        // strtof reads narrow text, so the token is first copied into a narrow string.
        core::stringc part(core::stringw(text, s32(end - text)));
        char* stop = nullptr;
        const f32 value = std::strtof(part.c_str(), &stop);
        // A stop pointer past the start means a number was read. strtof takes the leading number
        // of a token, so "1.5x" reads 1.5, and "0, 1;;2" gives (0, 1, 2).
        values[i] = stop && stop != part.c_str() && std::isfinite(value) ? value : 0.f;
        text = end;
    }
    return core::vector3df(values[0], values[1], values[2]);
}
} // namespace

// Reads a design: the reader keeps the branch, child and leaf being read and reacts to the
// starts and ends of elements. Children and leaves need their end tag; whatever is still
// open at the end of the file is dropped.
class CTreeGenerator::DesignReader
{
public:
    DesignReader(CTreeGenerator& generator, io::IXMLReader& reader) : generator(generator), reader(reader) {}

    void read()
    {
        // Only element starts and ends matter; text and comments are passed over.
        while (reader.read())
        {
            if (reader.getNodeType() == io::EXN_ELEMENT)
                start(core::stringw(reader.getNodeName()));
            else if (reader.getNodeType() == io::EXN_ELEMENT_END)
                end(core::stringw(reader.getNodeName()));
        }
    }

private:
    bool has(const wchar_t* name) { return reader.getAttributeValue(name) != nullptr; }
    s32 intAttribute(const wchar_t* name) { return reader.getAttributeValueAsInt(name); }
    // An infinite or NaN value reads 0.
    f32 floatAttribute(const wchar_t* name)
    {
        const f32 value = reader.getAttributeValueAsFloat(name);
        return std::isfinite(value) ? value : 0.f;
    }

    void readRange(SFloatRange& range)
    {
        // A value attribute makes the range one fixed number; otherwise min and max give its ends.
        // For example, value="3" gives 3 to 3, and min="2" max="4" gives 2 to 4 with Single false.
        range.Single = has(L"value");
        range.Min = range.Single ? floatAttribute(L"value") : floatAttribute(L"min");
        range.Max = range.Single ? range.Min : floatAttribute(L"max");
    }
    void readRange(SIntRange& range)
    {
        range.Single = has(L"value");
        range.Min = range.Single ? intAttribute(L"value") : intAttribute(L"min");
        range.Max = range.Single ? range.Min : intAttribute(L"max");
    }
    // A fixed range with the value as both ends.
    static SIntRange single(s32 value) { return SIntRange{true, value, value}; }

    void start(const core::stringw& name)
    {
        // A new branch opens only when no branch and no leaf is open; a branch element inside an
        // open branch falls to startInBranch, which ignores it.
        if (name == L"branch" && !branch && !leaf)
        {
            branch = std::make_unique<SBranch>();
            if (has(L"id"))
                branch->Id = intAttribute(L"id");
        }
        else if (name == L"root" && !branch)
            readRoot();
        else if (branch && !child && !leaf)
            startInBranch(name);
        else if (child && !leaf)
            startInChild(name);
        else if (leaf && !child)
            startInLeaf(name);
    }

    void readRoot()
    {
        // The root's ref names the branch id that generateTree starts from.
        generator.RootBranch = intAttribute(L"ref");
        // Without a levels attribute, the earlier Levels value stays.
        if (!has(L"levels"))
            return;
        generator.Levels = intAttribute(L"levels");
        // Only the upper end is clamped; zero or fewer levels grow nothing, since appendBranch
        // returns at once below level 1.
        if (generator.Levels > kMaxLevels)
        {
            Logger::getInstance().logf(1, "A tree design asks for %d levels: grown with %d", generator.Levels,
                                       kMaxLevels);
            generator.Levels = kMaxLevels;
        }
    }

    void startInBranch(const core::stringw& name)
    {
        if (name == L"length")
            readRange(branch->Length);
        else if (name == L"radius")
            readRange(branch->Radius);
        else if (name == L"radiusEnd")
            readRange(branch->RadiusEnd);
        else if (name == L"child")
        {
            // The child waits in the reader until its end tag; a level attribute, if given, fixes
            // RelativeLevel to one value.
            child = std::make_unique<SBranchChild>();
            child->Ref = intAttribute(L"ref");
            if (has(L"level"))
                child->RelativeLevel = single(intAttribute(L"level"));
        }
        else if (name == L"leaf")
        {
            // A level attribute fixes LevelRange, the branch levels the leaf grows on, to one
            // value.
            leaf = std::make_unique<SLeaf>();
            if (has(L"level"))
                leaf->LevelRange = single(intAttribute(L"level"));
        }
    }

    void startInChild(const core::stringw& name)
    {
        struct FloatField
        {
            const wchar_t* name;
            SFloatRange SBranchChild::*field;
        };
        // Member pointers let one loop read every float range by element name; a name not in this
        // table falls through to the integer names below.
        static const FloatField floats[] = {{L"lengthScale", &SBranchChild::LengthScale},
                                            {L"radiusScale", &SBranchChild::RadiusScale},
                                            {L"position", &SBranchChild::Position},
                                            {L"orientation", &SBranchChild::Orientation},
                                            {L"pitch", &SBranchChild::Pitch},
                                            {L"gravity", &SBranchChild::Gravity}};
        // The first matching name wins and returns.
        for (const FloatField& f : floats)
            if (name == f.name)
                return readRange((*child).*(f.field));
        if (name == L"relativeLevel")
            readRange(child->RelativeLevel);
        else if (name == L"levelRange")
            readRange(child->LevelRange);
        else if (name == L"count")
            readRange(child->Count);
    }

    void startInLeaf(const core::stringw& name)
    {
        struct FloatField
        {
            const wchar_t* name;
            SFloatRange SLeaf::*field;
        };
        static const FloatField floats[] = {{L"width", &SLeaf::Width}, {L"height", &SLeaf::Height},
                                            {L"scale", &SLeaf::Scale}, {L"position", &SLeaf::Position},
                                            {L"roll", &SLeaf::Roll},   {L"anchor", &SLeaf::Anchor}};
        struct IntField
        {
            const wchar_t* name;
            SIntRange SLeaf::*field;
        };
        static const IntField ints[] = {
            {L"levelRange", &SLeaf::LevelRange}, {L"count", &SLeaf::Count}, {L"red", &SLeaf::Red},
            {L"green", &SLeaf::Green},           {L"blue", &SLeaf::Blue},   {L"alpha", &SLeaf::Alpha}};
        for (const FloatField& f : floats)
            if (name == f.name)
                return readRange((*leaf).*(f.field));
        for (const IntField& f : ints)
            if (name == f.name)
                return readRange((*leaf).*(f.field));
        if (name == L"axis")
        {
            // HasAxis is set even when the parsed axis is zero.
            leaf->HasAxis = true;
            leaf->Axis = parseAxis(reader.getAttributeValue(L"value"));
            // An exactly zero axis is left as it is instead of being normalized.
            if (!leaf->Axis.equals(core::vector3df(0.f, 0.f, 0.f), 0.f))
                leaf->Axis.normalize();
        }
    }

    void end(const core::stringw& name)
    {
        // std::exchange empties the pointer, so the held child is copied into the branch, freed at
        // the end of the statement, and a later child can open. A finished branch is released into
        // generator.Branches, which the destructor deletes. End tags that match nothing open are
        // ignored.
        if (name == L"child" && child && branch)
            branch->Children.push_back(*std::exchange(child, nullptr));
        else if (name == L"leaf" && leaf && branch)
            branch->Leaves.push_back(*std::exchange(leaf, nullptr));
        else if (name == L"branch" && branch)
            generator.Branches.push_back(branch.release());
    }

    CTreeGenerator& generator;
    io::IXMLReader& reader;
    // Owned while open; whatever is still held when the reader is destroyed is freed with it.
    std::unique_ptr<SBranch> branch;
    std::unique_ptr<SBranchChild> child;
    std::unique_ptr<SLeaf> leaf;
};

// Per-call state of one generateTree: the mesh being filled, how many branches were attempted, and
// whether the wood buffer has run out.
struct CTreeGenerator::Growth
{
    STreeMesh* Mesh;
    u32 BranchesGrown = 0;
    // Set by the first segment that does not fit, so later segments are skipped and only one log
    // line is written.
    bool BufferFull = false;
};

CTreeGenerator::~CTreeGenerator()
{
    // The generator owns every branch the reader released.
    for (SBranch* branch : Branches)
        delete branch;
}

void CTreeGenerator::loadFromXml(io::IXMLReader* reader)
{
    if (!reader)
        return;
    // Reset before reading, so a design without a root element grows nothing unless a branch
    // carries id -1. Branches from earlier loads stay in the list.
    RootBranch = -1;
    DesignReader(*this, *reader).read();
}

f32 CTreeGenerator::noise(s32 n)
{
    // Unsigned arithmetic wraps instead of overflowing. v lies in 0 to 2^31 - 1, so the result
    // runs from 1 down to just above -1. For example, n = 0 gives m = 0, v = 1376312589 and a
    // result of about -0.282.
    const u32 x = u32(n);
    const u32 m = (x << 13) ^ x;
    const u32 v = (m * (m * m * 15731u + 789221u) - 771171059u) & 0x7fffffffu;
    return 1.0f - f32(v) * (1.0f / 1073741824.0f);
}

s32 CTreeGenerator::sidesAt(s32 level) const
{
    // Sides grow from 3 at level 0 to RadialSegments at Levels, with integer division:
    // RadialSegments 8, Levels 4 and level 2 give 5 * 2 / 4 + 3 = 5.
    return Levels > 0 ? ((RadialSegments - 3) * level / Levels) + 3 : RadialSegments;
}

f32 CTreeGenerator::draw(s32& counter, const SFloatRange& range)
{
    const s32 n = counter;
    // Each draw uses up one counter value even for a fixed range, so the later values in the
    // sequence do not depend on which ranges are fixed.
    counter = s32(u32(counter) + 1u);
    if (range.Single)
        return range.Min;
    // noise + 1 lies in (0, 2], so the value spans the range: Min 2, Max 4 and noise -0.282 give
    // 0.718 * 2 * 0.5 + 2 = 2.718.
    return ((noise(n) + 1.f) * (range.Max - range.Min)) * 0.5f + range.Min;
}

s32 CTreeGenerator::draw(s32& counter, const SIntRange& range)
{
    const s32 n = counter;
    counter = s32(u32(counter) + 1u);
    if (range.Single)
        return range.Min;
    // Adding 0.5 before truncation rounds the value: Min 1, Max 3 and noise -0.282 give 0.718 + 1
    // + 0.5 = 2.218, read as 2.
    const f32 value = (noise(n) + 1.f) * (f32(range.Max) - f32(range.Min)) * 0.5f + f32(range.Min) + 0.5f;
    // 2147483520 is the largest f32 below 2^31, so the conversion to s32 stays in range.
    return value >= 2147483520.f ? 2147483520 : value <= -2147483520.f ? -2147483520 : s32(value);
}

const CTreeGenerator::SBranch* CTreeGenerator::findBranch(s32 id) const
{
    // The first branch with the id wins; an id no branch has gives nullptr.
    for (const SBranch* branch : Branches)
        if (branch->Id == id)
            return branch;
    return nullptr;
}

STreeMesh* CTreeGenerator::generateTree(s32 radialSegments, s32 seed, bool addLeaves, s32 cutoffLevel)
{
    // The settings are stored on the generator so the recursive methods can read them without
    // passing them down.
    RadialSegments = radialSegments;
    AddLeaves = addLeaves;
    CutoffLevel = cutoffLevel;
    BranchSeed = seed;
    // Leaves draw from their own counter, so growing with or without leaves gives the same wood.
    LeafSeed = seed;
    Growth growth{new STreeMesh()};
    // A tree without wood has an empty box at its origin, not the buffer's default one.
    growth.Mesh->MeshBuffer->BoundingBox.reset(0.f, 0.f, 0.f);
    if (const SBranch* root = findBranch(RootBranch))
        appendBranch(growth, *root, core::matrix4(), 1.f, 1.f, Levels);
    // The counter passes the limit only when at least one branch was refused.
    if (growth.BranchesGrown > kMaxBranchesGrown)
        Logger::getInstance().logf(1, "A tree design grows more than %u branches: the rest is left out",
                                   kMaxBranchesGrown);
    return growth.Mesh;
}

namespace
{
bool applies(const CTreeGenerator::SIntRange& range, s32 level)
{
    return range.Single ? range.Min == level : range.Min <= level && level <= range.Max;
}
} // namespace

void CTreeGenerator::appendBranch(Growth& growth, const SBranch& branch, const core::matrix4& transform,
                                  f32 lengthFactor, f32 radiusFactor, s32 level)
{
    // Incrementing before the comparison also counts the refused attempt, which generateTree uses
    // to decide whether to log.
    if (level < 1 || ++growth.BranchesGrown > kMaxBranchesGrown)
        return;
    // The draw order of length, radius and end radius is part of the result: swapping it changes
    // every tree grown from a seed.
    const f32 length = draw(BranchSeed, branch.Length) * lengthFactor;
    const f32 radius = draw(BranchSeed, branch.Radius);
    // endFactor is the tip radius as a fraction of the branch radius, already scaled by the
    // parent's factor; children use it to taper along the branch.
    const f32 endFactor = draw(BranchSeed, branch.RadiusEnd) * radiusFactor;
    const f32 r0 = radius * radiusFactor;
    // Level-1 branches close to a point at the tip.
    const f32 r1 = level == 1 ? 0.f : radius * endFactor;
    // Levels at or below CutoffLevel add no wood, but their children and leaves are still grown
    // below.
    if (level > CutoffLevel)
        addSegment(growth, sidesAt(level), length, r0, r1, transform);
    // Level 1 is the last, because its children would reach level 0 or below.
    if (level > 1)
        growChildren(growth, branch, transform, length, lengthFactor, radiusFactor, endFactor, level);
    if (AddLeaves)
        growLeaves(growth, branch, transform, length, level);
}

void CTreeGenerator::growChildren(Growth& growth, const SBranch& branch, const core::matrix4& transform, f32 length,
                                  f32 lengthFactor, f32 radiusFactor, f32 endFactor, s32 level)
{
    for (const SBranchChild& child : branch.Children)
    {
        // A child rule whose target branch is missing, or whose LevelRange leaves out this level,
        // draws nothing.
        const SBranch* target = findBranch(child.Ref);
        if (!target || !applies(child.LevelRange, level))
            continue;
        const s32 childLevel = level + draw(BranchSeed, child.RelativeLevel);
        // The count is capped at MaxCount.
        const s32 count = core::min_(draw(BranchSeed, child.Count), MaxCount);
        // Each child gets an equal slot of the position range: Min 0.2, Max 0.8 and three children
        // give slots of 0.2, with the second child in 0.4 to 0.6.
        const f32 step = (child.Position.Max - child.Position.Min) / f32(count);
        // A random start angle of 0 to 360 degrees; each child then adds its drawn orientation to
        // the previous child's angle.
        f32 yaw = (noise(BranchSeed) + 1.f) * 360.f * 0.5f;
        BranchSeed = s32(u32(BranchSeed) + 1u);
        for (s32 i = 0; i < count; ++i)
        {
            // All of a child's draws are made before it recurses, even when it will not recurse,
            // so a child dropped by its level still uses up its counter values.
            const f32 childLength = draw(BranchSeed, child.LengthScale) * lengthFactor;
            f32 orientation = draw(BranchSeed, child.Orientation) + yaw;
            // One wrap keeps the angle near 0 to 360, e.g. yaw 350 plus 30 gives 20.
            if (orientation < 0.f)
                orientation += 360.f;
            else if (orientation > 360.f)
                orientation -= 360.f;
            yaw = orientation;
            const f32 gravity = draw(BranchSeed, child.Gravity);
            const f32 pitch = draw(BranchSeed, child.Pitch);
            // A fixed position puts every child at the same height on the parent.
            f32 t = child.Position.Min;
            if (!child.Position.Single)
            {
                t = (noise(BranchSeed) + 1.f) * 0.5f * step + (f32(i) * step + child.Position.Min);
                BranchSeed = s32(u32(BranchSeed) + 1u);
            }
            // The parent's radius factor, blended from base to tip by t, times the child's own
            // scale.
            const f32 childRadius = ((1.f - t) * radiusFactor + t * endFactor) * draw(BranchSeed, child.RadiusScale);
            core::matrix4 turn;
            // Pitch and orientation are degrees, turned into radians; the translation moves the
            // child t × length up the parent's Y axis.
            turn.setRotationRadians(core::vector3df(pitch, orientation, 0.f) * core::DEGTORAD);
            turn.setTranslation(core::vector3df(0.f, t * length, 0.f));
            // The local turn comes after the parent's transform, so the child is placed in the
            // parent's frame.
            core::matrix4 placed = transform * turn;
            if (gravity != 0.f)
                bend(placed, gravity);
            // A child that does not lower the level would grow without end.
            if (childLevel < level)
                appendBranch(growth, *target, placed, childLength, childRadius, childLevel);
        }
    }
}

void CTreeGenerator::growLeaves(Growth& growth, const SBranch& branch, const core::matrix4& transform, f32 length,
                                s32 level)
{
    for (const SLeaf& leaf : branch.Leaves)
    {
        // A leaf rule applies only to the levels in its LevelRange.
        if (!applies(leaf.LevelRange, level))
            continue;
        const s32 count = core::min_(draw(LeafSeed, leaf.Count), MaxCount);
        for (s32 i = 0; i < count; ++i)
        {
            // Ten draws per leaf in a fixed order, all from LeafSeed.
            const f32 width = draw(LeafSeed, leaf.Width);
            const f32 height = draw(LeafSeed, leaf.Height);
            const f32 scale = draw(LeafSeed, leaf.Scale);
            const f32 position = draw(LeafSeed, leaf.Position);
            const f32 roll = draw(LeafSeed, leaf.Roll);
            const f32 anchor = draw(LeafSeed, leaf.Anchor);
            // Each colour component keeps its low eight bits, so 300 becomes 44.
            const u32 red = u32(draw(LeafSeed, leaf.Red)) & 255u;
            const u32 green = u32(draw(LeafSeed, leaf.Green)) & 255u;
            const u32 blue = u32(draw(LeafSeed, leaf.Blue)) & 255u;
            const u32 alpha = u32(draw(LeafSeed, leaf.Alpha)) & 255u;
            // The leaf's base sits position × length up the branch and is then carried into tree
            // space.
            core::vector3df base(0.f, position * length, 0.f);
            transform.transformVect(base);
            STreeLeaf grown;
            grown.Size = core::dimension2df(width * scale, height * scale);
            grown.Roll = roll;
            grown.Color = video::SColor(alpha, red, green, blue);
            grown.Position = base;
            if (leaf.HasAxis)
            {
                grown.HasAxis = true;
                grown.Axis = leaf.Axis;
                // The axis is used as read, not turned with the branch, and the leaf is moved
                // along it by anchor times half its scaled height: anchor 0 keeps it at the base,
                // anchor 1 moves it half a leaf's height.
                grown.Position = base + leaf.Axis * (anchor * height * scale * 0.5f);
            }
            growth.Mesh->Leaves.push_back(grown);
        }
    }
}

// Turns a child about its horizontal side axis toward the ground (or the sky for a
// negative gravity), by the gravity times its angle to straight down (or up).
void CTreeGenerator::bend(core::matrix4& transform, f32 gravity)
{
    // The branch's own up axis, in tree space.
    core::vector3df direction(0.f, 1.f, 0.f);
    transform.rotateVect(direction);
    core::vector3df side;
    // Near vertical, the horizontal side axis is ill-defined, so the transform's own X axis is
    // taken instead.
    if (std::fabs(direction.Y) >= 0.9f)
    {
        side = core::vector3df(1.f, 0.f, 0.f);
        transform.rotateVect(side);
    }
    else
        side = core::vector3df(direction.Z, 0.f, -direction.X).normalize();
    // side (Z, 0, -X) is perpendicular to direction, so the three axes form an orthonormal frame.
    const core::vector3df forward = side.crossProduct(direction).normalize();
    const core::vector3df axes[3] = {side, direction, forward};
    // The three axes replace the rotation part, entries 0-2, 4-6 and 8-10, which drops any twist
    // about direction; the translation stays.
    for (int a = 0; a < 3; ++a)
    {
        transform[a * 4 + 0] = axes[a].X;
        transform[a * 4 + 1] = axes[a].Y;
        transform[a * 4 + 2] = axes[a].Z;
    }
    // acos of -Y is the angle to straight down: a horizontal branch gives π/2, so gravity 0.5
    // turns it by π/4. Negative gravity measures from straight up instead. The clamp keeps
    // rounding inside acos's domain.
    const double towards = gravity < 0.f ? direction.Y : -direction.Y;
    const f32 angle = gravity * f32(std::acos(core::clamp(towards, -1.0, 1.0)));
    core::matrix4 turn;
    turn.setRotationRadians(core::vector3df(angle, 0.f, 0.f));
    // The turn is about the local X axis, which is now side.
    transform = transform * turn;
}

void CTreeGenerator::addSegment(Growth& growth, s32 sides, f32 length, f32 r0, f32 r1, const core::matrix4& transform)
{
    SMeshBuffer& buffer = *growth.Mesh->MeshBuffer;
    const u32 base = buffer.Vertices.size();
    // A segment needs two rings of sides + 1 vertices, the last repeating the first with u = 1 for
    // the texture seam, so six sides take 14 vertices. The check runs before adding, so every
    // index stays under MaxVertices.
    if (sides < 1 || growth.BufferFull || base + 2u * u32(sides + 1) > MaxVertices)
    {
        // Only the first overflow logs; a segment with no sides is skipped without marking the
        // buffer full.
        if (sides >= 1 && !growth.BufferFull)
            Logger::getInstance().log(1, "A tree outgrows its 16-bit branch buffer: the rest of its wood is left out");
        growth.BufferFull = growth.BufferFull || sides >= 1;
        return;
    }
    const video::SColor white(255, 255, 255, 255);
    const f32 radii[2] = {r0, r1};
    const f32 heights[2] = {0.f, length};
    for (int ring = 0; ring < 2; ++ring)
        for (s32 i = 0; i <= sides; ++i)
        {
            const f32 angle = f32(i) * 2.f * core::PI / f32(sides);
            const f32 c = std::cos(angle), s = std::sin(angle);
            core::vector3df position(c * radii[ring], heights[ring], s * radii[ring]);
            // The normal points straight out from the axis, ignoring the taper, and is turned but
            // not moved.
            core::vector3df normal(c, 0.f, s);
            transform.transformVect(position);
            transform.rotateVect(normal);
            // u runs around the segment from 0 to 1, and v is 0 at the base ring and 1 at the tip.
            buffer.Vertices.push_back(
                video::S3DVertex(position, normal, white, core::vector2df(f32(i) / f32(sides), f32(ring))));
            // The box grows with each vertex, starting from the origin box set in generateTree.
            buffer.BoundingBox.addInternalPoint(position);
        }
    const u16 b = u16(base), s = u16(sides);
    for (u16 i = 0; i < s; ++i)
    {
        // Each side is a quad of two triangles between base vertices i and i + 1 and the tip
        // vertices above them at offset sides + 1; six sides give 36 indices.
        const u16 triangles[6] = {u16(b + i),         u16(b + s + 1 + i), u16(b + i + 1),
                                  u16(b + s + 1 + i), u16(b + s + 2 + i), u16(b + i + 1)};
        for (u16 index : triangles)
            buffer.Indices.push_back(index);
    }
}

} // namespace scene
} // namespace irr
