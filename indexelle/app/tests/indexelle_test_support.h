// Test support of Indexelle's window tests: a private home (settings, data) per test, library
// files written into it, the application started and closed in the test process as the
// program does it, commands sent as the menus and the toolbars send them, and every message
// box and help topic recorded.
#pragma once

#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/tests/editor_test_home.h"
#include "editors/common/ui/tests/running_editor.h"
#include "indexelle/app/child_frame.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/table_dialog.h"

#include <gtest/gtest.h>

#include <wx/docview.h>

#include <memory>
#include <string>
#include <vector>

namespace lvxtest {

// The folders of one test: settings and data of its own, and the library files it writes.
using IndexelleHome = CEditorTestHome;

// Indexelle started in the test process (CRunningEditor).
class CRunningIndexelle : public CRunningEditor<CIndexelleApp> {
public:
    explicit CRunningIndexelle(std::vector<std::string> args = {})
        : CRunningEditor("indexelle", IndexelleIds(), std::move(args)) {}

    CIndexelleView* View() const {
        return Active() != nullptr ? Active()->GetTableView() : nullptr;
    }
};

} // namespace lvxtest
