/*
 * Shows the engine's grid in a table and carries edits back into it. The engine's grid is the one
 * that counts: buttons change it first and show_grid then redraws the table, while typed cells
 * reach it through cell_changed. The action button resumes a paused replay, imports an outline or
 * does the normal run, depending on the Import box and the run state.
 */
#include "tools/document/bookmarks/bookmarks_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/text_compare.h"
#include "ui/list_tab_stops.h"
#include "ui/qt_ports.h"
#include "ui/row_table.h"
#include "ui/separator_free_delegate.h"

namespace orvane::ui {

namespace {

// Asks for a list file to save or open; nullopt means the dialog was cancelled. The constructor
// stores this function in choose_list_, and Save and Load call it through that member.
std::optional<std::filesystem::path> list_dialog(QWidget* parent, bool save) {
    const QString filter = QStringLiteral("Text files (*.txt);;All files (*)");
    const QString chosen =
        save ? QFileDialog::getSaveFileName(parent, QString(), QStringLiteral("untitled.txt"), filter)
             : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace

bookmarks_window::bookmarks_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_bookmarks_engine(state)), choose_list_(list_dialog) {
    tab_panel()->setTabText(0, QStringLiteral("BOOK MARKS"));
    disconnect_children_when_destroyed();
    place_table_tool_frame(*this);

    QPushButton* add = form_push("add_button", "Add", 150, 90, 80, 20);
    QPushButton* del = form_push("del_button", "Delete", 255, 90, 80, 20);
    QPushButton* add_level = form_push("add_level", "Add Level", 378, 90, 107, 20);
    QPushButton* del_level = form_push("del_level", "Delete Level", 497, 90, 107, 20);
    QPushButton* new_button = form_push("new_button", "New", 762, 128, 80, 20);
    QPushButton* load = form_push("load_button", "Load", 762, 160, 80, 20);
    QPushButton* save = form_push("save_button", "Save", 762, 185, 80, 20);

    bookmark_box_ = new QTableWidget(0, 2);
    bookmark_box_->setObjectName(QStringLiteral("bookmark_box"));
    set_up_row_table(bookmark_box_);
    // A page and every level's title are typed alike.
    open_cells_where(bookmark_box_, [](int, int) { return true; });
    bookmark_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table is the delegate's parent and deletes it; setItemDelegate itself takes no
    // ownership.
    bookmark_box_->setItemDelegate(new separator_free_delegate(bookmark_box_));
    place_on_tab(0, bookmark_box_, QRect(150, 122, 600, 196));

    import_ = new QCheckBox(QStringLiteral("Import"));
    import_->setObjectName(QStringLiteral("import"));
    place_on_tab(0, import_, QRect(687, 394, 100, 20));

    // The first fill comes before the signals are connected.
    show_grid();
    connect(add, &QPushButton::clicked, this, [this] { add_clicked(); });
    connect(del, &QPushButton::clicked, this, [this] { delete_clicked(); });
    connect(add_level, &QPushButton::clicked, this, [this] {
        add_grid_level(marks_engine().grid());
        show_grid();
    });
    connect(del_level, &QPushButton::clicked, this, [this] {
        delete_grid_level(marks_engine().grid());
        show_grid();
    });
    connect(new_button, &QPushButton::clicked, this, [this] {
        // New removes the rows but keeps the columns and their headings. The refusal goes too,
        // since the row it names no longer exists and it would still block runs.
        marks_engine().grid().rows.clear();
        marks_engine().grid().cut_row_refusal.clear();
        show_grid();
    });
    connect(load, &QPushButton::clicked, this, [this] { load_clicked(); });
    connect(save, &QPushButton::clicked, this, [this] { save_clicked(); });
    connect(bookmark_box_, &QTableWidget::cellClicked, this, [this](int r, int c) { cell_clicked(r, c); });
    connect(bookmark_box_, &QTableWidget::cellChanged, this, [this](int r, int c) { cell_changed(r, c); });
    // The buttons over the list, the list, the buttons beside it.
    declare_tab_order({"add_button", "del_button", "add_level", "del_level", "bookmark_box", "new_button",
                       "load_button", "save_button", action_button(), "import"});
}

// The cast holds because the constructor hands tool_window the tool made by make_bookmarks_engine.
bookmarks_engine& bookmarks_window::marks_engine() { return static_cast<bookmarks_engine&>(engine()); }

QPushButton* bookmarks_window::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void bookmarks_window::show_grid() {
    // Filling cells makes the table emit cellChanged. While this flag is set cell_changed ignores
    // it, so a redraw never writes half-shown contents back to the grid.
    showing_ = true;
    const bookmark_grid& grid = marks_engine().grid();
    const int columns = static_cast<int>(grid.columns);
    QStringList headings;
    for (const std::string& h : grid_headings(grid)) headings << to_qt(h);
    bookmark_box_->setColumnCount(columns);
    bookmark_box_->setHorizontalHeaderLabels(headings);
    bookmark_box_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The page column is 60 pixels wide; the title columns share the rest.
    const int width = bookmark_box_->viewport()->width() > 100 ? bookmark_box_->viewport()->width() : 598;
    bookmark_box_->setColumnWidth(0, 60);
    // With the fallback width of 598 and three columns, each title column gets (598 - 60) / 2 =
    // 269 pixels, and never less than 40. The division is sound because a grid has at least two
    // columns.
    for (int c = 1; c < columns; ++c)
        bookmark_box_->setColumnWidth(c, std::max(40, (width - 60) / (columns - 1)));
    bookmark_box_->setRowCount(static_cast<int>(grid.rows.size()));
    for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
        for (int c = 0; c < columns; ++c) {
            // Indexing up to columns relies on each row holding exactly that many cells, so code
            // that changes the rows directly must keep their width.
            show_cell(bookmark_box_, r, c,
                      to_qt(grid.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        }
    }
    showing_ = false;
}

// Text still in an open cell editor is not in the grid yet. Committing it passes it through
// cell_changed, so this has to run before the grid is saved, run or extended by an import.
void bookmarks_window::form_to_engine() { commit_open_editor(bookmark_box_); }

void bookmarks_window::cell_changed(int row, int column) {
    if (showing_) return;
    bookmark_grid& grid = marks_engine().grid();
    if (row < 0 || row >= static_cast<int>(grid.rows.size()) || column < 0 || column >= grid.columns) return;
    // The text is stripped of separators here as well as by the delegate, so the grid gets no
    // separator however the cell was changed.
    grid.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
        grid_cell_text(from_qt(bookmark_box_->item(row, column)->text()));
}

void bookmarks_window::add_clicked() {
    crow_ = add_grid_row(marks_engine().grid());
    ccol_ = 0;
    // The table has no such row until it is redrawn, so selecting and editing the new page cell
    // must wait for this.
    show_grid();
    bookmark_box_->setCurrentCell(static_cast<int>(crow_), 0);
    bookmark_box_->editItem(bookmark_box_->item(static_cast<int>(crow_), 0));
}

void bookmarks_window::delete_clicked() {
    // The selection moves to the last row, so pressing Delete repeatedly goes on removing rows
    // from the end. Once crow_ is -1, further presses change nothing.
    crow_ = delete_grid_row(marks_engine().grid(), crow_);
    show_grid();
    if (crow_ >= 0) bookmark_box_->selectRow(static_cast<int>(crow_));
}

void bookmarks_window::cell_clicked(int row, int column) {
    // Remembers the clicked row as the one Delete removes.
    crow_ = row;
    ccol_ = column;
    bookmark_box_->editItem(bookmark_box_->item(row, column));
}

void bookmarks_window::save_clicked() {
    const auto file = choose_list_(this, true);
    if (!file) return;
    // Done once a file is chosen, so the saved list includes the cell still being typed.
    form_to_engine();
    if (const auto message = save_bookmark_list(*file, marks_engine().grid())) user().message(*message);
}

void bookmarks_window::load_clicked() {
    const auto file = choose_list_(this, false);
    if (!file) return;
    // On failure the grid is unchanged, so the table still matches it and needs no redraw.
    if (const auto message = load_bookmark_list(*file, marks_engine().grid())) {
        user().message(*message);
        return;
    }
    show_grid();
}

void bookmarks_window::do_action() {
    // Import wins over a paused replay: with the box ticked, the press only reads an outline and
    // the replay stays paused.
    if (!import_->isChecked() && base::same_text(state().run_mode, "r") && state().wait) {
        resume_paused_replay();
        return;
    }
    if (!import_->isChecked()) {
        tool_window::do_action();
        return;
    }
    // The open cell is stored first, because the redraw after the import fills the table from the
    // grid and would replace what was typed.
    form_to_engine();
    marks_engine().import_first(user());
    show_grid();
}

void bookmarks_window::resume_paused_replay() {
    // The user typed rows into a window a replay paused in; a run that
    // writes nothing would close it and lose them. The window, its rows,
    // the pause and the files stay instead, so the user mends the row and
    // resumes again. Closing it then gives up: the files go as the refused
    // run left them, so the next step never takes a stale input.
    const std::vector<std::filesystem::path> inputs = state().files;
    form_to_engine();
    const run_outcome out = run_tool(tool(), engine(), state(), user(), opener());
    // Nothing written and no early end counts as a refusal; in every other case the window may
    // close.
    if (out.written == 0 && !out.ended_early) {
        // The order matters: the files the run left are put aside before the inputs are restored
        // over them, and before_close needs them if the user gives up.
        files_after_refusal_ = state().files;
        state().files = inputs;
        // Set again so that the next press of the action button comes back to this method instead
        // of starting a normal run.
        state().wait = true;
        refused_resume_ = true;
        return;
    }
    // A resume that went through clears the mark of an earlier refusal before close(), so the
    // files this run produced are not replaced by the ones put aside.
    refused_resume_ = false;
    if (out.close_window) close();
}

void bookmarks_window::before_close() {
    // Closing after a refused resume hands on the files that run left, not the inputs restored for
    // another try. Without a refusal the list is not touched.
    if (refused_resume_) state().files = files_after_refusal_;
    refused_resume_ = false;
}

std::unique_ptr<QDialog> make_bookmarks_window(QWidget* parent, app_state& state) {
    return std::make_unique<bookmarks_window>(parent, state);
}

}  // namespace orvane::ui
