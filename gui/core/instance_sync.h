// What an instance does with a sync packet from another instance (MISYNC_MESSAGE, handed on by
// the main frame's reply queue): a result added to the shared results folder appears in the
// Results tab; graphs, order report settings or tables that another instance saved for the
// result shown here are offered for reloading, or else this instance's copies are detached so
// that its next save writes them again instead of overwriting the other instance's.
#pragma once

#include "gui/core/results_tab.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CLvxTaskParams;

// The receiver of a sync packet, over the document's results store (its current result is the
// one whose side files matter). Questions go through the program's message reporter; a No
// detaches this instance's graphs or tables from their files (DetachGraphsFromFile,
// DetachTablesFromFile) or marks its order settings modified, so that its next save adds them
// instead of replacing what the other instance saved. reloadRightPane makes the right-pane
// view reload its controls from the data. Packets that are not well formed are dropped.
// Returns 0, the answer to the sending instance.
int OnInstanceSync(const uint8_t* bytes, size_t size, CLvxTaskParams& store, IResultsTab& tab,
                   const std::function<void()>& reloadRightPane);
