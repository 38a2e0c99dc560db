#include "server/task_failure.h"

#include "common/failure_origin.h"
#include "common/solv_exception.h"
#include "common/task_records.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "solver/stop_exception.h"

#include <new>
#include <string>

void LogTaskFailure(int32_t category, int32_t value, const CSourceLocation& origin) {
    LogFailureOrigin("Task failed with category " + std::to_string(category) + ", value " +
                         std::to_string(value) + " (" + GetTaskCategoryText(category, value) + ")",
                     origin);
}

void StoreTaskFailure(CTaskResult& outcome, bool solverCategory) {
    auto fail = [&outcome](int32_t category, int32_t value, const CSourceLocation& origin) {
        outcome.ok = 0;
        outcome.category = category;
        outcome.value = value;
        LogTaskFailure(category, value, origin);
    };
    try {
        throw;
    } catch (const CStopException&) {
        outcome.stopped = 1;
    } catch (const CMemException& e) {
        fail(CATEGORY_MEMORY, e.GetCode(), e.GetOrigin());
    } catch (const std::bad_alloc&) {
        // The system refused an allocation (a matrix of the solve, any container): a task too
        // large for this machine is a memory failure, not an unknown one.
        fail(CATEGORY_MEMORY, MEM_OUT_OF_MEMORY, CSourceLocation());
    } catch (const CLvxException& e) {
        fail(CATEGORY_LVX, e.GetCode(), e.GetOrigin());
    } catch (const CCheckException& e) {
        fail(CATEGORY_CHECK, e.GetCode(), e.GetOrigin());
    } catch (const CSolvException& e) {
        if (solverCategory)
            fail(CATEGORY_SOLVER, e.GetCode(), e.GetOrigin());
        else
            fail(CATEGORY_UNKNOWN, 0, e.GetOrigin());
    } catch (...) {
        // Nothing tells where an exception of another type came from.
        fail(CATEGORY_UNKNOWN, 0, CSourceLocation());
    }
}
