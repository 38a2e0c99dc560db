// FillDiffractionPicture: the diffraction of one computed configuration of the loaded result,
// as the orders view shows it in its picture (IDiffractionScene).
//
// The picture gets the incident ray, a ray for every shown reflected and transmitted order
// with its polarisation figure scaled by the order's efficiency relative to the largest of its
// side (the ray's length does not follow the efficiency), the selected item highlighted, the
// four angles of the selected item (polar angle, azimuth, polarization angle, phase
// difference) and five rows of label and value about it.
//
// With a step (the computed scanning step the user picked) the incidence is the step's own and
// the orders are the step's; without one no order is drawn, and the incident ray follows the
// optical mounting of the result's input: the polar angle (general and fix focus), the
// incidence that solves the constant-deviation or the Bragg condition, the echelle's Littrow
// angle, or normal incidence for the blazed mounting. Angles handed to the picture are in
// degrees; the step stores its angles in radians and the negated azimuth of the input.
//
// The ranges of the result's order selection are set from the step (empty lines without one),
// and a selection of an order on an empty line moves to the incident radiation.
//
//   FillDiffractionPicture(store, picture, step);   // the orders view, on every change
#pragma once

class CLvxTaskParams;
class CStepOutParams;
class IDiffractionScene;

// Nothing when the store knows no result at all (its names list is empty). Otherwise the
// picture is rebuilt from the store's loaded result and `step` (null: none); the step's output
// block and transmitted-order block may each be absent. Reading a step whose blocks do not
// match the input's polarization throws the parameter model's CLvxException.
void FillDiffractionPicture(CLvxTaskParams& store, IDiffractionScene& picture,
                            CStepOutParams* step);
