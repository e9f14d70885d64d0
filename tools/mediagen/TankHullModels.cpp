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

// Track belt thickness. It lifts the road wheels above the ground and offsets the belt path around
// the wheels.
constexpr float kTrackThickness = 0.09f;

// Wheel positions on one side of the hull. Both sides use the same layout, with x supplied by the
// caller.
struct WheelLayout
{
    float roadY;
    std::vector<float> roadZ; // front to back
    CircleZY sprocket; // front, raised
    CircleZY idler; // back, raised
};

// Spreads the road wheels evenly from 1 unit behind the front end to 1 unit ahead of the back end.
// Their height is chosen so each wheel rests on the track's lower run. With the default shape,
// roadY = -0.8 + 0.09 + 0.36 = -0.35, and six wheels sit at z = 2.0, 1.2, 0.4, -0.4, -1.2 and
// -2.0.
WheelLayout wheelLayout(const TankShape& shape)
{
    WheelLayout layout;
    float half = shape.length * 0.5f;
    layout.roadY = shape.groundY + kTrackThickness + shape.roadWheelRadius;
    float front = half - 1.0f, back = -half + 1.0f;
    for (int i = 0; i < shape.roadWheels; ++i)
        layout.roadZ.push_back(front + (back - front) * i / (shape.roadWheels - 1));
    // The sprocket and idler sit 0.42 in from the track ends and higher than the road wheels.
    // Their radius is fixed and does not depend on the shape.
    layout.sprocket = {half - 0.42f, shape.groundY + 0.78f, 0.34f};
    layout.idler = {-half + 0.42f, shape.groundY + 0.74f, 0.32f};
    return layout;
}

// Each circle is grown by half the belt thickness, so the path passed to beltAround follows the
// middle of the belt's thickness rather than the wheel surfaces.
std::vector<vector2df> trackPath(const WheelLayout& layout, const TankShape& shape)
{
    std::vector<CircleZY> circles;
    float belt = kTrackThickness * 0.5f;
    for (float z : layout.roadZ)
        circles.push_back({z, layout.roadY, shape.roadWheelRadius + belt});
    circles.push_back({layout.sprocket.z, layout.sprocket.y, layout.sprocket.radius + belt});
    circles.push_back({layout.idler.z, layout.idler.y, layout.idler.radius + belt});
    return beltAround(circles, 12);
}

// Side profile (z, y) of the upper hull above the armor mount, sloped glacis at the front.
std::vector<vector2df> armorProfile(const TankShape& shape, float shrink)
{
    // half uses 0.46 of the length, so the upper hull is slightly shorter than the tracks.
    float half = shape.length * 0.46f, h = shape.armorHeight;
    std::vector<vector2df> profile = {{-half, 0.12f},   {-half, h - 0.15f}, {-half + 0.25f, h},
                                      {half - 1.5f, h}, {half, 0.3f},       {half - 0.1f, 0.12f}};
    // Shrinking scales the points toward the profile's mid-height at z = 0. The collision hull
    // uses 0.97 to stay just inside the visible armour.
    vector2df centre(0, (0.12f + h) * 0.5f);
    for (vector2df& p : profile)
        p = centre + (p - centre) * shrink;
    return profile;
}

// z of the glacis at height y (the sloped front plate of armorProfile).
float glacisZ(const TankShape& shape, float y)
{
    float half = shape.length * 0.46f;
    // Solves the glacis edge of armorProfile, which runs from (half, 0.3) up to (half - 1.5,
    // armorHeight). With the default shape, half = 2.76 and y = 0.5 give 2.76 - 0.2 / 0.45 * 1.5 ≈
    // 2.09. This only matches the unshrunk profile.
    return half - (y - 0.3f) / (shape.armorHeight - 0.3f) * 1.5f;
}

// Called by the visible, collision and destroyed armour builders, so all three models carry
// identical joint positions.
void addArmorJoints(B3DWriter& model, const TankShape& shape)
{
    // The light x and y match the headlight housings in armorDetails, and z is 0.12 ahead of the
    // glacis. Change both places together.
    float lightX = shape.width * 0.5f - 0.45f, lightY = 0.5f;
    float lightZ = glacisZ(shape, lightY) + 0.12f;
    model.root.add("turret_mount", 0, shape.armorHeight, -0.4f);
    model.root.add("left_light", -lightX, lightY, lightZ);
    model.root.add("right_light", lightX, lightY, lightZ);
}

void armorDetails(MeshKit& kit, const TankShape& shape)
{
    // Uses the same 0.46 length factor as armorProfile, so the rear and front details touch the
    // hull plates.
    float halfW = shape.width * 0.5f, h = shape.armorHeight, halfA = shape.length * 0.46f;
    for (float side : {-1.0f, 1.0f})
    {
        // Headlight housings on the glacis, pointing forward.
        float lz = glacisZ(shape, 0.5f);
        // A short cylinder from just behind the glacis to 0.12 in front of it, at the same point
        // as the left_light and right_light joints.
        kit.cylinder(Vec3(side * (halfW - 0.45f), 0.5f, lz - 0.05f), Vec3(side * (halfW - 0.45f), 0.5f, lz + 0.12f),
                     0.1f, 0.1f, 12);
        // Stowage boxes on the fenders.
        for (float z : {-1.3f, -0.3f})
            kit.bevelBox(Vec3(side * (halfW - 0.08f) - 0.25f, h, z),
                         Vec3(side * (halfW - 0.08f) + 0.25f, h + 0.3f, z + 0.8f), 0.04f);
        // Exhaust pipes out of the rear plate.
        kit.cylinder(Vec3(side * 0.8f, h - 0.3f, -halfA + 0.05f), Vec3(side * 0.8f, h - 0.3f, -halfA - 0.18f), 0.09f,
                     0.1f, 12);
        // Tow hooks, front and back.
        kit.box(Vec3(side * 0.9f - 0.08f, 0.15f, halfA - 0.15f), Vec3(side * 0.9f + 0.08f, 0.3f, halfA + 0.1f));
        // The rear hooks sit slightly higher than the front ones and stick out behind the rear
        // plate.
        kit.box(Vec3(side * 0.9f - 0.08f, 0.2f, -halfA - 0.12f), Vec3(side * 0.9f + 0.08f, 0.35f, -halfA + 0.05f));
    }
    // Engine deck grille.
    for (int i = 0; i < 6; ++i)
    {
        // Six slats, 0.1 deep at a 0.2 pitch, covering z from halfA - ... 0.45 to 1.55 in front of
        // the rear plate.
        float z = -halfA + 0.45f + i * 0.2f;
        kit.box(Vec3(-0.9f, h, z), Vec3(0.9f, h + 0.045f, z + 0.1f));
    }
    // Driver's hatch and a crowbar and shovel on the deck.
    kit.cylinder(Vec3(-0.55f, h, halfA - 1.95f), Vec3(-0.55f, h + 0.06f, halfA - 1.95f), 0.3f, 0.28f, 16);
    // Two thin boxes lying on the deck, for the crowbar and the shovel.
    kit.box(Vec3(0.3f, h, -0.2f), Vec3(0.36f, h + 0.04f, 1.2f));
    kit.box(Vec3(0.5f, h, 0.0f), Vec3(0.62f, h + 0.03f, 1.0f));
}

} // namespace

// Set 0, and any set other than 1 or 2, keeps the TankShape defaults. Set 1 widens and lengthens
// the tank and adds a seventh road wheel.
TankShape tankShape(int set)
{
    TankShape shape;
    shape.set = set;
    if (set == 1)
    {
        shape.width = 3.4f;
        shape.length = 6.6f;
        shape.roadWheels = 7;
        shape.trackWidth = 0.65f;
        shape.roadWheelRadius = 0.38f;
        shape.armorHeight = 0.8f;
        shape.turretWidth = 2.4f;
        shape.turretLength = 2.9f;
        shape.turretHeight = 0.85f;
        shape.barrelLength = 4.0f;
        shape.barrelRadius = 0.12f;
    }
    else if (set == 2)
    {
        // Lighter platform: shorter suspension (rest 0.55, wheel radius 0.4).
        shape.length = 6.2f;
        // Gives 0.15 with the default groundY, against the default 0.5 used by the other sets.
        shape.wheelJointY = shape.groundY + 0.55f + 0.4f;
        shape.trackWidth = 0.55f;
        shape.roadWheelRadius = 0.33f;
        shape.armorHeight = 0.7f;
        shape.turretWidth = 2.1f;
        shape.turretLength = 2.5f;
        shape.turretHeight = 0.75f;
        shape.turretSides = 12;
        shape.barrelLength = 3.2f;
        shape.barrelRadius = 0.1f;
    }
    return shape;
}

void buildPlatform(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    // Brushes are numbered in the order they are added. Adding tracks first makes them material 0
    // and wheels material 1.
    int tracks = model.addBrush("tracks", model.addTexture("tracks.png"));
    int wheels = model.addBrush("wheels", model.addTexture("wheels.png"));
    WheelLayout layout = wheelLayout(shape);
    // Default shape: 3.2 * 0.5 - 0.6 * 0.5 = 1.3 from the centreline to the middle of each track.
    float xc = shape.trackCentreX();

    kit.useBrush(tracks); // material 0: its texture scrolls along v
    std::vector<vector2df> path = trackPath(layout, shape);
    for (float side : {-1.0f, 1.0f})
        kit.trackBelt(side * xc, shape.trackWidth, kTrackThickness, path, 0.8f);

    kit.useBrush(wheels); // material 1: wheels and lower hull
    kit.setUvScale(1.5f);
    // The wheels are narrower than the belt, so they sit inside the track width.
    float wheelWidth = shape.trackWidth * 0.7f;
    for (float side : {-1.0f, 1.0f})
    {
        for (float z : layout.roadZ)
            kit.wheel(Vec3(side * xc, layout.roadY, z), shape.roadWheelRadius, wheelWidth, 10);
        kit.wheel(Vec3(side * xc, layout.sprocket.y, layout.sprocket.z), layout.sprocket.radius, wheelWidth, 10);
        kit.wheel(Vec3(side * xc, layout.idler.y, layout.idler.z), layout.idler.radius, wheelWidth, 10);
    }
    // inner stops the lower hull 0.02 short of each track's inner face. The default is 1.3 - 0.3 -
    // 0.02 = 0.98.
    float inner = xc - shape.trackWidth * 0.5f - 0.02f, half = shape.length * 0.5f, g = shape.groundY;
    kit.extrudeX({{-half + 0.3f, g + 0.4f},
                  {half - 0.9f, g + 0.4f},
                  {half - 0.15f, g + 0.75f},
                  {half - 0.15f, shape.armorMountY + 0.12f},
                  {-half + 0.2f, shape.armorMountY + 0.12f},
                  {-half + 0.2f, g + 0.6f}},
                 -inner, inner);

    model.root.add("armor_mount", 0, shape.armorMountY, 0);
    // The anchors sit at the front end of the tracks, at wheel-joint height.
    model.root.add("L_Anchor", -1.0f, shape.wheelJointY, half);
    model.root.add("R_Anchor", 1.0f, shape.wheelJointY, half);
    // Wheel joints use wheelJointY rather than roadY, so the suspension hangs from them. Names are
    // 1-based from front to back, in roadZ order.
    for (int i = 0; i < shape.roadWheels; ++i)
        model.root.add("L_Wheel" + std::to_string(i + 1), -xc, shape.wheelJointY, layout.roadZ[i]);
    for (int i = 0; i < shape.roadWheels; ++i)
        model.root.add("R_Wheel" + std::to_string(i + 1), xc, shape.wheelJointY, layout.roadZ[i]);
}

void buildPlatformCollision(B3DWriter& model, const TankShape& shape)
{
    // Above the wheel contact height, a little inside the tracks and lower hull.
    MeshKit kit(model);
    // The brush index is discarded. useBrush(0) then relies on this being the model's first brush.
    model.addBrush("collision", -1);
    kit.useBrush(0);
    // The hull spans 97% of the tank's width and length. Its bottom starts 0.35 above the ground,
    // clear of the wheel contact height.
    float halfW = shape.width * 0.485f, half = shape.length * 0.485f, g = shape.groundY + 0.35f;
    float top = shape.armorMountY + 0.1f;
    kit.extrudeX({{-half + 0.3f, g}, {half - 0.4f, g}, {half, g + 0.4f}, {half, top}, {-half, top}, {-half, g + 0.3f}},
                 -halfW, halfW);
}

void buildArmor(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("camouflage", model.addTexture("camouflage_0.png")));
    kit.setUvScale(2.5f);
    float halfW = shape.width * 0.5f;
    // The main hull stops 0.05 short of each side, leaving room for the skirts at ±halfW.
    kit.extrudeX(armorProfile(shape, 1.0f), -halfW + 0.05f, halfW - 0.05f);
    // Side skirts over the upper run of the tracks.
    float half = shape.length * 0.5f;
    // Each skirt is 0.06 thick, centred on the tank's outer width, and spans from 0.7 behind the
    // front to 0.8 before the rear.
    for (float side : {-1.0f, 1.0f})
        kit.bevelBox(Vec3(side * halfW - 0.03f, -0.45f, -half + 0.7f), Vec3(side * halfW + 0.03f, 0.14f, half - 0.8f),
                     0.02f);
    armorDetails(kit, shape);
    addArmorJoints(model, shape);
}

void buildArmorCollision(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    // Here the brush index is passed straight through, unlike the platform collision.
    kit.useBrush(model.addBrush("collision", -1));
    float halfW = shape.width * 0.485f;
    kit.extrudeX(armorProfile(shape, 0.97f), -halfW, halfW);
    addArmorJoints(model, shape);
}

void buildArmorDestroyed(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("burnt", model.addTexture("destroyed.png")));
    kit.setUvScale(2.0f);
    // half * 0.92 below equals the length * 0.46 used in armorDetails, so the hatch and exhausts
    // keep their intact positions.
    float halfW = shape.width * 0.5f, h = shape.armorHeight, half = shape.length * 0.5f;
    kit.extrudeX(armorProfile(shape, 1.0f), -halfW + 0.05f, halfW - 0.05f);
    // One skirt left, bent out a little; the other was blown away.
    kit.setPlacement(Vec3(halfW, 0, 0), Vec3(0, 0, -12));
    // The remaining skirt is built around the placement origin at x = halfW and is 0.8 shorter at
    // the front than the intact one.
    kit.bevelBox(Vec3(-0.03f, -0.45f, -half + 0.7f), Vec3(0.03f, 0.14f, half - 1.6f), 0.02f);
    kit.resetPlacement();
    // Hatch blown open and tilted.
    kit.setPlacement(Vec3(-0.55f, h + 0.25f, half * 0.92f - 1.95f), Vec3(70, 0, 0));
    kit.cylinder(Vec3(0, 0, 0), Vec3(0, 0.06f, 0), 0.3f, 0.28f, 10);
    kit.resetPlacement();
    for (float side : {-1.0f, 1.0f})
        kit.cylinder(Vec3(side * 0.8f, h - 0.3f, -half * 0.92f + 0.05f),
                     Vec3(side * 0.8f, h - 0.3f, -half * 0.92f - 0.18f), 0.09f, 0.1f, 8);
    // A loose box on the deck replaces the crowbar and shovel.
    kit.box(Vec3(0.3f, h, -1.2f), Vec3(0.9f, h + 0.2f, -0.5f));
    addArmorJoints(model, shape);
}

} // namespace mediagen
