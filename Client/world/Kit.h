#pragma once

#include "world/Explosive.h"

// Extra equipment: the index is the kit type. A cooldown of 0 means always ready; the
// land-mine kit keeps the mine it lays as its template.
class Kit : public TankPart
{
public:
    enum Type : irr::s32
    {
        NONE = 0,
        NIGHT_VISION = 1,
        RADAR_JAMMER = 2,
        LAND_MINES = 3
    };

    // Takes ownership of the template (null for kits that lay nothing).
    Kit(irr::s32 type, irr::s32 cooldownSec, std::unique_ptr<Explosive> explosiveTemplate = nullptr);

    std::unique_ptr<TankPart> clone() const override;

    irr::s32 getType() const { return getIndex(); }
    irr::s32 getCooldown() const { return cooldownSec; }
    irr::u32 getLastUse() const { return lastUseSec; }
    void setLastUse(irr::u32 timeSec) { lastUseSec = timeSec; }
    Explosive* getTemplate() const { return explosiveTemplate.get(); }

    // Seconds of cooldown left at nowSec (the calendar clock when not given); 0 when ready
    // or exactly at the cooldown's last second.
    irr::s32 getCooldownRemaining() const;
    irr::s32 getCooldownRemaining(irr::u32 nowSec) const;
    // False while nowSec <= last use + cooldown (and the cooldown is not 0).
    bool isReady() const;
    bool isReady(irr::u32 nowSec) const;

private:
    irr::s64 cooldownEnd() const { return static_cast<irr::s64>(lastUseSec) + cooldownSec; }

    irr::s32 cooldownSec;
    irr::u32 lastUseSec = 0;
    std::unique_ptr<Explosive> explosiveTemplate;
};
