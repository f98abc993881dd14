#pragma once
// "Combine PDF": the combine tool's file list, mode boxes and page fields on
// the shared tool window frame. The engine holds the list and the settings;
// the controls show them and hand every change back.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QTreeWidget>

#include "state/app_state.h"
#include "tools/pages/combine/combine_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

// The file list: takes dropped PDF files.
class combine_list_view : public QTreeWidget {
    Q_OBJECT
public:
    explicit combine_list_view(QWidget* parent = nullptr);

signals:
    void files_dropped(const std::vector<std::filesystem::path>& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class combine_window final : public tool_window {
    Q_OBJECT
public:
    using files_chooser = std::function<std::vector<std::filesystem::path>(QWidget* parent)>;

    combine_window(QWidget* parent, app_state& state);

    combine_engine& combine();
    void do_action() override;
    // Replaces the open dialog of "Select files to combine" (tests).
    void set_files_chooser(files_chooser choose) { choose_files_ = std::move(choose); }
    // Adds files as a drop on the list does.
    void drop_files(const std::vector<std::filesystem::path>& files);
    // Shows the engine's list and settings in the controls.
    void show_list();

protected:
    void engine_to_form() override { show_list(); }

private:
    void build_controls();
    void mode_box_changed(combine_box box, bool ticked);

    combine_list_view* file_list_ = nullptr;
    QCheckBox *name_sort_ = nullptr, *constant_ = nullptr;
    QCheckBox* boxes_[5] = {};
    QLineEdit *after_ = nullptr, *replace_page_ = nullptr;
    files_chooser choose_files_;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_combine_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
