#pragma once
// "Add Color Registration Marks": the strip list with its New, Save, Load,
// "+" and "-" buttons and the Align and Type popups, on the shared tool
// window frame. The rows live in the engine's settings; the window shows
// them and hands every edit back. Lengths are millimetres while it is open.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "state/app_state.h"
#include "tools/marks/color_strip/color_strip_engine.h"
#include "ui/tool_window.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace orvane::ui {

class color_strip_window final : public tool_window {
    Q_OBJECT
public:
    // Chooses the settings file: a file to write (save) or to read.
    using settings_chooser = std::function<std::optional<std::filesystem::path>(QWidget* parent, bool save)>;

    color_strip_window(QWidget* parent, app_state& state);
    ~color_strip_window() override;

    color_strip_engine& strip_engine();
    QTableWidget* strip_box() const { return strip_box_; }
    QComboBox* strip_type() const { return strip_type_; }
    QComboBox* align() const { return align_; }
    QPushButton* plus_button() const { return plus_; }
    QPushButton* minus_button() const { return minus_; }
    QPushButton* new_button() const { return new_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* load_button() const { return load_; }
    std::int64_t current_row() const { return crow_; }
    void set_settings_chooser(settings_chooser choose) { choose_settings_ = std::move(choose); }

    void show_rows();
    void do_action() override;

protected:
    void form_to_engine() override;
    void engine_to_form() override { show_rows(); }
    void before_close() override;

private:
    void plus_clicked();
    void minus_clicked();
    void new_clicked();
    void save_clicked();
    void load_clicked();
    void type_chosen();
    void cell_clicked(int row, int column);
    void cell_changed(int row, int column);

    QTableWidget* strip_box_ = nullptr;
    QComboBox* strip_type_ = nullptr;
    QComboBox* align_ = nullptr;
    QPushButton *plus_ = nullptr, *minus_ = nullptr, *new_ = nullptr, *save_ = nullptr, *load_ = nullptr;
    std::int64_t crow_ = 0;
    bool showing_ = false;
    std::string old_pref_unit_;
    settings_chooser choose_settings_;
};

std::unique_ptr<QDialog> make_color_strip_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
