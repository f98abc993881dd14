#pragma once
// "Page Labels": the label table, its New, Add and Delete buttons and the
// style popup, on the shared tool window frame. The table's rows live in the
// engine's settings; the window shows them and hands every edit back.

#include <cstdint>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class page_labels_window final : public tool_window {
    Q_OBJECT
public:
    page_labels_window(QWidget* parent, app_state& state);

    page_labels_engine& labels_engine();
    QTableWidget* label_box() const { return label_box_; }
    QComboBox* label_type() const { return label_type_; }
    QPushButton* new_button() const { return new_button_; }
    QPushButton* add_button() const { return add_button_; }
    QPushButton* del_button() const { return del_button_; }
    std::int64_t current_row() const { return crow_; }

    void show_rows();

protected:
    void form_to_engine() override;
    void engine_to_form() override { show_rows(); }

private:
    void add_clicked();
    void delete_clicked();
    void new_clicked();
    void cell_clicked(int row, int column);
    void cell_changed(int row, int column);

    QTableWidget* label_box_ = nullptr;
    QComboBox* label_type_ = nullptr;
    QPushButton *new_button_ = nullptr, *add_button_ = nullptr, *del_button_ = nullptr;
    std::int64_t crow_ = 0;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_page_labels_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
