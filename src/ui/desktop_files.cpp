/*
 * Turns the URLs of a drop, or the names picked in a dialog, into filesystem paths, with an empty
 * vector when there are none.
 */
#include "ui/desktop_files.h"

#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

#include "base/file_types.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

std::vector<std::filesystem::path> dropped_local_files(const QMimeData* data) {
    std::vector<std::filesystem::path> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        // Tests the URL's scheme, not the disk: a folder passes too, and a dragged PDF with a web
        // link gives one path.
        if (url.isLocalFile()) files.emplace_back(from_qt(url.toLocalFile()));
    }
    return files;
}

std::vector<std::filesystem::path> choose_pdf_files(QWidget* parent, const QString& prompt,
                                                    const QString& folder) {
    const QStringList names =
        QFileDialog::getOpenFileNames(parent, prompt, folder, dialog_filter(base::file_types::pdf));
    std::vector<std::filesystem::path> files;
    for (const QString& n : names) files.emplace_back(from_qt(n));
    return files;
}

}  // namespace orvane::ui
