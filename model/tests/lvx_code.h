// The CLvxException code a call raises, or -1 when it raises none.
#pragma once

#include "model/lvx_exception.h"

template <class F> int LvxCode(F&& f) {
    try {
        f();
    } catch (const CLvxException& e) {
        return e.GetCode();
    }
    return -1;
}
