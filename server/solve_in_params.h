// CSolveInParams: the input parameters of one task in the Solver.
//
// The client's input stream may end with an extension block after the layers (the interactive
// client keeps its editor state there). The Solver does not look into it: it keeps the bytes
// and writes them back unchanged when it returns the inputs with the results.
//
// Extension form, after the layer part of the input stream:
//   int32 length n (0: no block), then n bytes when n is not 0
// A stream that ends before the length (a console client sends none) reads as no block.
#pragma once

#include "model/in_params.h"

#include <cstdint>
#include <vector>

class CSolveInParams : public CInParams {
public:
    CSolveInParams() = default;
    ~CSolveInParams() override = default;

    // The length (0 when there is no block), then the bytes.
    void WriteExtra(CStorage* stream) override;
    // Drops the old block, then reads the length (a stream that ends here leaves no block)
    // and that many bytes. CLvxException 1 (no block kept) for a negative length or one
    // beyond the bytes present.
    void ReadExtra(CStorage* stream) override;

    const std::vector<uint8_t>& GetExtra() const { return m_extra; }
    void SetExtra(std::vector<uint8_t> extra) { m_extra = std::move(extra); }

private:
    std::vector<uint8_t> m_extra;
};
