// The work item of the two nested grids of one computation: one plane section of the grating
// surface or one plane wave of a section's incident wave front, with its input, its results
// and its border profiles.
#pragma once

#include "common/source_location.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;
class Profile;

// The work item of one section or one plane wave.
class CSectParams {
public:
    CSectParams() = default;
    virtual ~CSectParams();
    CSectParams(const CSectParams&) = delete;
    CSectParams& operator=(const CSectParams&) = delete;

    CInParams* input = nullptr;         // not owned
    std::unique_ptr<COutParams> result; // initialised while in use
    std::unique_ptr<COutParamsForTransmittedOrders> transmitted;
    std::unique_ptr<CNearFieldParams> nearField;
    // The border profiles of the item: owned ones, or borrowed from the section item.
    std::vector<std::unique_ptr<Profile>> ownProfiles;
    std::vector<Profile*> profiles;
    std::vector<uint8_t> flatStore;
    const bool* flatFlags = nullptr;
    double polarAngle = 0.0;   // radians
    double azimuthAngle = 0.0; // radians
    int orderBound = 0;
    uint8_t ok = 1;
    int resultCode =
        0; // 0 none, 1 CSolvException, 2 CMemException, 3 CLvxException, 4 stop, 5 other
    int detailCode = 0;
    // Where the failure of codes 1 to 3 was raised, handed on with the code it is rethrown with.
    CSourceLocation origin;
};

using SectGrid = std::vector<std::vector<std::unique_ptr<CSectParams>>>;
