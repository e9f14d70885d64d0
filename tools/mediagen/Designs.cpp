// Tree designs (media/models/trees/*.xml), their textures and the vegetation catalogue.
#include "EntryHelpers.h"
#include "ModelTextures.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mediagen
{

namespace
{

// A tunable of a design: a single value when min == max, else a range.
struct Span
{
    // Lower bound; equal to max for a fixed value, which span then writes as a single value
    // attribute.
    float min;
    float max;
};

struct ChildDesign
{
    // id of the BranchDesign the children are built from; a design may refer to its own id.
    int ref;
    int level; // relative level: always below zero, so every chain of children ends
    // Fields in the order the aggregate initialisers in the design functions list them: position,
    // lengthScale, radiusScale, orientation, pitch, gravity, count.
    Span position, lengthScale, radiusScale, orientation, pitch, gravity, count;
};

struct LeafDesign
{
    // Also the order of the initialisers below. Colour spans are in 0..255, the same scale as the
    // fixed alpha designXml writes.
    Span levels, count, width, height, scale, position, red, green, blue;
    bool hanging = false; // vertical axis, hung below the branch point (willow)
};

struct BranchDesign
{
    // Referenced by ChildDesign::ref and by the root element, which designXml always points at id
    // 1.
    int id;
    Span length, radius, radiusEnd;
    std::vector<ChildDesign> children;
    std::vector<LeafDesign> leaves;
};

struct TreeDesign
{
    // Used both as the tree's name attribute and as the file name under media/models/trees.
    std::string name;
    std::vector<BranchDesign> branches;
};

// Writes one element as value="..." when both ends match, else as min and max: {3, 3} gives <width
// value="3" />, {0.3, 1} gives min="0.3" max="1".
std::string span(const char* element, Span s)
{
    std::ostringstream out;
    if (s.min == s.max)
        out << "<" << element << " value=\"" << s.min << "\" />";
    else
        out << "<" << element << " min=\"" << s.min << "\" max=\"" << s.max << "\" />";
    return out.str();
}

// Branches are written in list order, each with its children then its leaves. Every leaf gets a
// roll of 0..360 and an alpha of 255, and the root element is fixed to branch 1 with four levels,
// so each design needs a branch with id 1.
std::string designXml(const TreeDesign& design)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n<tree name=\"" << design.name << "\">\n";
    for (const BranchDesign& b : design.branches)
    {
        out << "<branch id=\"" << b.id << "\">\n  " << span("length", b.length) << "\n  " << span("radius", b.radius)
            << "\n  " << span("radiusEnd", b.radiusEnd) << "\n";
        for (const ChildDesign& c : b.children)
            out << "  <child ref=\"" << c.ref << "\" level=\"" << c.level << "\">\n    " << span("position", c.position)
                << "\n    " << span("lengthScale", c.lengthScale) << "\n    " << span("radiusScale", c.radiusScale)
                << "\n    " << span("orientation", c.orientation) << "\n    " << span("pitch", c.pitch) << "\n    "
                << span("gravity", c.gravity) << "\n    " << span("count", c.count) << "\n  </child>\n";
        for (const LeafDesign& l : b.leaves)
        {
            out << "  <leaf>\n    " << span("levelRange", l.levels) << "\n    " << span("count", l.count) << "\n    "
                << span("width", l.width) << "\n    " << span("height", l.height) << "\n    " << span("scale", l.scale)
                << "\n    " << span("position", l.position) << "\n    " << span("roll", {0, 360}) << "\n    "
                << span("red", l.red) << "\n    " << span("green", l.green) << "\n    " << span("blue", l.blue)
                << "\n    " << span("alpha", {255, 255}) << "\n";
            // Hanging leaves get a vertical axis of 0,1,0 and an anchor of -1.
            if (l.hanging)
                out << "    <axis value=\"0,1,0\" />\n    " << span("anchor", {-1, -1}) << "\n";
            out << "  </leaf>\n";
        }
        out << "</branch>\n";
    }
    out << "<root ref=\"1\" levels=\"4\" />\n</tree>\n";
    return out.str();
}

// Two branch kinds: branch 1 has no leaves of its own and spawns branch 2, which spawns itself one
// level lower and carries the leaves.
TreeDesign oak()
{
    LeafDesign leaves{{1, 2}, {4, 6}, {3, 3}, {3, 3}, {0.8f, 1.2f}, {0.3f, 1}, {200, 255}, {220, 255}, {180, 230}};
    return {"Oak",
            {{1,
              {6.5f, 6.5f},
              {0.55f, 0.55f},
              {0.55f, 0.55f},
              {{2, -1, {0.45f, 1}, {0.75f, 0.9f}, {0.6f, 0.75f}, {50, 90}, {45, 65}, {0.02f, 0.08f}, {5, 6}}},
              {}},
             {2,
              {6.5f, 6.5f},
              {0.55f, 0.55f},
              {0.45f, 0.45f},
              {{2, -1, {0.25f, 1}, {0.6f, 0.75f}, {0.6f, 0.75f}, {100, 140}, {30, 50}, {0.05f, 0.12f}, {3, 4}}},
              {leaves}}}};
}

TreeDesign aspen()
{
    LeafDesign leaves{{1, 1},    {5, 7},     {1.9f, 1.9f}, {1.9f, 1.9f}, {0.8f, 1.1f},
                      {0.2f, 1}, {220, 255}, {230, 255},   {150, 200}};
    return {"Aspen",
            {{1,
              {11, 11},
              {0.35f, 0.35f},
              {0.3f, 0.3f},
              {{2, -1, {0.45f, 1}, {0.35f, 0.5f}, {0.5f, 0.6f}, {70, 110}, {30, 45}, {-0.05f, 0}, {6, 8}}},
              {}},
             {2,
              {11, 11},
              {0.35f, 0.35f},
              {0.4f, 0.4f},
              {{2, -1, {0.3f, 1}, {0.6f, 0.7f}, {0.6f, 0.6f}, {120, 160}, {25, 40}, {0, 0.05f}, {2, 3}}},
              {leaves}}}};
}

// Three branch kinds: the trunk spawns branch 2, which spawns branch 3 two levels lower. Branch 3
// has no children and holds only the tip leaves, while branch 2 holds the outer needles.
TreeDesign pine()
{
    LeafDesign outer{{3, 3},    {3, 4},     {3.5f, 3.5f}, {2.5f, 2.5f}, {0.8f, 1.2f},
                     {0.3f, 1}, {200, 240}, {220, 255},   {200, 240}};
    LeafDesign tips{{1, 1}, {2, 3}, {2.2f, 2.2f}, {2, 2}, {0.8f, 1.2f}, {0.4f, 1}, {200, 240}, {220, 255}, {200, 240}};
    return {"Pine",
            {{1,
              {16, 16},
              {0.45f, 0.45f},
              {0.15f, 0.15f},
              {{2, -1, {0.15f, 0.98f}, {0.2f, 0.3f}, {0.35f, 0.45f}, {100, 150}, {85, 100}, {0.15f, 0.25f}, {14, 18}}},
              {}},
             {2,
              {16, 16},
              {0.45f, 0.45f},
              {0.3f, 0.3f},
              {{3, -2, {0.2f, 1}, {0.35f, 0.45f}, {0.6f, 0.6f}, {90, 180}, {50, 70}, {0.1f, 0.1f}, {4, 6}}},
              {outer}},
             {3, {16, 16}, {0.45f, 0.45f}, {0.3f, 0.3f}, {}, {tips}}}};
}

// Chain 1 to 2 to 3, with branch 3 spawning itself; only branch 3 carries leaves, all of them
// hanging. Gravity grows from -0.05 at the trunk to 0.5..0.6 at the outer twigs.
TreeDesign willow()
{
    LeafDesign hanging{{1, 2},    {6, 8},     {0.9f, 0.9f}, {3, 3},     {0.8f, 1.2f},
                       {0.3f, 1}, {210, 250}, {230, 255},   {170, 210}, true};
    return {"Willow",
            {{1,
              {5, 5},
              {0.7f, 0.7f},
              {0.6f, 0.6f},
              {{2, -1, {0.7f, 1}, {0.9f, 1.1f}, {0.55f, 0.65f}, {50, 80}, {40, 60}, {-0.05f, -0.05f}, {5, 7}}},
              {}},
             {2,
              {5, 5},
              {0.7f, 0.7f},
              {0.5f, 0.5f},
              {{3, -1, {0.4f, 1}, {0.8f, 1.0f}, {0.5f, 0.5f}, {90, 150}, {20, 40}, {0.35f, 0.5f}, {3, 4}}},
              {}},
             {3,
              {5, 5},
              {0.7f, 0.7f},
              {0.5f, 0.5f},
              {{3, -1, {0.3f, 1}, {0.7f, 0.9f}, {0.5f, 0.5f}, {90, 150}, {10, 30}, {0.5f, 0.6f}, {2, 3}}},
              {hanging}}}};
}

// Same two-branch layout as oak, with no gravity on the first split and a fixed 0.02 on the
// second.
TreeDesign maple()
{
    LeafDesign leaves{{1, 2},    {4, 6},     {3.2f, 3.2f}, {3.2f, 3.2f}, {0.8f, 1.2f},
                      {0.3f, 1}, {230, 255}, {200, 250},   {190, 230}};
    return {"Maple",
            {{1,
              {5.5f, 5.5f},
              {0.5f, 0.5f},
              {0.6f, 0.6f},
              {{2, -1, {0.5f, 1}, {0.85f, 1.0f}, {0.6f, 0.7f}, {70, 100}, {30, 45}, {0, 0}, {4, 5}}},
              {}},
             {2,
              {5.5f, 5.5f},
              {0.5f, 0.5f},
              {0.5f, 0.5f},
              {{2, -1, {0.3f, 1}, {0.65f, 0.8f}, {0.65f, 0.65f}, {100, 150}, {35, 55}, {0.02f, 0.02f}, {3, 4}}},
              {leaves}}}};
}

// Creates the parent folder first; a stream failure at any point shows up in the final check and
// throws with the path.
void writeText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// Written unchanged by registerDesigns; each group's color attribute is the vegetation map pixel
// that selects it.
const char* kVegetationXml = R"(<?xml version="1.0"?>
<!-- Vegetation kinds. A vegetation map pixel of a group's colour grows that group. -->
<vegetation>
<vegetationLoader pathPrefix="./media/models/vegetation/" />
<vegetationGroup color="0 255 0" minVertexColor="200 210 180" maxVertexColor="255 255 235" density="4" useGroundColor="true">
  <vegetation model="grass.b3d" texture="grass.png" rarity="6" minScale="0.8 0.7 0.8" maxScale="1.3 1.4 1.3" disableGroundColor="false" />
  <vegetation model="flowers.b3d" texture="flowers.png" rarity="1" minScale="0.8 0.8 0.8" maxScale="1.2 1.2 1.2" disableGroundColor="true" />
</vegetationGroup>
<vegetationGroup color="0 128 0" minVertexColor="170 190 150" maxVertexColor="235 255 220" density="1" useGroundColor="false">
  <vegetation model="bush.b3d" texture="bush.png" rarity="1" minScale="0.8 0.7 0.8" maxScale="1.3 1.3 1.3" disableGroundColor="false" />
</vegetationGroup>
<vegetationGroup color="255 255 0" minVertexColor="190 200 160" maxVertexColor="240 250 210" density="2" useGroundColor="true">
  <vegetation model="reeds.b3d" texture="reeds.png" rarity="1" minScale="0.8 0.8 0.8" maxScale="1.2 1.5 1.2" disableGroundColor="false" />
</vegetationGroup>
</vegetation>
)";

// Every tree texture is 256 by 256 under media/textures/trees. paint is called only when the
// registered callback runs, and the canvas goes to the entry's output path.
void addTreeTexture(MediaRegistry& registry, const std::string& name, std::function<Canvas()> paint)
{
    registry.add(imageEntry("media/textures/trees/" + name, 256, 256),
                 [paint](const GenContext& context, const MediaEntry& e) {
                     paint().write(context.device, outputPath(context, e));
                 });
}

} // namespace

void registerDesigns(MediaRegistry& registry)
{
    // Each design is built once here and captured by value, while its XML text is produced only
    // when the callback runs.
    for (TreeDesign (*make)() : {oak, aspen, pine, willow, maple})
    {
        TreeDesign design = make();
        registry.add(fileEntry("media/models/trees/" + design.name + ".xml", MediaKind::Text),
                     [design](const GenContext& context, const MediaEntry& e) {
                         writeText(outputPath(context, e), designXml(design));
                     });
    }
    registry.add(
        fileEntry("media/vegetation.xml", MediaKind::Text),
        [](const GenContext& context, const MediaEntry& e) { writeText(outputPath(context, e), kVegetationXml); });
    addTreeTexture(registry, "bark.png", barkTexture);
    // The normal map repaints the bark and converts it with strength 2, instead of reading
    // bark.png back from disk.
    addTreeTexture(registry, "bark_normal.png", [] { return barkTexture().heightToNormalMap(2.0f); });
    // Each leaf texture gets its own first argument (0 to 4) and a species base colour.
    addTreeTexture(registry, "leaves_oak.png", [] { return leafTexture(0, rgb(90, 140, 50)); });
    addTreeTexture(registry, "leaves_aspen.png", [] { return leafTexture(1, rgb(150, 190, 70)); });
    addTreeTexture(registry, "leaves_pine.png", [] { return leafTexture(2, rgb(40, 90, 50)); });
    addTreeTexture(registry, "leaves_willow.png", [] { return leafTexture(3, rgb(120, 170, 70)); });
    addTreeTexture(registry, "leaves_maple.png", [] { return leafTexture(4, rgb(200, 90, 40)); });
}

} // namespace mediagen
