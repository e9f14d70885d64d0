#pragma once

#include "world/TankPart.h"

// The gun barrel; its node carries the joints "barrel_begin" and "barrel_exit".
class Barrel : public TankPart
{
public:
    Barrel() = default;

    std::unique_ptr<TankPart> clone() const override;
};
