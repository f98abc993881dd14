#pragma once
// "Album Page Description": the six texts of an album page description on two
// tabs, with the bracket check on OK. The text comes in and goes back
// through app_state::get_input_text; CANCEL leaves it alone.

#include <array>

#include <QDialog>

#include "base/ports.h"
#include "state/app_state.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace orvane::ui {

class album_desc_dialog : public QDialog {
public:
    // Fills the six texts from state.get_input_text. Messages go to `user`
    // when given (tests), else to message boxes.
    album_desc_dialog(app_state& state, QWidget* parent = nullptr, base::user_port* user = nullptr);
    ~album_desc_dialog() override;

    QPlainTextEdit* text_area(int i) const { return areas_[i]; }
    QCheckBox* brackets() const { return brackets_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QTabWidget* tabs() const { return tabs_; }

private:
    void ok_clicked();

    app_state& state_;
    std::unique_ptr<base::user_port> own_user_;
    base::user_port* user_;
    std::array<QPlainTextEdit*, 6> areas_{};
    QTabWidget* tabs_ = nullptr;
    QCheckBox* brackets_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The calling sequence both description fields use: the text goes into
// get_input_text, the dialog is shown modally, and what get_input_text then
// holds comes back.
std::string edit_album_desc(app_state& state, const std::string& desc, QWidget* parent);

}  // namespace orvane::ui
