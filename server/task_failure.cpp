#include "server/task_failure.h"

#include "common/solv_exception.h"
#include "common/task_records.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "solver/stop_exception.h"

void StoreTaskFailure(CTaskResult& outcome, bool solverCategory) {
    auto fail = [&outcome](int32_t category, int32_t value) {
        outcome.ok = 0;
        outcome.category = category;
        outcome.value = value;
    };
    try {
        throw;
    } catch (const CStopException&) {
        outcome.stopped = 1;
    } catch (const CMemException& e) {
        fail(CATEGORY_MEMORY, e.GetCode());
    } catch (const CLvxException& e) {
        fail(CATEGORY_LVX, e.GetCode());
    } catch (const CCheckException& e) {
        fail(CATEGORY_CHECK, e.GetCode());
    } catch (const CSolvException& e) {
        if (solverCategory)
            fail(CATEGORY_SOLVER, e.GetCode());
        else
            fail(CATEGORY_UNKNOWN, 0);
    } catch (...) {
        fail(CATEGORY_UNKNOWN, 0);
    }
}
