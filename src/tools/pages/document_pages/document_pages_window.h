#pragma once
// "Document Pages": the nine page operations on the shared tool window
// frame. The engine's settings hold every value; the controls show them and
// hand each change back, and the interlock (which fields an operation shows)
// follows the chosen operation.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class document_pages_window final : public tool_window {
    Q_OBJECT
public:
    document_pages_window(QWidget* parent, app_state& state);

    document_pages_engine& pages_engine();
    // Chooses an operation as a click on its button does (0 to 8).
    void choose(int index);

protected:
    void engine_to_form() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    // Shows the fields of the chosen operation and moves the focus as its
    // choice does.
    void show_operation(int index, bool move_focus);
    void show_values();
    void last_page_changed(bool ticked);

    QRadioButton* even_odd_[page_operation_count] = {};
    QLineEdit* ex_pages_ = nullptr;
    QLabel* hint_ = nullptr;
    QCheckBox *back_ = nullptr, *last_page_ = nullptr, *check_pages_ = nullptr;
    QLabel* sec_label_ = nullptr;
    QLineEdit* inter_pages_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_document_pages_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
