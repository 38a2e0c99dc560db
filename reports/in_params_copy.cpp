#include "reports/in_params_copy.h"

#include "common/storage.h"
#include "model/in_params.h"
#include "model/unit_copy.h"

std::unique_ptr<CInParams> CopyInParams(const CInParams& in) {
    CStorage stream(8192);
    // Writing brings the array lengths of the block in line with their counts first, which
    // changes neither its values nor its byte form: writing a const input is safe.
    const_cast<CInParams&>(in).Write(&stream);
    auto copy = std::make_unique<CInParams>();
    copy->Init();
    stream.Rewind();
    copy->Read(&stream);

    CopyInputUnits(*copy, in);
    return copy;
}
