// The order report settings side file of a task's results (and the order selection record at
// its start, which the project file holds too): any bytes must give a refusal or settings whose
// orders the line operations can use without reaching past their tables; accepted settings
// must store and load again to the same record.
#include "common/archive.h"
#include "gui/input/orders_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Record(const CLvxOrderSelection& selection) {
    CArchive out = CArchive::StoreToMemory();
    selection.Store(out);
    return out.GetStoredBytes();
}

void Exercise(CLvxOrderSelectionLine& line) {
    int order = line.GetCurrentOrder();
    line.FindNextShownOrder(order);
    line.SetCurrentOrder(order);
    line.SetColor(line.GetCurrentOrder(), line.GetColor(line.GetCurrentOrder()));
    line.SetOrderHidden(line.GetCurrentOrder(), 1);
    line.SetRange(line.minOrder, line.maxOrder);
    line.SetCurrentOrder(line.maxOrder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    struct Tables {
        OrderPalette reflected, transmitted;
    };
    // Attaching refills both tables, so one pair serves every input.
    static const auto tables = std::make_unique<Tables>();
    CLvxOrderSelection selection;
    selection.AttachPalettes(&tables->reflected, &tables->transmitted);
    if (!LoadOrdersFileBytes(data, size, selection, tables->reflected, tables->transmitted))
        return 0;
    const std::vector<uint8_t> record = Record(selection);
    CLvxOrderSelection again;
    if (!LoadOrdersFileBytes(record.data(), record.size(), again, tables->reflected,
                             tables->transmitted) ||
        Record(again) != record)
        std::abort(); // accepted settings that do not come back alike
    Exercise(selection.reflected);
    Exercise(selection.transmitted);
    return 0;
}
