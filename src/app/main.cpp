#include <QApplication>

#include "app/application.h"
#include "app/main_menu_window.h"
#include "base/file_io.h"
#include "base/process_memory.h"
#include "tools/window_registry.h"
#include "ui/list_tab_stops.h"

int main(int argc, char** argv) {
    orvane::base::keep_large_blocks_apart();
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane PDF"));
    QApplication::setApplicationVersion(
        QString::fromStdString(orvane::version_text(orvane::application_version())));

    // Named here as well, so a static build links it in.
    orvane::ui::keep_lists_to_one_tab_stop(qt);
    orvane::tools::register_windows();
    // The application object of the run: its version data and the shared
    // state, which holds the one random generator.
    orvane::application app;
    orvane::ui::main_menu_window window(app, orvane::base::default_folders());
    if (!window.start()) return 1;
    window.show();
    return qt.exec();
}
