#pragma once
// "Album Name": asks for the name of a combined album. It proposes the album
// window's name (or "album"); OK leaves the typed text in
// app_state::user_input, CANCEL the empty text.

#include <string>

#include <QDialog>

#include "state/app_state.h"

class QLineEdit;
class QPushButton;

namespace orvane::ui {

class album_name_dialog : public QDialog {
public:
    album_name_dialog(app_state& state, const std::string& window_name, QWidget* parent = nullptr);

    QLineEdit* name_field() const { return name_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    app_state& state_;
    QLineEdit* name_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Shows the dialog modally and returns user_input afterwards.
std::string ask_album_name(app_state& state, const std::string& window_name, QWidget* parent);

}  // namespace orvane::ui
