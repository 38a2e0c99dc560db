// MultilayerSolver: the whole layer stack at once by the multilayer boundary-integral method.
//
// Per polarisation the field u (E_z for TE, H_z for TM) solves Δu + k_m²u = 0 in every medium
// m, with u continuous across each border and ∂_n u⁺ = ∂_n u⁻ / ρ (ρ_TE = μ_{m+1}/μ_m,
// ρ_TM = ε_{m+1}/ε_m, n the unit normal pointing up, + the side above); the scattered field in
// medium 0 and the field in the bottom medium radiate away from the stack (outgoing or
// decaying Rayleigh orders). A perfectly conducting bottom border has u = 0 (TE) or ∂_n u = 0
// (TM) instead of a medium below.
//
// The solve goes from the bottom up. After the step of medium m, the state matrix M (2n × n,
// n the points of the border above medium m) spans the fields admissible in medium m and
// everything below it, as seen from inside medium m on that border: each column is one field,
// rows 0 … n − 1 its negated normal derivative −∂_n u, rows n … 2n − 1 its value u. A
// transfer matrix P (n_B × n) carries the same columns to the value of the field on the
// bottom border, and the result matrix K (n_B × n_B) turns that value into its normal
// derivative there. At the top the incident wave fixes the column coefficients Y; then
// M·Y − [−∂_n u_inc; u_inc] is the scattered field on border 0, P·Y and K·P·Y the transmitted
// field on the bottom border.
//
// Operators are those of the selected medium's quasi-periodic Green function G,
// (Δ + k²)G = δ; the grating's accessors return them times the parameter step h of the border
// of the second point, and h·J(i) = ds is the arc-length weight of point i.
#pragma once

#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"
#include "solver/cmpl_matrix.h"

#include <atomic>
#include <cstdint>
#include <memory>

class Grating;
class GResults;

class MultilayerSolver : public lvx6s_Object {
public:
    MultilayerSolver();
    ~MultilayerSolver();
    MultilayerSolver(const MultilayerSolver&) = delete;
    MultilayerSolver& operator=(const MultilayerSolver&) = delete;

    // Binds the grating (waves prepared) and the results (bound, orders and polarisations set)
    // and allocates every matrix at the largest border size.
    void Setup(Grating* g, GResults* r);
    // Runs bottom, layers, top, fields and results. Returns the conditioning figure (the
    // largest growth figure of all eliminations, ≥ 1), or 0 when a system was singular or the
    // solve was stopped before its first step was done.
    double Solve();

    // ---- hooks, in slot order ----
    // A non-zero return ends the solve (except after event 6). The base hands the event's
    // text to the text hooks and returns the abort flag.
    virtual uint8_t OnProgress(int event, int a, int b);
    // Once per finished row or column of an operator.
    virtual void OnStep();
    // The next stage has n steps.
    virtual void OnStageSteps(int n);
    virtual void CreateResultMatrix();
    virtual void CopyResultMatrix(CmplMatrix* m);
    virtual CmplMatrix* GetResultMatrix();
    virtual void FreeResultMatrix();
    virtual void WriteText(const char* text, int number, const char* tail);
    virtual void WriteTextLine(const char* text, int a, int b);

    // The byte that stops the solve at the next progress event (the stop request of the
    // computation writes 1 into it through this address, from another thread).
    std::atomic<uint8_t>* AbortFlagAddress() { return &abortFlag; }

    // ---- the steps (see the source for the equations) ----
    void Allocate();
    void CreateExcitationViews(bool tm);
    double SolveBottom();
    double SolveLayer();
    bool BuildLowerGreens();
    bool BuildUpwardGreens();
    double SolveDownwardGreen();
    void Transfer();
    double SolveTopResolvent();
    double SolveTop();
    void ComputeFields();
    void StoreResults();
    void ReleaseLayerMatrices();
    void ReleaseMatrices();

    // Set by the solver for a singular system, and by a stop request from another thread; read
    // anew at every progress event.
    std::atomic<uint8_t> abortFlag{0};
    Grating* grating = nullptr;
    int32_t borderCount = 0;
    GResults* results = nullptr;
    Cmpl ratio{1.0, 0.0};
    uint8_t teOn = 0;
    uint8_t tmOn = 0;
    std::unique_ptr<CmplMatrix> stateTE, stateTM;
    std::unique_ptr<CmplMatrix> work;
    std::unique_ptr<CmplMatrix> layerTE;
    std::unique_ptr<CmplMatrix> poolTE;
    std::unique_ptr<CmplMatrix> layerTM;
    std::unique_ptr<CmplMatrix> poolTM;
    std::unique_ptr<CmplMatrix> transferTE, transferTM;
    std::unique_ptr<CmplMatrix> result;
    // Names of the storage above in the current step (T: lower-border operator applied to the
    // state, U: the state's field on the upper border, R: the new coefficients).
    CmplMatrix* aliasT[2] = {nullptr, nullptr};
    CmplMatrix* aliasU[2] = {nullptr, nullptr};
    CmplMatrix* aliasR[2] = {nullptr, nullptr};
    // Excitation views per polarisation (0 TE, 1 TM): E, Y, F, F_u, F_dn, E_u, E_dn.
    struct SExcitation {
        std::unique_ptr<CmplMatrix> E, Y, F, Fu, Fdn, Eu, Edn;
    };
    SExcitation excitation[2];
    uint8_t incidenceDirection = 0;

private:
    bool On(int p) const { return p == 0 ? teOn != 0 : tmOn != 0; }
    CmplMatrix* State(int p) { return p == 0 ? stateTE.get() : stateTM.get(); }
    CmplMatrix* Layer(int p) { return p == 0 ? layerTE.get() : layerTM.get(); }
    CmplMatrix* Pool(int p) { return p == 0 ? poolTE.get() : poolTM.get(); }
    CmplMatrix* TransferOf(int p) { return p == 0 ? transferTE.get() : transferTM.get(); }
    Cmpl MediumRatio(int p) const;
    bool HasTransfer() const;
};
