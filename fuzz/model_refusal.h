// Whether the parameter model accepted what a reader did: the model refuses damaged bytes with
// its exceptions (CLvxException, CMemException); anything else escaping is a fault to report.
#pragma once

#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"

namespace fuzz {

template <class Work> bool AcceptedByTheModel(Work&& work) {
    try {
        work();
    } catch (const CLvxException&) {
        return false;
    } catch (const CMemException&) {
        return false;
    }
    return true;
}

} // namespace fuzz
