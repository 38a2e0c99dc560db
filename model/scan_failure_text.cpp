/*
 * Turns one of the two failure entries of a task result into a line of text. The entry's group
 * first picks the lookup that supplies the kind's name, then the format.
 */
#include "model/scan_failure_text.h"

#include "common/number_text.h"
#include "common/task_records.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"

std::string Scan_GetFailingParameterText(CScanParams* plan, const CTaskResult& result, int index) {
    if (index < 0 || index > 1)
        return std::string();
    // Starts empty because the lookups' return values are ignored and group 4 does no lookup.
    char name[1024] = "";
    const int group = result.group[index];
    const int kind = result.parameter[index];
    switch (group) {
    case SCAN_GROUP_REAL:
        ScanReal_GetKindName(plan, kind, name, sizeof name);
        break;
    case SCAN_GROUP_INT:
        ScanInt_GetKindName(plan, kind, name, sizeof name);
        break;
    case SCAN_GROUP_LB:
        ScanLB_GetKindName(plan, kind, name, sizeof name);
        break;
    case SCAN_GROUP_4:
        break;
    default:
        return std::string();
    }
    // Keeps %s below from reading past the buffer, whatever a lookup wrote.
    name[sizeof name - 1] = '\0';
    if (group == SCAN_GROUP_REAL || group == SCAN_GROUP_INT)
        return FormatC("Parameter: %s, Range: %d, Step: %d", name, result.range[index],
                       result.step[index]);
    // Only groups 3 and 4 get here, as the default case has returned; the numbers are printed as
    // stored.
    return FormatC("Parameter: %s, Item: %d, Range: %d, Step: %d", name, result.item[index],
                   result.range[index], result.step[index]);
}
