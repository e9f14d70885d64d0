// Platform (tracks, wheels, lower hull) and armor (upper hull) of the three tank part sets.
#include "MeshKit.h"
#include "TankModels.h"

#include <string>
#include <vector>

namespace mediagen
{

using irr::core::vector2df;

namespace
{

constexpr float kTrackThickness = 0.09f;

struct WheelLayout
{
    float roadY;
    std::vector<float> roadZ; // front to back
    CircleZY sprocket;        // front, raised
    CircleZY idler;           // back, raised
};

WheelLayout wheelLayout(const TankSpec& spec)
{
    WheelLayout layout;
    float half = spec.length * 0.5f;
    layout.roadY = spec.groundY + kTrackThickness + spec.roadWheelRadius;
    float front = half - 1.0f, back = -half + 1.0f;
    for (int i = 0; i < spec.roadWheels; ++i)
        layout.roadZ.push_back(front + (back - front) * i / (spec.roadWheels - 1));
    layout.sprocket = {half - 0.42f, spec.groundY + 0.78f, 0.34f};
    layout.idler = {-half + 0.42f, spec.groundY + 0.74f, 0.32f};
    return layout;
}

std::vector<vector2df> trackPath(const WheelLayout& layout, const TankSpec& spec)
{
    std::vector<CircleZY> circles;
    float belt = kTrackThickness * 0.5f;
    for (float z : layout.roadZ)
        circles.push_back({z, layout.roadY, spec.roadWheelRadius + belt});
    circles.push_back({layout.sprocket.z, layout.sprocket.y, layout.sprocket.radius + belt});
    circles.push_back({layout.idler.z, layout.idler.y, layout.idler.radius + belt});
    return beltAround(circles, 12);
}

// Side profile (z, y) of the upper hull above the armor mount, sloped glacis at the front.
std::vector<vector2df> armorProfile(const TankSpec& spec, float shrink)
{
    float half = spec.length * 0.46f, h = spec.armorHeight;
    std::vector<vector2df> profile = {{-half, 0.12f},          {-half, h - 0.15f},      {-half + 0.25f, h},
                                      {half - 1.5f, h},        {half, 0.3f},            {half - 0.1f, 0.12f}};
    vector2df centre(0, (0.12f + h) * 0.5f);
    for (vector2df& p : profile)
        p = centre + (p - centre) * shrink;
    return profile;
}

// z of the glacis at height y (the sloped front plate of armorProfile).
float glacisZ(const TankSpec& spec, float y)
{
    float half = spec.length * 0.46f;
    return half - (y - 0.3f) / (spec.armorHeight - 0.3f) * 1.5f;
}

void addArmorJoints(B3DWriter& model, const TankSpec& spec)
{
    float lightX = spec.width * 0.5f - 0.45f, lightY = 0.5f;
    float lightZ = glacisZ(spec, lightY) + 0.12f;
    model.root.add("turret_mount", 0, spec.armorHeight, -0.4f);
    model.root.add("left_light", -lightX, lightY, lightZ);
    model.root.add("right_light", lightX, lightY, lightZ);
}

void armorDetails(MeshKit& kit, const TankSpec& spec)
{
    float halfW = spec.width * 0.5f, h = spec.armorHeight, halfA = spec.length * 0.46f;
    for (float side : {-1.0f, 1.0f})
    {
        // Headlight housings on the glacis, pointing forward.
        float lz = glacisZ(spec, 0.5f);
        kit.cylinder(Vec3(side * (halfW - 0.45f), 0.5f, lz - 0.05f), Vec3(side * (halfW - 0.45f), 0.5f, lz + 0.12f), 0.1f,
                     0.1f, 12);
        // Stowage boxes on the fenders.
        for (float z : {-1.3f, -0.3f})
            kit.bevelBox(Vec3(side * (halfW - 0.08f) - 0.25f, h, z), Vec3(side * (halfW - 0.08f) + 0.25f, h + 0.3f, z + 0.8f),
                         0.04f);
        // Exhaust pipes out of the rear plate.
        kit.cylinder(Vec3(side * 0.8f, h - 0.3f, -halfA + 0.05f), Vec3(side * 0.8f, h - 0.3f, -halfA - 0.18f), 0.09f, 0.1f,
                     12);
        // Tow hooks, front and back.
        kit.box(Vec3(side * 0.9f - 0.08f, 0.15f, halfA - 0.15f), Vec3(side * 0.9f + 0.08f, 0.3f, halfA + 0.1f));
        kit.box(Vec3(side * 0.9f - 0.08f, 0.2f, -halfA - 0.12f), Vec3(side * 0.9f + 0.08f, 0.35f, -halfA + 0.05f));
    }
    // Engine deck grille.
    for (int i = 0; i < 6; ++i)
    {
        float z = -halfA + 0.45f + i * 0.2f;
        kit.box(Vec3(-0.9f, h, z), Vec3(0.9f, h + 0.045f, z + 0.1f));
    }
    // Driver's hatch and a crowbar and shovel on the deck.
    kit.cylinder(Vec3(-0.55f, h, halfA - 1.95f), Vec3(-0.55f, h + 0.06f, halfA - 1.95f), 0.3f, 0.28f, 16);
    kit.box(Vec3(0.3f, h, -0.2f), Vec3(0.36f, h + 0.04f, 1.2f));
    kit.box(Vec3(0.5f, h, 0.0f), Vec3(0.62f, h + 0.03f, 1.0f));
}

} // namespace

TankSpec tankSpec(int set)
{
    TankSpec spec;
    spec.set = set;
    if (set == 1)
    {
        spec.width = 3.4f;
        spec.length = 6.6f;
        spec.roadWheels = 7;
        spec.trackWidth = 0.65f;
        spec.roadWheelRadius = 0.38f;
        spec.armorHeight = 0.8f;
        spec.turretWidth = 2.4f;
        spec.turretLength = 2.9f;
        spec.turretHeight = 0.85f;
        spec.barrelLength = 4.0f;
        spec.barrelRadius = 0.12f;
    }
    else if (set == 2)
    {
        // Lighter platform: shorter suspension (rest 0.55, wheel radius 0.4).
        spec.length = 6.2f;
        spec.wheelJointY = spec.groundY + 0.55f + 0.4f;
        spec.trackWidth = 0.55f;
        spec.roadWheelRadius = 0.33f;
        spec.armorHeight = 0.7f;
        spec.turretWidth = 2.1f;
        spec.turretLength = 2.5f;
        spec.turretHeight = 0.75f;
        spec.turretSides = 12;
        spec.barrelLength = 3.2f;
        spec.barrelRadius = 0.1f;
    }
    return spec;
}

void buildPlatform(B3DWriter& model, const TankSpec& spec)
{
    MeshKit kit(model);
    int tracks = model.addBrush("tracks", model.addTexture("tracks.png"));
    int wheels = model.addBrush("wheels", model.addTexture("wheels.png"));
    WheelLayout layout = wheelLayout(spec);
    float xc = spec.trackCentreX();

    kit.useBrush(tracks); // material 0: its texture scrolls along v
    std::vector<vector2df> path = trackPath(layout, spec);
    for (float side : {-1.0f, 1.0f})
        kit.trackBelt(side * xc, spec.trackWidth, kTrackThickness, path, 0.8f);

    kit.useBrush(wheels); // material 1: wheels and lower hull
    kit.setUvScale(1.5f);
    float wheelWidth = spec.trackWidth * 0.7f;
    for (float side : {-1.0f, 1.0f})
    {
        for (float z : layout.roadZ)
            kit.wheel(Vec3(side * xc, layout.roadY, z), spec.roadWheelRadius, wheelWidth, 10);
        kit.wheel(Vec3(side * xc, layout.sprocket.y, layout.sprocket.z), layout.sprocket.radius, wheelWidth, 10);
        kit.wheel(Vec3(side * xc, layout.idler.y, layout.idler.z), layout.idler.radius, wheelWidth, 10);
    }
    float inner = xc - spec.trackWidth * 0.5f - 0.02f, half = spec.length * 0.5f, g = spec.groundY;
    kit.extrudeX({{-half + 0.3f, g + 0.4f},
                  {half - 0.9f, g + 0.4f},
                  {half - 0.15f, g + 0.75f},
                  {half - 0.15f, spec.armorMountY + 0.12f},
                  {-half + 0.2f, spec.armorMountY + 0.12f},
                  {-half + 0.2f, g + 0.6f}},
                 -inner, inner);

    model.root.add("armor_mount", 0, spec.armorMountY, 0);
    model.root.add("L_Anchor", -1.0f, spec.wheelJointY, half);
    model.root.add("R_Anchor", 1.0f, spec.wheelJointY, half);
    for (int i = 0; i < spec.roadWheels; ++i)
        model.root.add("L_Wheel" + std::to_string(i + 1), -xc, spec.wheelJointY, layout.roadZ[i]);
    for (int i = 0; i < spec.roadWheels; ++i)
        model.root.add("R_Wheel" + std::to_string(i + 1), xc, spec.wheelJointY, layout.roadZ[i]);
}

void buildPlatformCollision(B3DWriter& model, const TankSpec& spec)
{
    // Above the wheel contact height, a little inside the tracks and lower hull.
    MeshKit kit(model);
    model.addBrush("collision", -1);
    kit.useBrush(0);
    float halfW = spec.width * 0.485f, half = spec.length * 0.485f, g = spec.groundY + 0.35f;
    float top = spec.armorMountY + 0.1f;
    kit.extrudeX({{-half + 0.3f, g}, {half - 0.4f, g}, {half, g + 0.4f}, {half, top}, {-half, top}, {-half, g + 0.3f}},
                 -halfW, halfW);
}

void buildArmor(B3DWriter& model, const TankSpec& spec)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("camouflage", model.addTexture("camouflage_0.png")));
    kit.setUvScale(2.5f);
    float halfW = spec.width * 0.5f;
    kit.extrudeX(armorProfile(spec, 1.0f), -halfW + 0.05f, halfW - 0.05f);
    // Side skirts over the upper run of the tracks.
    float half = spec.length * 0.5f;
    for (float side : {-1.0f, 1.0f})
        kit.bevelBox(Vec3(side * halfW - 0.03f, -0.45f, -half + 0.7f), Vec3(side * halfW + 0.03f, 0.14f, half - 0.8f), 0.02f);
    armorDetails(kit, spec);
    addArmorJoints(model, spec);
}

void buildArmorCollision(B3DWriter& model, const TankSpec& spec)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("collision", -1));
    float halfW = spec.width * 0.485f;
    kit.extrudeX(armorProfile(spec, 0.97f), -halfW, halfW);
    addArmorJoints(model, spec);
}

void buildArmorDestroyed(B3DWriter& model, const TankSpec& spec)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("burnt", model.addTexture("destroyed.png")));
    kit.setUvScale(2.0f);
    float halfW = spec.width * 0.5f, h = spec.armorHeight, half = spec.length * 0.5f;
    kit.extrudeX(armorProfile(spec, 1.0f), -halfW + 0.05f, halfW - 0.05f);
    // One skirt left, bent out a little; the other was blown away.
    kit.setPlacement(Vec3(halfW, 0, 0), Vec3(0, 0, -12));
    kit.bevelBox(Vec3(-0.03f, -0.45f, -half + 0.7f), Vec3(0.03f, 0.14f, half - 1.6f), 0.02f);
    kit.resetPlacement();
    // Hatch blown open and tilted.
    kit.setPlacement(Vec3(-0.55f, h + 0.25f, half * 0.92f - 1.95f), Vec3(70, 0, 0));
    kit.cylinder(Vec3(0, 0, 0), Vec3(0, 0.06f, 0), 0.3f, 0.28f, 10);
    kit.resetPlacement();
    for (float side : {-1.0f, 1.0f})
        kit.cylinder(Vec3(side * 0.8f, h - 0.3f, -half * 0.92f + 0.05f), Vec3(side * 0.8f, h - 0.3f, -half * 0.92f - 0.18f),
                     0.09f, 0.1f, 8);
    kit.box(Vec3(0.3f, h, -1.2f), Vec3(0.9f, h + 0.2f, -0.5f));
    addArmorJoints(model, spec);
}

} // namespace mediagen
