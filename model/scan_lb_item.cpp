#include "model/scan_lb_item.h"

#include "model/scan_lb.h"
#include "model/scan_params.h"

int ScanLB_AddItemWithNumber(CScanParams* plan, int kind, int scanning, int number) {
    if (plan == nullptr)
        return 0;
    if (kind < 0 || kind >= kScanLBKinds)
        return ScanLB_AddItem(plan, kind, scanning, number); // the kind's error
    if (number < 1) {
        plan->errorCode = SCAN_ERR_VALUE;
        return 0;
    }
    const bool wasEmpty = plan->lbItems[kind].empty();
    const int got = ScanLB_AddItem(plan, kind, scanning, number);
    if (got == 0 || !wasEmpty || got == number)
        return got;
    // The first item of the kind: give it the number asked for.
    ScanLBItem& item = *plan->lbItems[kind].back();
    item.number = number;
    item.intervalStart = number;
    item.intervalEnd = number;
    return number;
}
