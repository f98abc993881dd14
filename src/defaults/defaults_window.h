#pragma once
// The DEFAULTS window: the named sheet sets of "defaults.txt" in a list and a
// form. The plate editor is laid out hidden and never shown; its controls
// exist and follow the model all the same. Every rule lives in
// defaults_editor; the window copies values between its controls and it.

#include <array>
#include <memory>

#include <QDialog>
#include <QPointer>

#include "base/ports.h"
#include "defaults/defaults_editor.h"
#include "state/app_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace orvane::ui {

class color_picker;

class defaults_window : public QDialog {
public:
    // Reads "defaults.txt" and shows the first preset. Questions and
    // messages go to `user` when given (tests), else to message boxes.
    explicit defaults_window(app_state& state, QWidget* parent = nullptr, base::user_port* user = nullptr);
    ~defaults_window() override;

    defaults_editor& editor() { return *editor_; }

    // The control of a field (the plate fields exist but stay hidden).
    QLineEdit* field(defaults_field f) const { return fields_[static_cast<int>(f)]; }
    QTreeWidget* paper_names() const { return paper_names_; }
    QTreeWidget* plate_names() const { return plate_names_; }
    QLabel* unit_label(int member) const { return unit_labels_[member]; }

    void reject() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_form();
    void bind();
    // Shows the model in the controls without running their handlers.
    void refresh();
    // Runs a model operation and shows its outcome.
    template <typename Op>
    void act(Op&& op);

    app_state& state_;
    std::unique_ptr<base::user_port> own_user_;
    base::user_port* user_;
    std::unique_ptr<defaults_editor> editor_;
    bool refreshing_ = false;
    bool closed_ = false;

    QTabWidget* tab_ = nullptr;
    bool laid_out_ = false;
    std::array<QLineEdit*, defaults_field_count> fields_{};
    std::array<QLabel*, 6> unit_labels_{};
    QComboBox* standard_sizes_ = nullptr;
    QComboBox* unit_ = nullptr;
    color_picker* cut_color_picker_ = nullptr;
    QLineEdit* cut_mark_color_ = nullptr;
    QTreeWidget* paper_names_ = nullptr;
    QTreeWidget* plate_names_ = nullptr;
    std::array<QToolButton*, 2> arrows1_{};
    std::array<QToolButton*, 2> arrows2_{};
    QWidget* up_down_arrows1_ = nullptr;
    QPushButton* add_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* del_paper_ = nullptr;
    QPushButton* del_plate_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QPushButton* help_button_ = nullptr;
    QPointer<QDialog> help_;
};

// The help window "DEFAULTS - Help", shown modally; the album format editor
// shows the same one.
void show_defaults_help(QWidget* parent, const app_state& state, QPointer<QDialog>* shown = nullptr);

// The window that the main menu's SET DEFAULTS button opens (key "defaults").
std::unique_ptr<QDialog> make_defaults_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
