// The coded values of the enumerated parameters of the input and output blocks.
//
// The numbers are what the blocks store, what the files and the task records carry and what
// other programs read: each keeps its value. The parameter each set belongs to is named in
// double quotes, as its descriptor names it.
#pragma once

#include <cstdint>

// "incidence wave front shape".
enum WaveFrontShapeCode : int32_t {
    WAVE_FRONT_PLANE = 0,
    WAVE_FRONT_CYLINDRICAL = 1,
    WAVE_FRONT_SPHERICAL = 2,
    WAVE_FRONT_GAUSSIAN = 3, // the only front with an angular divergence
};

// "type of incedent beam shape".
enum BeamShapeCode : int32_t {
    BEAM_RECTANGULAR = 0,
    BEAM_ELLIPTICAL = 1,
};

// "type of polarization" of the input, and the polarization type of the output block, which
// is coded the same.
enum OutPolarizationType : int32_t {
    OUT_POLARIZATION_TE = 0,
    OUT_POLARIZATION_TM = 1,
    OUT_POLARIZATION_NON_POLARIZED = 2,
    OUT_POLARIZATION_GENERAL = 3, // with a polarization angle and a phase difference
};

// "type of grating shape" (of the grating surface; a border's groove has its own type,
// BorderProfileType).
enum GratingShapeCode : int32_t {
    GRATING_PLANE = 0,
    GRATING_CONCAVE = 1,
};

// "concave".
enum ConcaveShapeCode : int32_t {
    CONCAVE_CYLINDRICAL = 0,
    CONCAVE_SPHERICAL = 1,
    CONCAVE_ASPHERICAL = 2, // the only concave shape with its own sagittal radius
};

// "type of optical mounting".
enum MountingTypeCode : int32_t {
    MOUNTING_GENERAL = 0, // the polar angle is given
    MOUNTING_CONSTANT_DEVIATION = 1,
    MOUNTING_BRAGG = 2,
    MOUNTING_ECHELLE = 3,
    MOUNTING_BLAZED = 4,
    MOUNTING_FIX_FOCUS = 5,
};

// "type of diffraction".
enum DiffractionTypeCode : int32_t {
    DIFFRACTION_CLASSICAL = 0, // in-plane
    DIFFRACTION_CONICAL = 1,   // off-plane
};

// "calculation mode": the solver type.
enum CalculationModeCode : int32_t {
    CALCULATION_SEPARATING = 0,
    CALCULATION_PENETRATING = 1,
};

// "normal calculation mode" (separating solver) and "resonance calculation mode"
// (penetrating solver): the conductivity of the lowest border. Over a perfect conductor the
// substrate is no medium of the grating.
enum ConductivityCode : int32_t {
    CONDUCTIVITY_PERFECT = 0,
    CONDUCTIVITY_FINITE = 1,
};

// "type of integration step".
enum IntegrationStepCode : int32_t {
    INTEGRATION_EQUAL_X = 0,
    INTEGRATION_EQUAL_S = 1,
};

// "type of algorithm": the linear solver.
enum AlgorithmTypeCode : int32_t {
    ALGORITHM_GAUSS = 0,
    ALGORITHM_FOM = 1,
};

// "Accelerating ?onvergence", "enable cache" and "parallel processing": 0 turns the feature
// on.
enum SwitchCode : int32_t {
    SWITCH_ON = 0,
    SWITCH_OFF = 1,
};

// "period frequency choice": the quantity "period A" and "period B" vary across the sections.
enum PeriodFrequencyChoiceCode : int32_t {
    VARY_FREQUENCY = 0,
    VARY_PERIOD = 1,
};

// Values of the order flags of the output block.
enum ReflectedOrderFlag : int32_t {
    ORDER_FLAG_RAYLEIGH = 0,       // "This order is rayleigh"
    ORDER_FLAG_PROPAGATING = 1,    // an ordinary propagating order
    ORDER_FLAG_NOT_IN_CENTRAL = 2, // does not exist for the central section and plane wave
    ORDER_FLAG_OMITTED = 3,        // left out of the reports
};
