#pragma once
// The Qt side of the core's seams.

#include "app/ports.h"

class QWidget;
class QString;

namespace orvane::ui {

// Opens files with the desktop's default application through
// QDesktopServices with a file URL; never through a shell command line.
class qt_opener final : public opener_port {
public:
    bool open(const std::filesystem::path& file) override;
};

// Message boxes and Yes/No questions parented to a window.
void show_message(QWidget* parent, const QString& text);
bool ask_yes_no(QWidget* parent, const QString& text);

}  // namespace orvane::ui
