#pragma once
// Files that reach a window from the desktop: dropped on a control, or
// chosen in the platform's open dialog.

#include <filesystem>
#include <vector>

#include <QString>

class QMimeData;
class QWidget;

namespace orvane::ui {

// The local files of a drag or drop, in the order dragged; other URLs (web
// addresses) are left out.
std::vector<std::filesystem::path> dropped_local_files(const QMimeData* data);

// The platform's open dialog for several PDF files under `prompt`, opened in
// `folder`; nothing when it is cancelled.
std::vector<std::filesystem::path> choose_pdf_files(QWidget* parent, const QString& prompt,
                                                    const QString& folder);

}  // namespace orvane::ui
