#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace physics
{

// Casts a raycast vehicle's suspension rays. With the filter on, a ray sees only bodies
// whose group is in the ray's mask and whose mask holds the ray's group (Bullet's own
// rule between two bodies); with it off, the ray is Bullet's default one (group 1, full
// mask), as Bullet's own vehicle raycaster casts it. The vehicle's own chassis is never
// hit either way: the rays start inside it. Only bodies with contact response carry a
// wheel.
class WheelRaycaster : public btVehicleRaycaster
{
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis);

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    void setFilterEnabled(bool enabled) { filterEnabled = enabled; }
    bool isFilterEnabled() const { return filterEnabled; }
    void setCollisionFilterGroup(int group) { filterGroup = group; }
    int getCollisionFilterGroup() const { return filterGroup; }
    void setCollisionFilterMask(int mask) { filterMask = mask; }
    int getCollisionFilterMask() const { return filterMask; }

private:
    btDynamicsWorld& world;
    const btCollisionObject& chassis;
    bool filterEnabled = false;
    int filterGroup = 1;
    int filterMask = -1;
};

} // namespace physics
