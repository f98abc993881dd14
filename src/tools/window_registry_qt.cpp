#include "tools/window_registry.h"

#include "defaults/defaults_window.h"
#include "scripts/scripts_window.h"
#include "tools/data/data_generator/data_generator_window.h"
#include "tools/document/bookmarks/bookmarks_window.h"
#include "tools/document/page_labels/page_labels_window.h"
#include "tools/imposition/single_copy/single_copy_window.h"
#include "tools/pages/add_text/add_text_window.h"
#include "tools/pages/variable_data/variable_data_window.h"
#include "ui/tool_windows.h"

namespace orvane::tools {

void register_windows() {
    // One line per built tool window. A key without a line opens an empty
    // window under the tool's title.
    ui::register_tool_window("add_text", ui::make_add_text_window);
    ui::register_tool_window("bookmarks", ui::make_bookmarks_window);
    ui::register_tool_window("data_generator", ui::make_data_generator_window);
    ui::register_tool_window("defaults", ui::make_defaults_window);
    ui::register_tool_window("page_labels", ui::make_page_labels_window);
    ui::register_tool_window("script", ui::make_scripts_window);
    ui::register_tool_window("single_copy", ui::make_single_copy_window);
    ui::register_tool_window("variable_data", ui::make_variable_data_window);
}

}  // namespace orvane::tools
