#pragma once

#include "kernel/profile.h"

#include <vector>

// Setting the vertex list of a polygon (count, abscissas, heights).
class PiecewiseLinear0 {
public:
    virtual ~PiecewiseLinear0() = default;
    virtual void SetVertices(int count, double* x, double* y) = 0;
};

// The vertices of one period in period units, x increasing from 0 towards 1; the last segment
// runs from the last vertex to (1, vertexY[0]), so no vertex is repeated at x = 1. The arrays
// stay the caller's: only Discretize reads them (and may shorten the list in place), so they
// must stay valid until it returns.
class PiecewiseLinear : public PiecewiseLinear0 {
public:
    void Set(int count, double* x, double* y);
    void SetVertices(int count, double* x, double* y) override;

    int vertexCount = -1;
    double* vertexX = nullptr;
    double* vertexY = nullptr;
};

// Polygon profile. With V vertices there are V segments; segment i runs from vertex i to
// vertex i + 1, the last one to (1, vertexY[0]). slope, normalX and normalY hold one value per
// segment; curvature stays empty (zero between the vertices, the turning sits in the corners).
class Profile_pwl : public Profile, public PiecewiseLinear {
public:
    Profile_pwl();

    double NormalX(int i) const override;
    double NormalY(int i) const override;
    double Curvature(int i) const override;
    double Slope(int i) const override;
    bool IsCorner(int i) const override;
    double CornerAngle(int i) const override;
    double Jacobian(int i) const override;
    double InverseJacobian(int i) const override;
    void Discretize() override;

    // Segment holding stored point p; *atVertex tells whether p lies on its first vertex
    // (never when halfStep is set, nor in mode 2).
    int FindSegment(int p, bool* atVertex) const;

    // Corner angle at each vertex in (−π, π]: π on a straight continuation, below π on a
    // crest, negative in a trough.
    std::vector<double> cornerAngle;
    // vertexPoint[k]: first point at or after vertex k; vertexPoint[0] = 0, vertexPoint[V] = N.
    std::vector<int> vertexPoint;
    // Point spacing on the segment divided by step.
    std::vector<double> jacobian;

protected:
    void DropDegenerateSegments();
    void DropFlattestVertex();
    void ComputeSegments(std::vector<double>& lengths, std::vector<double>& arcLengths);
    void FindVertexExtremes();
    void DistributePoints(const std::vector<double>& lengths);
    void PlacePoints(const std::vector<double>& lengths, const std::vector<double>& arcLengths);
    void PlaceEquidistantPoints();

    // Normal component at a point on vertex k: the adjacent segments' normals weighted by
    // their point spacings.
    double VertexNormal(int k, const std::vector<double>& component) const;

    double SegmentEndX(int i) const;
    double SegmentEndY(int i) const;

private:
    // Vertex of a polygon given without vertices: a flat line at height 0.
    double flatX = 0.0, flatY = 0.0;
};
