// The solve of one plane wave of one section: its stages by the method the input names, and
// the angles of its incidence.
#pragma once

class CSectParams;
class CSolveRun;

// Solves one plane wave of one section.
void SolvePlaneWave(CSectParams& item, CSolveRun& solver, int sectionM, int sectionS);

// The angle of the vector (x, y) from the x axis, in (−π, π]; ±π/2 on the y axis (π/2 at
// the origin).
double VectorAngle(double x, double y);
// Brings an angle within one turn of (−π, π] into it.
void WrapAngle(double& a);
