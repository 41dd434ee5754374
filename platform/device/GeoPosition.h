/*
 * A plain value for one position reading, zero in each field by default.
 */
#pragma once

namespace rt {

struct GeoPosition {
    double latitude { 0 };
    double longitude { 0 };
    double horizontalAccuracy { 0 };
    double timestampMs { 0 };
};

}
