// The one source of a precompiled-header host target (cmake/LvxLibrary.cmake): the targets of
// a family reuse the header its host precompiles, so it is built once per family.
