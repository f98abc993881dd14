/*
 * Shows the engine's strip rows in a table and writes each edit straight back to them, so the
 * rows, not the table, are what a run or a save reads. Typed text arrives through the table's
 * change signal; buttons and popup clicks change the rows first and then call show_rows to bring
 * the table into line. While show_rows fills the table, showing_ keeps its own changes from coming
 * back as edits. crow_ remembers the row last clicked or added, which is the one "-" removes.
 */
#include "tools/marks/color_strip/color_strip_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/file_types.h"
#include "frame/variables.h"
#include "ui/list_tab_stops.h"
#include "ui/push_button.h"
#include "ui/qt_ports.h"
#include "ui/row_table.h"
#include "ui/separator_free_delegate.h"

namespace orvane::ui {

namespace {

// The chooser the window starts with; set_settings_chooser can put another in its place. A
// cancelled dialog gives an empty name, returned as no file, and Save and Load then stop without a
// message.
std::optional<std::filesystem::path> settings_dialog(QWidget* parent, bool save) {
    const QString filter = dialog_filter(base::file_types::text);
    const QString chosen =
        save ? QFileDialog::getSaveFileName(parent, QString(), to_qt(color_strip_file_name), filter)
             : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace

color_strip_window::color_strip_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_color_strip_engine(state)), choose_settings_(settings_dialog) {
    // Every length of this window is in millimetres while it is open.
    old_pref_unit_ = state.pref_unit;
    // The old unit has to be read before this line overwrites it; before_close puts it back.
    state.pref_unit = "mm";

    tab_panel()->setTabText(0, QStringLiteral("ADD COLOR REGISTRATION MARKS"));
    // The frame's controls at this window's places.
    tab_panel()->setGeometry(50, 29, 800, 525);
    script_button()->setGeometry(50, 10, 80, 20);
    place_on_tab(0, action_button(), QRect(252, 404, 396, 78));
    place_on_tab(0, pdf_file(), QRect(349, 372, 299, 22));

    // The object name given here is the one declare_tab_order lists at the end of the constructor,
    // so a renamed control must be renamed in both places.
    auto place = [this](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, r);
    };
    auto button = [&](const char* name, const char* caption, QRect r) {
        QPushButton* b = make_push_button(nullptr, caption, QRect());
        place(b, name, r);
        return b;
    };
    new_ = button("PushButton3", "New", QRect(90, 78, 50, 20));
    save_ = button("save_settings", "Save", QRect(147, 78, 50, 20));
    load_ = button("load_settings", "Load", QRect(204, 78, 50, 20));
    align_ = new QComboBox();
    // "Centre" comes first in the names and so gets index 0, which type_chosen relies on.
    for (const std::string_view name : strip_align_names) align_->addItem(to_qt(name));
    place(align_, "align", QRect(197, 118, 72, 20));
    strip_type_ = new QComboBox();
    for (const std::string_view name : strip_type_names) strip_type_->addItem(to_qt(name));
    place(strip_type_, "strip_type", QRect(360, 117, 107, 20));
    plus_ = button("PushButton1", "+", QRect(479, 118, 37, 20));
    minus_ = button("PushButton2", "-", QRect(536, 118, 37, 20));

    strip_box_ = new QTableWidget(0, strip_columns);
    QStringList headings;
    for (const std::string_view h : strip_headings) headings << to_qt(h);
    strip_box_->setHorizontalHeaderLabels(headings);
    strip_box_->verticalHeader()->hide();
    strip_box_->setSelectionBehavior(QAbstractItemView::SelectRows);
    strip_box_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Align and Type take the popups' texts by a click; the other cells are
    // typed.
    open_cells_where(strip_box_, [](int, int column) {
        return column != strip_align_column && column != strip_type_column;
    });
    strip_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_box_->setShowGrid(true);
    strip_box_->setItemDelegate(
        new separator_free_delegate(strip_box_, {strip_align_column, strip_type_column}));
    // Six widths for seven columns: they add up to 660 of the table's 740, and the stretched last
    // column, Type, takes what is left.
    const int widths[] = {60, 60, 60, 40, 40, 400};
    for (int c = 0; c < 6; ++c) strip_box_->setColumnWidth(c, widths[c]);
    strip_box_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    strip_box_->horizontalHeader()->setStretchLastSection(true);
    place(strip_box_, "strip_box", QRect(79, 142, 740, 210));

    auto* label1 = new QLabel(QStringLiteral("PDF Filename"));
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(label1, "Label1", QRect(237, 373, 100, 20));
    auto* label11 = new QLabel(
        QStringLiteral("Drop pdf files into the above button or Click the button to select pdf files"));
    label11->setAlignment(Qt::AlignCenter);
    place(label11, "Label11", QRect(252, 485, 396, 20));

    show_rows();
    connect(plus_, &QPushButton::clicked, this, [this] { plus_clicked(); });
    connect(minus_, &QPushButton::clicked, this, [this] { minus_clicked(); });
    connect(new_, &QPushButton::clicked, this, [this] { new_clicked(); });
    connect(save_, &QPushButton::clicked, this, [this] { save_clicked(); });
    connect(load_, &QPushButton::clicked, this, [this] { load_clicked(); });
    connect(strip_type_, &QComboBox::currentIndexChanged, this, [this](int) { type_chosen(); });
    connect(strip_box_, &QTableWidget::cellClicked, this, [this](int r, int c) { cell_clicked(r, c); });
    connect(strip_box_, &QTableWidget::cellChanged, this, [this](int r, int c) { cell_changed(r, c); });
    // The settings buttons, the row over the table, the table.
    declare_tab_order({"PushButton3", "save_settings", "load_settings", "align", "strip_type", "PushButton1",
                       "PushButton2", "strip_box"});
}

color_strip_window::~color_strip_window() {
    // The dialog's own teardown closes an open cell editor, which would hand
    // its text to an engine already gone.
    strip_box_->disconnect(this);
}

// The cast holds because the constructor hands the frame an engine made by
// make_color_strip_engine, which is of this type.
color_strip_engine& color_strip_window::strip_engine() { return static_cast<color_strip_engine&>(engine()); }

void color_strip_window::show_rows() {
    // Setting an item's text raises cellChanged just as typing does; with the flag up,
    // cell_changed ignores it and the rows are not written while they are being read.
    showing_ = true;
    const auto& rows = strip_engine().settings().rows;
    // A smaller count makes the table delete the items of the rows cut off; a larger one adds rows
    // without items, which the loop below creates.
    strip_box_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < strip_columns; ++c) {
            const QString text = to_qt(rows[static_cast<std::size_t>(r)].cell(c));
            QTableWidgetItem* item = strip_box_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                // Items are reused on later calls, so the edit flag is taken away once, when the
                // item is made. The table owns the item after setItem.
                if (c == strip_align_column || c == strip_type_column) {
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                }
                strip_box_->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    showing_ = false;
}

void color_strip_window::form_to_engine() {
    // A cell still being edited (files dropped while typing) gives the run
    // what was typed.
    commit_open_editor(strip_box_);
}

void color_strip_window::do_action() {
    tool_window::do_action();
    // The run converts typed units, and a recorded run empties the list.
    show_rows();
}

void color_strip_window::before_close() { state().pref_unit = old_pref_unit_; }

void color_strip_window::cell_changed(int row, int column) {
    if (showing_) return;
    auto& rows = strip_engine().settings().rows;
    // The table and the rows can differ in length until the next show_rows, so the position is
    // checked against the rows.
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 || column >= strip_columns) return;
    rows[static_cast<std::size_t>(row)].cell(column) = from_qt(strip_box_->item(row, column)->text());
}

void color_strip_window::plus_clicked() {
    auto& rows = strip_engine().settings().rows;
    rows.push_back(new_strip_item(from_qt(align_->currentText()), from_qt(strip_type_->currentText())));
    // The new row must be in the table before it can be selected and its X cell opened for typing.
    show_rows();
    // Selecting a row from code raises no cellClicked, so the remembered row is set by hand: with
    // two rows already there, the new one is row 2, counted from 0.
    crow_ = static_cast<std::int64_t>(rows.size()) - 1;
    strip_box_->selectRow(static_cast<int>(crow_));
    strip_box_->setCurrentCell(static_cast<int>(crow_), 0);
    strip_box_->editItem(strip_box_->item(static_cast<int>(crow_), 0));
}

void color_strip_window::minus_clicked() {
    // With no row at the remembered place nothing is removed.
    auto& rows = strip_engine().settings().rows;
    // crow_ stays where it was after a removal. Removing row 1 of three leaves it on the row that
    // followed, so a second press removes that one; after the last row is removed it lies past the
    // end and a further press does nothing.
    if (!delete_strip_item(rows, crow_)) return;
    show_rows();
}

void color_strip_window::new_clicked() {
    // crow_ is not reset here; delete_strip_item refuses any position in an empty list.
    strip_engine().settings().rows.clear();
    show_rows();
}

void color_strip_window::save_clicked() {
    // Closes an open cell editor first, so the text being typed is in the rows before they are
    // written.
    form_to_engine();
    const auto file = choose_settings_(this, true);
    if (!file) return;
    if (const auto message = save_color_strip_file(*file, strip_engine().settings()))
        user().message(*message);
}

void color_strip_window::load_clicked() {
    const auto file = choose_settings_(this, false);
    if (!file) return;
    // The record's variables are filled in from the script state as it is at the moment of
    // loading. Cell values are not checked here; check_run does that when the tool runs.
    const auto message = load_color_strip_file(*file, strip_engine().settings(), [this](std::string_view v) {
        return scripts::decode_desc(v, state().script_key, state().script_var);
    });
    if (message) user().message(*message);
    // Also runs after a failed load, where the rows are unchanged and the table stays as it was.
    show_rows();
}

void color_strip_window::type_chosen() {
    if (align_applies(from_qt(strip_type_->currentText()))) {
        align_->setEnabled(true);
    } else {
        // Brings the popup to "Centre", the same value set_strip_type gives a row that is not
        // TEXT, and a "+" pressed while it is disabled adds that.
        align_->setCurrentIndex(0);
        align_->setEnabled(false);
    }
}

void color_strip_window::cell_clicked(int row, int column) {
    // Any click moves the row that "-" acts on, whichever column it hits.
    crow_ = row;
    auto& rows = strip_engine().settings().rows;
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    strip_item& item = rows[static_cast<std::size_t>(row)];
    if (column == strip_type_column) {
        // The popup's text goes into the clicked row, not the other way round: with "TEXT" chosen,
        // a click on a CMYK row's Type cell makes it a TEXT row.
        set_strip_type(item, from_qt(strip_type_->currentText()));
        // The popup's index has not changed on this path, so its signal does not fire and the
        // Align popup is brought into line by a direct call.
        type_chosen();
        show_rows();
    } else if (column == strip_align_column) {
        item.align = from_qt(align_->currentText());
        show_rows();
    } else {
        // One click opens the typed columns for editing; the text reaches the row through
        // cell_changed when the editor closes.
        strip_box_->editItem(strip_box_->item(row, column));
    }
}

std::unique_ptr<QDialog> make_color_strip_window(QWidget* parent, app_state& state) {
    return std::make_unique<color_strip_window>(parent, state);
}

}  // namespace orvane::ui
