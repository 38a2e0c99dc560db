#pragma once

// Common root of the grating kernel's classes. It carries no data and no virtual table, so a
// class deriving from it (the complex value `Cmpl` above all) keeps exactly its own layout:
// an array of `Cmpl` stays a run of (re, im) double pairs.
class lvx6s_Object {
public:
    lvx6s_Object() = default;
};
