/*
 * Lays out the script dialog and ties its controls to a scripts_window_model, which holds the
 * state. A control's signal passes the user's value or click to the model, and refresh() then
 * copies the model's state back into the controls. While it copies, refreshing_ is set, so change
 * signals raised by the copying are not taken for user edits. Construction has a fixed order: step
 * host, model, choosers, controls, connections, then the model's open() and a first refresh. The
 * hot-folder timer follows the model too, since refresh() starts and stops it from timer_on().
 */
#include "scripts/scripts_window.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "base/file_io.h"
#include "base/file_types.h"
#include "state/open_windows.h"
#include "ui/caption_fit.h"
#include "ui/desktop_files.h"
#include "ui/help_window.h"
#include "ui/list_tab_stops.h"
#include "ui/product_logo.h"
#include "ui/push_button.h"
#include "ui/tab_order.h"
#include "ui/text_input_dialog.h"
#include "ui/window_step_host.h"

namespace orvane::ui {

namespace fs = std::filesystem;

namespace {

// Worn by the record and modify buttons all the time, and by Modify Params while the model reports
// an edit not yet taken over.
const QColor red_caption(255, 0, 0);

// Takes a list the caller has already made, so that file_drop_list gets the same set-up as a plain
// table, and returns the same pointer. setParent() hands ownership to the window.
QTableWidget* make_list(QTableWidget* list, QWidget* parent, QRect place, const QStringList& headings) {
    list->setParent(parent);
    list->setGeometry(place);
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHorizontalHeaderLabels(headings);
    list->verticalHeader()->hide();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    // Rows must stay in the order refresh() writes them: row numbers go to the model as indexes
    // into its vectors, and a sorted table would make them point at other entries.
    list->setSortingEnabled(false);
    list->verticalHeader()->setDefaultSectionSize(18);
    return list;
}

void apply(QWidget* w, const scripts::control_state& c) {
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
}

// Sets a list's cells to the texts, touching only what changed.
void set_rows(QTableWidget* list, const std::vector<std::vector<std::string>>& rows) {
    // Shrinking drops the rows at the end, and growing adds rows whose cells have no item yet.
    if (list->rowCount() != static_cast<int>(rows.size())) list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
            const QString text = to_qt(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            QTableWidgetItem* item = list->item(r, c);
            // item() is null for a cell that was never filled, as in a row just added. The table
            // owns the item given to it here.
            if (!item) {
                list->setItem(r, c, new QTableWidgetItem(text));
            } else if (item->text() != text) {
                // setText() raises itemChanged, so callers need refreshing_ set, or the text would
                // return to the model as a typed edit.
                item->setText(text);
            }
        }
    }
}

// Call it after the rows are set, because the range test uses the table's present row count. With
// 3 rows, 0 to 2 select a row, while -1 or 3 leaves nothing selected.
void select_row(QTableWidget* list, int row) {
    if (row >= 0 && row < list->rowCount()) {
        // The current row can be right while nothing is highlighted, for instance after
        // clearSelection(), so both are tested before the row is selected again.
        if (list->currentRow() != row || list->selectedItems().isEmpty()) list->selectRow(row);
    } else {
        // clearSelection() leaves the current cell where it was. Without the second call
        // currentRow() would still name the old row.
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
}

// Keeps the matching files in the order they were dropped and leaves out the rest, so a drop of
// one PDF and one text file gives just the PDF. An empty result means there is nothing to take.
std::vector<fs::path> dropped_pdf_and_jpeg(const QMimeData* data) {
    std::vector<fs::path> files;
    for (fs::path& f : dropped_local_files(data)) {
        if (base::file_types::pdf.matches(f) || base::file_types::jpeg.matches(f))
            files.push_back(std::move(f));
    }
    return files;
}

// Export and import offer script files as well as plain text: a text
// filter alone would hide the ".sts" files that export writes.
QString script_dialog_filter() {
    // Qt splits a filter string at ";;" into separate choices and starts with the first, here the
    // script files.
    return dialog_filter(base::file_types::script) + QStringLiteral(";;") +
           dialog_filter(base::file_types::text);
}

}  // namespace

// An entering drag is judged as a moving one: only PDF and JPEG files land.
void file_drop_list::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

// One usable file among those dragged is enough to accept. The table's own handler is not called,
// so its rules for dropped cell data play no part.
void file_drop_list::dragMoveEvent(QDragMoveEvent* event) {
    if (!dropped_pdf_and_jpeg(event->mimeData()).empty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// Adds no row itself: the paths go out by signal, the window hands them to the model, and the rows
// appear with the next refresh(). The files are filtered again here, so the receiver gets an
// unmixed list that is not empty.
void file_drop_list::dropEvent(QDropEvent* event) {
    const auto files = dropped_pdf_and_jpeg(event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit files_dropped(files);
}

// Both state and a host passed in are used for the window's whole life and are not owned by it, so
// they must outlive it.
scripts_window::scripts_window(QWidget* parent, app_state& state, scripts::tool_step_host* host,
                               fs::path desktop)
    : QDialog(parent), state_(state), user_(this) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // Without a host from the caller the window makes and owns one. From here on the handlers use
    // host_ and need not know which of the two it is.
    if (!host) {
        own_host_ = std::make_unique<window_step_host>(this, user_);
        host = own_host_.get();
    }
    host_ = host;
    // The model derives its hot folders from this path, so a caller that passes a folder of its
    // own keeps the hot folders away from the user's desktop.
    if (desktop.empty()) desktop = base::user_desktop_folder();
    model_ = std::make_unique<scripts::scripts_window_model>(state_, user_, desktop);

    // The choosers are stored as functions, so a caller can swap them through the setters after
    // construction. The handlers read the member at the time of the click.
    choose_files_ = [](QWidget* p) {
        return choose_pdf_files(p, QStringLiteral("Select PDF files to process"),
                                to_qt(base::user_desktop_folder().string()));
    };
    // An empty name is how QFileDialog reports Cancel. It becomes nullopt, and the click handler
    // then leaves the model alone.
    choose_export_ = [](QWidget* p, const QString& proposed) -> std::optional<fs::path> {
        const QString name = QFileDialog::getSaveFileName(p, QString(), proposed, script_dialog_filter());
        if (name.isEmpty()) return std::nullopt;
        return from_qt(name);
    };
    // Shares its type with the export chooser, hence the second parameter, which an import has no
    // use for.
    choose_import_ = [](QWidget* p, const QString&) -> std::optional<fs::path> {
        const QString name = QFileDialog::getOpenFileName(p, QString(), QString(), script_dialog_filter());
        if (name.isEmpty()) return std::nullopt;
        return from_qt(name);
    };
    // The text is turned into its display form for the dialog and back into the stored form
    // afterwards. The comparison is made between two display texts, so a difference between the
    // forms does not count as an edit.
    text_input_ = [](QWidget* p, const std::string& text) -> std::optional<std::string> {
        const QString shown = display_text(text);
        const QString typed = get_input::run(shown, p);
        // Cancel gives the shown text back; it must not come back with its
        // line breaks rewritten as though it had been edited.
        if (typed == shown) return std::nullopt;
        return system_text(typed);
    };

    setWindowTitle(QStringLiteral("SCRIPTS"));
    // With CustomizeWindowHint just the listed buttons appear. There is no maximise button, which
    // goes with the fixed size below: the controls sit at absolute positions and would not follow
    // a resize.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(900, 600);
    // Nothing is connected while the controls are built, so the first entry added to the combo
    // box, which makes it current, does not reach the model.
    build_controls();
    connect_controls();

    // The opening handler.
    notice_label_->setText(to_qt(state_.copyright));
    canvas1_->setPixmap(product_logo());
    // open() gives the model its starting state and the refresh shows it. The notice and the logo
    // are set beforehand, once, because refresh() does not write them.
    model_->open();
    refresh();
}

scripts_window::~scripts_window() = default;

// Null when no help window is open: the QPointer empties itself when the dialog it watches is
// deleted.
help_window* scripts_window::open_help() const { return help_; }

void scripts_window::build_controls() {
    // Siblings stack in the order they are created. The panel comes first, since one made later
    // would cover the controls laid over it.
    tab_panel1_ = new QTabWidget(this);
    tab_panel1_->setGeometry(55, 20, 800, 525);
    tab_panel1_->addTab(new QWidget(), QStringLiteral("SCRIPTS"));

    // The controls "on the tab" are children of the window laid over the
    // panel, so each place is measured from the window's corner.
    canvas1_ = new QLabel(this);
    canvas1_->setGeometry(790, 51, 50, 50);
    canvas1_->setFocusPolicy(Qt::NoFocus);
    canvas1_->setAttribute(Qt::WA_TranslucentBackground);

    // Entry 0 is the prompt and not a script, so script n of the model's list stands at entry n +
    // 1. The model's scripts_row() counts in the same way.
    scripts_ = new QComboBox(this);
    scripts_->setGeometry(85, 113, 182, 20);
    scripts_->addItem(to_qt(scripts::select_a_script));

    add_button_ = make_push_button(this, "Add Script", {279, 81, 80, 20});
    new_script_ = new QLineEdit(this);
    new_script_->setGeometry(85, 80, 182, 22);

    sequence_ = make_list(new QTableWidget(), this, {85, 152, 182, 195}, {QStringLiteral("Script Sequence")});
    sequence_->horizontalHeader()->setStretchLastSection(true);
    sequence_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sequence_->setShowGrid(true);

    execute_button_ = make_push_button(this, "Execute Script", {538, 370, 268, 20}, true);
    delete_button_ = make_push_button(this, "Delete", {279, 113, 80, 20});
    record_button_ = make_push_button(this, "Record Script", {85, 360, 182, 40}, true);
    set_caption_colour(record_button_, red_caption);

    file_list_ = new file_drop_list();
    make_list(file_list_, this, {538, 184, 267, 163}, {QStringLiteral("Files to Process"), QString()});
    // Column 0 takes 250 of the 267 pixels. The last column, which holds the full path, gets the
    // little that remains.
    file_list_->setColumnWidth(0, 250);
    file_list_->horizontalHeader()->setStretchLastSection(true);
    file_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    file_list_->setAcceptDrops(true);
    // Drops over an item view arrive at its viewport, so the viewport has to accept them as well
    // as the table around it.
    file_list_->viewport()->setAcceptDrops(true);
    file_list_->setDragDropMode(QAbstractItemView::DropOnly);

    // The numbers do not follow the roles: for the file list, button 4 adds files, 3 moves down, 2
    // moves up, 1 removes and 5 clears.
    push_button4_ = make_push_button(this, "Select files to Process", {538, 152, 267, 20});
    push_button3_ = make_push_button(this, "v", {813, 259, 30, 20});
    push_button2_ = make_push_button(this, "^", {813, 227, 30, 20});
    push_button1_ = make_push_button(this, "-", {813, 195, 30, 20});
    push_button5_ = make_push_button(this, "C", {813, 151, 30, 20});

    params_ = make_list(new QTableWidget(), this, {271, 152, 250, 195},
                        {QStringLiteral("Parameter"), QStringLiteral("Values")});
    // 75 and 175 add up to the list's width of 250. The user can still drag the border between the
    // two columns.
    params_->setColumnWidth(0, 75);
    params_->setColumnWidth(1, 175);
    params_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A value is typed; a click on a parameter's name edits it in a dialog.
    open_cells_where(params_, [](int, int column) { return column == 1; });

    // Its drop handlers replay the chosen script on the dropped files, but
    // the layout registers no drop type for it: only the file list takes
    // drops.
    write_script_ = new drop_button(QStringLiteral("Export Script"), drag_test::ends_with_pdf, this);
    write_script_->setGeometry(85, 462, 182, 38);
    // A push button inside a QDialog is auto-default unless told otherwise, and could then be
    // pressed by Enter from another control.
    write_script_->setAutoDefault(false);
    write_script_->setDefault(false);
    set_bold(write_script_);
    write_script_->setAcceptDrops(false);
    import_button_ = make_push_button(this, "Import", {371, 81, 80, 20});
    // For the steps, button 6 removes the selected one, 8 moves up and 7 moves down. Escape also
    // clicks button 6, see keyPressEvent().
    push_button6_ = make_push_button(this, "X", {58, 173, 25, 20});
    modify_script_ = make_push_button(this, "Modify Existing Script", {85, 414, 182, 40}, true);
    set_caption_colour(modify_script_, red_caption);
    push_button8_ = make_push_button(this, "^", {58, 208, 25, 20});
    push_button7_ = make_push_button(this, "v", {58, 233, 25, 20});

    no_files_label_ = new QLabel(QStringLiteral("files at a time"), this);
    no_files_label_->setGeometry(725, 424, 88, 20);
    no_files_ = new QLineEdit(this);
    no_files_->setGeometry(685, 424, 28, 22);
    c_script_label_ = new QLabel(QStringLiteral("Continue with"), this);
    c_script_label_->setGeometry(563, 402, 90, 20);
    c_script_ = new QLineEdit(this);
    c_script_->setGeometry(537, 424, 141, 22);

    push_button9_ = make_push_button(this, "Delete all Scripts", {371, 113, 156, 20});
    mod_params_ = make_push_button(this, "Modify Params", {271, 360, 250, 40}, true);

    // Has the same rectangle as params_, so at most one of the two can be seen. The model's
    // visibility flags and the raise() in refresh() settle which.
    description_ = new QTextEdit(this);
    description_->setGeometry(271, 152, 250, 195);
    // The model stores a plain string, so formatting pasted in would be lost at the next refresh.
    description_->setAcceptRichText(false);
    description_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    var_list_ = make_list(new QTableWidget(), this, {271, 414, 250, 114},
                          {QStringLiteral("Key"), QStringLiteral("Value")});
    var_list_->setColumnWidth(0, 80);
    var_list_->horizontalHeader()->setStretchLastSection(true);
    open_cells_where(var_list_, [](int, int column) { return column == 1; });

    push_button10_ = make_push_button(this, "Enable Hot Folders", {584, 113, 164, 20});

    help_button_ = make_push_button(this, "HELP", {785, 19, 50, 20});
    notice_label_ = new QLabel(this);
    notice_label_->setGeometry(705, 560, 141, 20);
    notice_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Row by row over the lists; each list after the buttons on its left
    // or over it, before those on its right; the buttons under them.
    chain_tabs(this, {tab_panel1_->tabBar(),
                      help_button_,
                      new_script_,
                      add_button_,
                      import_button_,
                      scripts_,
                      delete_button_,
                      push_button9_,
                      push_button10_,
                      push_button6_,
                      push_button8_,
                      push_button7_,
                      sequence_,
                      params_,
                      description_,
                      push_button4_,
                      push_button5_,
                      file_list_,
                      push_button1_,
                      push_button2_,
                      push_button3_,
                      record_button_,
                      mod_params_,
                      execute_button_,
                      modify_script_,
                      var_list_,
                      c_script_,
                      no_files_,
                      write_script_});

    // Created but not started. refresh() starts it once the model says that hot folders are on,
    // and each timeout then looks at the input folder.
    check_input_ = new QTimer(this);
    check_input_->setInterval(1000);
    check_input_->setSingleShot(false);
}

// Needs the controls from build_controls(). Handlers without a value go through the wrapper below,
// while those that read a row or a text repeat its steps by hand: test refreshing_, tell the
// model, refresh.
void scripts_window::connect_controls() {
    auto after = [this](auto&& handler) {
        // The handler is captured by value, because the connection lives on after this function
        // and its local wrapper are gone.
        return [this, handler] {
            if (refreshing_) return;
            handler();
            refresh();
        };
    };
    // Without the test, the setCurrentIndex() in refresh() would come back as a user's choice, and
    // scripts_change() would reload the script and discard unsaved step edits.
    connect(scripts_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (refreshing_) return;
        model_->scripts_change(row);
        refresh();
    });
    // Typing a name makes the model drop the chosen script, so the refresh may change the combo
    // box and most of the buttons too.
    connect(new_script_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_) return;
        model_->new_script_text_change(from_qt(text));
        refresh();
    });
    connect(add_button_, &QPushButton::clicked, this, after([this] { model_->add_button_action(); }));
    // Not wrapped, because the answer decides whether the window closes. If the user declined or
    // no script is chosen, it stays open.
    connect(record_button_, &QPushButton::clicked, this, [this] {
        const bool recording = model_->record_button_action();
        refresh();
        // The main menu shows STOP SCRIPT when this window has closed.
        if (recording) accept();
    });
    // The run takes place inside this handler, and the refresh after it shows the script, files
    // and batch size the run ended with.
    connect(execute_button_, &QPushButton::clicked, this,
            after([this] { model_->execute_button_action(*host_); }));
    connect(delete_button_, &QPushButton::clicked, this, after([this] { model_->delete_button_action(); }));

    // Presses are caught at the viewport because pressing the row that is already selected changes
    // no selection and raises no itemSelectionChanged, yet the model needs that second press to
    // switch back to the description.
    sequence_->viewport()->installEventFilter(this);
    connect(sequence_->horizontalHeader(), &QHeaderView::sectionPressed, this,
            after([this] { model_->sequence_header_pressed(); }));
    // Also covers selection by keyboard. It moves the selection without opening the step's
    // parameters, which is left to the press handled in eventFilter().
    connect(sequence_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (refreshing_) return;
        const auto selected = sequence_->selectedItems();
        model_->select_sequence_row(selected.isEmpty() ? -1 : selected.front()->row());
        refresh();
    });
    connect(params_, &QTableWidget::cellClicked, this, &scripts_window::params_cell_click);
    // itemChanged is raised for both columns. Column 0 holds the parameter's name, which is not a
    // value to store.
    connect(params_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (refreshing_ || item->column() == 0) return;
        model_->params_cell_text_change(item->row(), from_qt(item->text()));
        refresh();
    });
    connect(var_list_, &QTableWidget::cellClicked, this, &scripts_window::var_list_cell_click);
    connect(var_list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (refreshing_ || item->column() != 1) return;
        model_->var_list_cell_text_change(item->row(), from_qt(item->text()));
        refresh();
    });
    // The text is brought to the stored form before the model compares it with its own copy, as
    // refresh() does in the other direction.
    connect(description_, &QTextEdit::textChanged, this, [this] {
        if (refreshing_) return;
        model_->description_text_change(system_text(description_->toPlainText()));
        refresh();
    });
    connect(push_button6_, &QPushButton::clicked, this, after([this] { model_->remove_step(); }));
    connect(push_button8_, &QPushButton::clicked, this, after([this] { model_->move_step_up(); }));
    connect(push_button7_, &QPushButton::clicked, this, after([this] { model_->move_step_down(); }));
    connect(mod_params_, &QPushButton::clicked, this, after([this] { model_->mod_params_action(); }));
    connect(modify_script_, &QPushButton::clicked, this, after([this] { model_->modify_script_action(); }));

    // No test of refreshing_ is needed here or for cellClicked: these signals come from a drop or
    // a mouse click, and refresh() raises neither.
    connect(file_list_, &file_drop_list::files_dropped, this, [this](const std::vector<fs::path>& files) {
        model_->add_files(files);
        refresh();
    });
    connect(file_list_, &QTableWidget::cellClicked, this, [this](int row, int) {
        model_->file_list_cell_click(row);
        refresh();
    });
    // refresh() selects rows in this table itself, so this one does need the test. An empty
    // selection is passed on as -1.
    connect(file_list_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (refreshing_) return;
        const auto selected = file_list_->selectedItems();
        model_->select_file_row(selected.isEmpty() ? -1 : selected.front()->row());
        refresh();
    });
    // A cancelled dialog gives an empty list and leaves the files and their selection as they
    // were.
    connect(push_button4_, &QPushButton::clicked, this, after([this] {
                const auto files = choose_files_(this);
                if (!files.empty()) model_->add_files(files);
            }));
    connect(push_button3_, &QPushButton::clicked, this, after([this] { model_->file_down(); }));
    connect(push_button2_, &QPushButton::clicked, this, after([this] { model_->file_up(); }));
    connect(push_button1_, &QPushButton::clicked, this, after([this] { model_->file_remove(); }));
    connect(push_button5_, &QPushButton::clicked, this, after([this] { model_->file_clear(); }));
    // The batch size appears in the Execute caption and decides the wording of the label beside
    // it, hence the refresh.
    connect(no_files_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_) return;
        model_->set_no_files(from_qt(text));
        refresh();
    });
    // Nothing else on the window depends on this text, so storing it is enough.
    connect(c_script_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!refreshing_) model_->set_c_script(from_qt(text));
    });

    // The name is asked for first: it is empty when no script is chosen, and then no file dialog
    // opens.
    connect(write_script_, &QPushButton::clicked, this, after([this] {
                const std::string proposed = model_->export_proposed_name();
                if (proposed.empty()) return;
                if (const auto file = choose_export_(this, to_qt(proposed))) model_->export_to(*file);
            }));
    connect(write_script_, &drop_button::files_dropped, this, [this](const std::vector<fs::path>& files) {
        model_->write_script_drop_object(files, *host_);
        refresh();
    });
    connect(import_button_, &QPushButton::clicked, this, after([this] {
                if (const auto file = choose_import_(this, QString())) model_->import_from(*file);
            }));
    connect(push_button9_, &QPushButton::clicked, this, after([this] { model_->delete_all_scripts(); }));
    connect(push_button10_, &QPushButton::clicked, this, after([this] { model_->hot_switch_action(); }));
    connect(check_input_, &QTimer::timeout, this, after([this] {
                // The pass switches the timer off while it runs its script.
                check_input_->stop();
                // The model turns timer_on() off during a run and on again at the end. A refresh
                // in the middle of a run therefore leaves the timer stopped, and the one after
                // this handler restarts it with a full second to wait.
                model_->check_input_action(*host_);
            }));
    connect(help_button_, &QPushButton::clicked, this, &scripts_window::show_help);
}

// Acts on a press with whichever mouse button. The second press of a double click arrives as
// another event type and does not count as a new press.
bool scripts_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sequence_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport, which is what rowAt() expects. Below the last
        // row it gives -1, and the model accepts that.
        const int row = sequence_->rowAt(press->position().toPoint().y());
        model_->sequence_cell_click(row);
        refresh();
    }
    // The press is passed on, so the table still does its own selecting afterwards.
    return QDialog::eventFilter(watched, event);
}

// A click on the name opens the text dialog for the value, and a click on the value edits it in
// place. The in-place edit comes back through itemChanged.
void scripts_window::params_cell_click(int row, int column) {
    if (column == 0) {
        // The shared state holds the text under edit. It is replaced by the dialog's text only
        // when there was a change, so after Cancel it keeps the old value.
        state_.get_input_text = model_->params_dialog_text(row);
        if (const auto text = text_input_(this, state_.get_input_text)) {
            state_.get_input_text = *text;
            model_->params_dialog_result(row, *text);
        }
        refresh();
        return;
    }
    // The cell may have no item, and then there is nothing to edit.
    if (QTableWidgetItem* item = params_->item(row, 1)) params_->editItem(item);
}

// Splits clicks as params_cell_click() does, but the value goes straight into the variable list:
// there is no later step that takes it over, as Modify Params does for parameters.
void scripts_window::var_list_cell_click(int row, int column) {
    if (column == 0) {
        state_.get_input_text = model_->var_list_dialog_text(row);
        if (const auto text = text_input_(this, state_.get_input_text)) {
            state_.get_input_text = *text;
            model_->var_list_dialog_result(row, *text);
        }
        refresh();
        return;
    }
    if (QTableWidgetItem* item = var_list_->item(row, 1)) var_list_->editItem(item);
}

void scripts_window::keyPressEvent(QKeyEvent* event) {
    // "X" is the window's cancel button: Escape removes the selected step.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would close the window on Escape, so the key must not reach it. With no step
        // selected the click changes nothing in the model.
        push_button6_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept() and reject() both end here, so the clean-up holds for either way of closing, including
// the close after a recording has begun.
void scripts_window::done(int result) {
    // Stopped first, so that no hot-folder pass starts while the window is being taken down.
    check_input_->stop();
    release_window(state_, "script");
    // help_ is null if help was not opened or has been closed since.
    if (help_) help_->close();
    QDialog::done(result);
}

void scripts_window::show_help() {
    help_ = new help_window(this, state_, "help_script");
    // The dialog deletes itself on closing. help_ then turns null by itself, so done() and
    // open_help() do not touch a dead window.
    help_->setAttribute(Qt::WA_DeleteOnClose);
    help_->setWindowTitle(QStringLiteral("SCRIPTS - Help"));
    help_->exec();
}

// Texts are compared before they are written. QLineEdit::setText() puts the cursor at the end,
// which would disturb a user typing in the middle of a field, as this runs after each change.
void scripts_window::refresh() {
    // A plain flag, not a counter: a return added further down would have to clear it, or the
    // handlers that test it would stay deaf.
    refreshing_ = true;
    const scripts::scripts_window_model& m = *model_;
    const scripts::scripts_controls& c = m.controls();

    QStringList rows{to_qt(scripts::select_a_script)};
    for (const auto& name : m.script_array()) rows << to_qt(name);
    QStringList shown;
    for (int i = 0; i < scripts_->count(); ++i) shown << scripts_->itemText(i);
    // Rebuilt only when the names differ. clear() also loses the current entry, so the index is
    // set after this and not before.
    if (shown != rows) {
        scripts_->clear();
        scripts_->addItems(rows);
    }
    scripts_->setCurrentIndex(m.scripts_row());
    if (from_qt(new_script_->text()) != m.new_script()) new_script_->setText(to_qt(m.new_script()));

    apply(add_button_, c.add_button);
    apply(import_button_, c.import_button);
    apply(record_button_, c.record_button);
    apply(write_script_, c.write_script);
    apply(execute_button_, c.execute_button);
    execute_button_->setText(to_qt(c.execute_caption));
    apply(modify_script_, c.modify_script);
    apply(mod_params_, c.mod_params);
    // Black is written back explicitly, or the caption would stay red after the edit was taken
    // over.
    set_caption_colour(mod_params_, c.mod_params_red ? red_caption : QColor(Qt::black));
    apply(c_script_label_, c.c_script_label);
    apply(c_script_, c.c_script);
    apply(no_files_, c.no_files);
    apply(no_files_label_, c.no_files_label);
    apply(var_list_, c.var_list);
    apply(push_button10_, c.hot_switch);
    push_button10_->setText(to_qt(c.hot_switch_caption));

    std::vector<std::vector<std::string>> steps;
    for (const auto& s : m.seq_name()) steps.push_back({s});
    set_rows(sequence_, steps);
    // Has to follow set_rows(): a newly added last step would otherwise be out of range and lose
    // its selection.
    select_row(sequence_, m.sequence_selection());

    std::vector<std::vector<std::string>> items;
    for (const auto& p : m.params()) items.push_back({p.parameter, p.value});
    set_rows(params_, items);
    params_->setVisible(c.params_visible);

    // Compared in the stored form. Rewriting equal text would reset the cursor and the undo
    // history while the user types.
    if (system_text(description_->toPlainText()) != m.description()) {
        description_->setPlainText(display_text(m.description()));
    }
    description_->setVisible(c.description_visible);
    // Where both are shown the description lies on top.
    description_->raise();

    std::vector<std::vector<std::string>> vars;
    for (const auto& [key, value] : m.var_list()) vars.push_back({key, value});
    set_rows(var_list_, vars);

    std::vector<std::vector<std::string>> files;
    for (const auto& f : m.file_list()) files.push_back({f.name, f.path.string()});
    set_rows(file_list_, files);
    select_row(file_list_, m.file_selection());

    if (from_qt(no_files_->text()) != m.no_files()) no_files_->setText(to_qt(m.no_files()));
    no_files_label_->setText(to_qt(m.no_files_label()));
    if (from_qt(c_script_->text()) != m.c_script()) c_script_->setText(to_qt(m.c_script()));

    // start() on a running timer begins its second anew, so a user clicking about could hold the
    // next tick off. An active timer is therefore left alone.
    if (m.timer_on() && !check_input_->isActive()) check_input_->start();
    if (!m.timer_on() && check_input_->isActive()) check_input_->stop();
    refreshing_ = false;
}

// Passes neither host nor desktop, which selects the window's own step host and the user's desktop
// folder.
std::unique_ptr<QDialog> make_scripts_window(QWidget* parent, app_state& state) {
    return std::make_unique<scripts_window>(parent, state);
}

}  // namespace orvane::ui
