#pragma once
// The Qt side of the core's seams.

#include <QPointer>
#include <QString>

#include "base/file_types.h"
#include "base/ports.h"

class QWidget;
class QAbstractButton;
class QProgressBar;

namespace orvane::ui {

// UTF-8 text of the core as a Qt string, and back.
QString to_qt(std::string_view text);
std::string from_qt(const QString& text);

// A core text shown in a Qt control: the system's CR (and CR LF) line breaks
// become Qt's LF.
QString display_text(std::string_view text);

// Text typed into a Qt control as the system keeps it: Qt's LF line breaks
// become CR LF, so that script writers see the breaks they expect.
std::string system_text(const QString& text);

// The filter of an open or save dialog for a file type:
// "application/pdf (*.pdf *.PDF)".
QString dialog_filter(const base::file_type& type);

// Opens files with the desktop's default application through
// QDesktopServices with a file URL; never through a shell command line.
class qt_opener final : public base::opener_port {
public:
    bool open(const std::filesystem::path& file) override;
};

// Message boxes and Yes/No questions parented to a window. ask_yes_no is
// the shared question `confirm` of yes_no.h.
void show_message(QWidget* parent, const QString& text);
bool ask_yes_no(QWidget* parent, const QString& text);

// The user port of a window: message boxes and questions parented to it, and
// the tool window's action button caption, file name field and progress bar
// when they are attached. Controls that are not attached are left alone.
class qt_user_port final : public base::user_port {
public:
    explicit qt_user_port(QWidget* parent = nullptr);

    // The controls a tool run speaks to; any may be null. The file name
    // field may be a QLineEdit or a QLabel.
    void attach(QAbstractButton* action_button, QWidget* file_name_field, QProgressBar* progress);

    void message(std::string_view text) override;
    bool question(std::string_view text) override;
    void set_caption(std::string_view text) override;
    void set_file_name(std::string_view text) override;
    void set_progress_maximum(int maximum) override;
    void set_progress_value(int value) override;
    void set_progress_visible(bool visible) override;
    void repaint() override;
    std::optional<std::filesystem::path> choose_save_file(const std::filesystem::path& proposed) override;

private:
    QPointer<QWidget> parent_;
    QPointer<QAbstractButton> action_button_;
    QPointer<QWidget> file_name_field_;
    QPointer<QProgressBar> progress_;
};

}  // namespace orvane::ui
