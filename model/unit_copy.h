// The display units of real parameters, carried from one block to another.
//
// A block is copied through its byte form, which holds values only: the unit in which each
// real parameter is shown and typed stays behind. These copy it over after such a copy, table
// entry by table entry, so that the copy shows what its source showed.
#pragma once

class CBorderParams;
class CInParams;
class CParamsBlock;

// The display unit of every real scalar of `from` onto the parameter of the same table entry of
// `to` (entries of another kind are skipped); a wavelength shown as a photon energy gets its
// energy scale from its own value. Nothing when either block is not initialised.
void CopyRealUnits(CParamsBlock& to, const CParamsBlock& from);

// CopyRealUnits of the border, its three own profiles and, for each kind of section profile that
// both borders have made, every section profile of that kind. Reads the source only.
void CopyBorderUnits(CBorderParams& to, const CBorderParams& from);

// The display units of the layer part of an input: each layer that both layer lists hold (by
// index, up to the shorter list) and each border slot in use in both pools.
void CopyLayerUnits(CInParams& to, const CInParams& from);
// The display units of a whole input: the block's own parameters, then CopyLayerUnits.
void CopyInputUnits(CInParams& to, const CInParams& from);
