/*
 * Maps a sight number to references to that sight's four members; a number other than 1 to 3
 * yields the fourth sight.
 */
#include "weapons/RigSights.h"

RigSights::Scope RigSights::scope(int n) {
    switch (n) {
        case 1:
            return {scope1, scope1Texture, scope1TextureSize, scope1AimFOV};
        case 2:
            return {scope2, scope2Texture, scope2TextureSize, scope2AimFOV};
        case 3:
            return {scope3, scope3Texture, scope3TextureSize, scope3AimFOV};
        default:
            return {scope4, scope4Texture, scope4TextureSize, scope4AimFOV};
    }
}
