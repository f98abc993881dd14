#pragma once
// "Bookmarks": the bookmark grid with its Add, Delete, Add Level, Delete
// Level, New, Load and Save buttons and the Import box, on the shared tool
// window frame. The grid lives in the engine; the window shows it and hands
// every edit back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

#include "state/app_state.h"
#include "tools/document/bookmarks/bookmarks_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class bookmarks_window final : public tool_window {
    Q_OBJECT
public:
    // Chooses the list file for Save (true) or Load (false); nothing when
    // the user cancels.
    using list_chooser = std::function<std::optional<std::filesystem::path>(QWidget* parent, bool save)>;

    bookmarks_window(QWidget* parent, app_state& state);

    bookmarks_engine& marks_engine();
    QTableWidget* bookmark_box() const { return bookmark_box_; }
    QCheckBox* import_box() const { return import_; }
    QPushButton* button(const char* name) const;
    std::int64_t current_row() const { return crow_; }
    void set_list_chooser(list_chooser choose) { choose_list_ = std::move(choose); }

    void show_grid();
    // With Import ticked the run reads the first readable input's outline
    // into the grid and ends; otherwise the frame's run.
    void do_action() override;

protected:
    void form_to_engine() override;
    void engine_to_form() override { show_grid(); }
    void before_close() override;

private:
    void add_clicked();
    void delete_clicked();
    void save_clicked();
    void load_clicked();
    void cell_clicked(int row, int column);
    void cell_changed(int row, int column);
    // RESUME of a replay paused in this window: a run that writes nothing
    // keeps the window open with its rows.
    void resume_paused_replay();

    QTableWidget* bookmark_box_ = nullptr;
    QCheckBox* import_ = nullptr;
    list_chooser choose_list_;
    std::int64_t crow_ = 0;
    std::int64_t ccol_ = 0;
    bool showing_ = false;
    // A resumed run wrote nothing: the files it left, taken when the window
    // closes without a run that writes.
    bool refused_resume_ = false;
    std::vector<std::filesystem::path> files_after_refusal_;
};

std::unique_ptr<QDialog> make_bookmarks_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
