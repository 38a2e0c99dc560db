// CLayerParams: one medium of the grating stack, and the border above it.
//
// A layer holds its optical constants (a custom refractive index or permittivity, or a
// refractive-index library file), its permeability, its thickness and the horizontal offset
// of its border's profile, and names its border by a slot of the input block's border pool.
// The layer holds one reference to that border. Layers are numbered from 0 at the top: layer
// 0, the medium of incidence, has no border; the border held by layer k ≥ 1 lies above it.
//
// Stream form: the 13 values in table order, 84 + n bytes for a file name of n characters
// (the name at offset 60, the values after it at 64 + n …). The border slot is not part of
// it: the layer list stores it in front of each layer.
//
// Layers are not copied: the list owns them, and the input block is copied through its byte
// form.
#pragma once

#include "model/param_accessor.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

class CBorderPool;
class CBorderParams;

class CLayerParams : public CParamsBlock {
public:
    enum Entry : int {
        kShift = 0,             // "shift": thickness, down to the next layer's border
        kRefractiveIndexIm,     // "imaginary part of refractive index"
        kRefractiveIndexRe,     // "real part of refractive index"
        kPermittivityIm,        // "imaginary part of electric permittivity"
        kPermittivityRe,        // "real part of electric permittivity"
        kUseCustomPermittivity, // "use custom electric permittivity"
        kPermeabilityIm,        // "imaginary part of magnetic permeability"
        kPermeabilityRe,        // "real part of magnetic permeability"
        kFileName,              // "file name": refractive-index library file
        kUseCustomRI,           // "use custom RI"
        kInterpolationType,     // "type of inter/extrapolation"
        kProfileOffset,         // "profile horizontal offset"
        kOpticalConstantSign,   // "optical constant sign"
        kEntryCount
    };

    // The stream form of a layer without file name.
    static constexpr int kMinStreamBytes = 84;

    CLayerParams();
    CLayerParams(const CLayerParams&) = delete;
    CLayerParams& operator=(const CLayerParams&) = delete;
    // Releases nothing (the border reference stays with the pool until Release or Clear);
    // the parameters free their own storage.
    ~CLayerParams() override = default;

    static const SParamDesc* GetTable();

    // Drops the reference to the border (nothing for a negative slot; the layer then names
    // no border), then releases the parameters.
    void Release() override;

    void SetBorderPool(CBorderPool* pool) { m_pool = pool; }
    CBorderPool* GetBorderPool() const { return m_pool; }
    // Makes the layer hold the border of `slot`: a reference to it is taken first
    // (CLvxException 6 for a slot not in use, the layer keeping its border), then the old one
    // is dropped. Nothing when the layer already holds that slot. A negative slot leaves the
    // layer without border. CLvxException 6 without a pool.
    void SetBorder(int slot);
    // Drops the reference to the current border, then creates a new border in the pool and
    // holds it; returns its slot. If the creation fails the layer is left without border.
    int NewBorder();
    int GetBorderIndex() const { return m_borderIndex; }
    // The border of the layer: CLvxException 3 without border, 6 for a slot not in use or
    // without pool.
    CBorderParams* GetBorder() const;
    // Stores a slot read back from a stream; the reference came with the pool's own part.
    void AssignBorderIndex(int slot) { m_borderIndex = slot; }

    LVX_PARAM_ACCESSOR(CRealParam, Shift, m_shift)
    LVX_PARAM_ACCESSOR(CRealParam, RefractiveIndexIm, m_refractiveIndexIm)
    LVX_PARAM_ACCESSOR(CRealParam, RefractiveIndexRe, m_refractiveIndexRe)
    LVX_PARAM_ACCESSOR(CRealParam, PermittivityIm, m_permittivityIm)
    LVX_PARAM_ACCESSOR(CRealParam, PermittivityRe, m_permittivityRe)
    LVX_PARAM_ACCESSOR(CEnumParam, UseCustomPermittivity, m_useCustomPermittivity)
    LVX_PARAM_ACCESSOR(CRealParam, PermeabilityIm, m_permeabilityIm)
    LVX_PARAM_ACCESSOR(CRealParam, PermeabilityRe, m_permeabilityRe)
    LVX_PARAM_ACCESSOR(CStrParam, FileName, m_fileName)
    LVX_PARAM_ACCESSOR(CEnumParam, UseCustomRI, m_useCustomRI)
    LVX_PARAM_ACCESSOR(CEnumParam, InterpolationType, m_interpolationType)
    LVX_PARAM_ACCESSOR(CRealParam, ProfileOffset, m_profileOffset)
    LVX_PARAM_ACCESSOR(CEnumParam, OpticalConstantSign, m_opticalConstantSign)

private:
    CRealParam m_shift;
    CRealParam m_refractiveIndexIm;
    CRealParam m_refractiveIndexRe;
    CRealParam m_permittivityIm;
    CRealParam m_permittivityRe;
    CEnumParam m_useCustomPermittivity;
    CRealParam m_permeabilityIm;
    CRealParam m_permeabilityRe;
    CStrParam m_fileName;
    CEnumParam m_useCustomRI;
    CEnumParam m_interpolationType;
    CRealParam m_profileOffset;
    CEnumParam m_opticalConstantSign;

    int m_borderIndex = -1;
    CBorderPool* m_pool = nullptr;
};

// The interpolation kind handed to the refractive-index reader for a layer's
// "type of inter/extrapolation": 0 constant and 1 linear stay, anything else is 2, spline.
int RIInterpolationKind(int type);
