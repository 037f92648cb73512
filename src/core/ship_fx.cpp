/*
 * Provides one default-built ShipFx, created on first use and shared read-only.
 */
#include "core/ship_fx.h"

const ShipFx& ShipFx::plain()
{
    static const ShipFx shares;
    return shares;
}
