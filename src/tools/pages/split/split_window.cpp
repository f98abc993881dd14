#include "tools/pages/split/split_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ui/form_parts.h"
#include "ui/form_wiring.h"
#include "ui/length_field.h"
#include "ui/list_tab_stops.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/row_table.h"
#include "ui/shown_values.h"
#include "ui/text_input_dialog.h"

namespace orvane::ui {

split_window::split_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_split_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("SPLIT PAGES"));
    disconnect_children_when_destroyed();
    build_controls();
    // The list's block down, the list's buttons beside it, then the
    // column of values and the description, the sides.
    declare_tab_order({"hor_ver#0",
                       "hor_ver#1",
                       "direction#0",
                       "direction#1",
                       "parts",
                       "add_part",
                       "del_part",
                       "clear_parts",
                       "split_into",
                       "val_type_button#0",
                       "val_type_button#1",
                       "val_type_button#2",
                       "olap",
                       "ignore_blanks",
                       "cover",
                       "margin",
                       "font_size",
                       "desc",
                       "sides#3",
                       "sides#0",
                       "sides#1",
                       "sides#2",
                       "pg_no",
                       "ignore_other_pages",
                       "data_file"});
    show_form();
    wire_controls();
}

void split_window::build_controls() {
    place_frame({.action = QRect(252, 444, 396, 78), .pdf_file = QRect(349, 412, 299, 22)});
    form_logo();
    form_file_labels({238, 412}, {252, 525});

    hor_ver_[0] = new QRadioButton(QStringLiteral("Horizontal"));
    hor_ver_[1] = new QRadioButton(QStringLiteral("Vertical"));
    place(hor_ver_[0], "hor_ver", QRect(90, 70, 100, 20));
    place(hor_ver_[1], "hor_ver", QRect(200, 70, 100, 20));
    auto* order = new QButtonGroup(this);
    order->addButton(hor_ver_[0]);
    order->addButton(hor_ver_[1]);
    direction_[0] = form_check("direction", "L-R", 90, 96, 60, 20);
    direction_[1] = form_check("direction", "R-L", 160, 96, 60, 20);

    parts_ = new QTableWidget(0, 1);
    parts_->setHorizontalHeaderLabels({QStringLiteral("Parts")});
    parts_->verticalHeader()->hide();
    parts_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    parts_->setSelectionMode(QAbstractItemView::SingleSelection);
    open_cells_where(parts_, [](int, int) { return true; });
    place(parts_, "parts", QRect(90, 126, 140, 170));
    add_part_ = form_push("add_part", "+", 236, 126, 30, 20);
    del_part_ = form_push("del_part", "-", 236, 150, 30, 20);
    clear_parts_ = form_push("clear_parts", "C", 236, 174, 30, 20);
    form_label("Label12", "Split into", 90, 302, 70, Qt::AlignRight, 20);
    split_into_ = form_text("split_into", 166, 302, 50, Qt::AlignRight, 22);

    auto* types = new QGroupBox();
    place(types, "GroupBox1", QRect(290, 60, 160, 90));
    const char* type_names[] = {"Parts", "%", "Value (mm)"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(type_names[i]), types);
        b->setObjectName(QStringLiteral("val_type_button"));
        b->setGeometry(10, 8 + 26 * i, 140, 20);
        val_type_[static_cast<std::size_t>(i)] = b;
    }
    val_type_[2]->setText(QStringLiteral("Value (") + to_qt(state().pref_unit) + QStringLiteral(")"));

    olap_label_ = form_label("olap_label", "Overlap", 290, 160, 60, Qt::AlignRight, 20);
    olap_ = place_length(*this, "olap", QRect(356, 160, 60, 22));
    olap_mlabel_ = form_label("olap_mlabel", state().pref_unit.c_str(), 420, 160, 30, Qt::AlignLeft, 20);

    // The page radios stand in one row under the slug text, "Selected"
    // first; the page list and its hint follow under them.
    auto* pages_box = new QGroupBox();
    place(pages_box, "GroupBox2", QRect(276, 326, 460, 32));
    const char* side_names[] = {"Odd Pages", "Even Pages", "All Pages", "Selected"};
    const QRect side_places[] = {{112, 6, 110, 20}, {228, 6, 115, 20}, {349, 6, 105, 20}, {6, 6, 100, 20}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(side_names[i]), pages_box);
        b->setObjectName(QStringLiteral("sides"));
        b->setGeometry(side_places[i]);
        sides_[static_cast<std::size_t>(i)] = b;
    }
    pg_no_ = new page_list();
    place(pg_no_, "pg_no", QRect(376, 364, 160, 22));
    form_label("pg_label", "e.g. 1,5-10,12", 376, 386, 160, Qt::AlignHCenter, 20);
    ignore_other_pages_ = form_check("ignore_other_pages", "Delete other pages", 546, 364, 150, 20);
    ignore_blanks_ = form_check("ignore_blanks", "Ignore Blanks", 290, 190, 150, 20);
    cover_ = form_check("cover", "First page is a Cover Page", 290, 214, 200, 20);

    margin_label_ = form_label("margin_label", "Bottom Margin", 270, 250, 100, Qt::AlignRight, 20);
    margin_ = form_text("margin", 376, 250, 60, Qt::AlignRight, 22);
    form_label("unit_label", state().pref_unit.c_str(), 440, 250, 30, Qt::AlignLeft, 20);
    form_label("margin_label1", "Font Size", 470, 250, 70, Qt::AlignRight, 20);
    font_size_ = form_text("font_size", 546, 250, 40, Qt::AlignRight, 22);
    text_label_ = form_label("olap_label2", "Text", 270, 280, 100, Qt::AlignRight, 20);
    text_label_->setStyleSheet(QStringLiteral("color: rgb(0, 138, 57);"));
    text_label_->installEventFilter(this);
    desc_ = new reporting_line_edit();
    place(desc_, "desc", QRect(376, 280, 360, 22));
    form_label("Label13",
               "[filename], [page], [date], [var], [r]. [g], [b], [c], [m], [y], [k] for substitution", 276,
               304, 460, Qt::AlignRight, 20);
    // The data file's loader has no caller in the window: the button stays
    // hidden as laid out.
    data_file_ = form_push("data_file", "Data File - 0", 640, 330, 120, 20);
    data_file_->hide();
}

void split_window::change(const std::function<void(split_form&)>& apply) {
    change_form(
        showing_, [this] { return split().form(); }, apply, [this] { show_form(); });
}

bool split_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_label_ && event->type() == QEvent::MouseButtonPress) {
        const QString edited = get_input::run(to_qt(split().settings().desc), this);
        change([&edited](split_form& f) { f.set_desc(from_qt(edited)); });
        return false;
    }
    return tool_window::eventFilter(watched, event);
}

void split_window::form_to_engine() { commit_open_editor(parts_); }

void split_window::do_action() {
    form_to_engine();
    if (const auto refused = split_into_refusal(split().settings())) {
        user().message(*refused);
        return;
    }
    tool_window::do_action();
}

void split_window::wire_controls() {
    connect(add_part_, &QPushButton::clicked, this, [this] {
        change([](split_form& f) { f.add_part(); });
        const int row = parts_->rowCount() - 1;
        if (row >= 0) parts_->editItem(parts_->item(row, 0));
    });
    connect(del_part_, &QPushButton::clicked, this,
            [this] { change([](split_form& f) { f.delete_part(); }); });
    connect(clear_parts_, &QPushButton::clicked, this,
            [this] { change([](split_form& f) { f.clear_parts(); }); });
    connect(parts_, &QTableWidget::cellClicked, this, [this](int row, int) {
        change([row](split_form& f) { f.click_part(row); });
        parts_->editItem(parts_->item(row, 0));
    });
    connect(parts_, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (showing_ || !parts_->item(row, 0)) return;
        const std::string text = from_qt(parts_->item(row, 0)->text());
        change([row, &text](split_form& f) { f.set_part(static_cast<std::size_t>(row), text); });
    });
    connect(parts_, &QTableWidget::itemSelectionChanged, this,
            [this] { change([](split_form& f) { f.parts_changed(); }); });
    const form_wiring<split_form, split_settings> wiring{
        this, [this](const std::function<void(split_form&)>& apply) { change(apply); },
        [this]() -> split_settings& { return split().settings(); }};
    wiring.on_text(split_into_, &split_form::set_split_into);
    // The form holds the exact length a unit's name gives; the fields show
    // it to two decimals.
    olap_->report_unit_names(true);
    margin_->report_unit_names(true);
    wiring.on_length(olap_, &split_settings::olap, &split_form::set_olap);
    wiring.on_length(margin_, &split_settings::margin, &split_form::set_margin);
    wiring.on_text(font_size_, &split_form::set_font_size);
    wiring.on_text(desc_, &split_form::set_desc);
    wiring.on_text(pg_no_, &split_form::set_pg_no);
    wiring.on_choice(val_type_.data(), val_type_.size(),
                     [](split_form& f, int i) { f.set_val_type(static_cast<split_values>(i)); });
    wiring.on_choice(hor_ver_.data(), hor_ver_.size(),
                     [](split_form& f, int i) { f.set_horizontal(i == 0); });
    for (int i = 0; i < 2; ++i) {
        connect(direction_[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this, i] { change([i](split_form& f) { f.click_direction(i); }); });
    }
    for (int i = 0; i < 4; ++i) {
        connect(sides_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            change([i](split_form& f) { f.set_sides(static_cast<split_sides>(i)); });
            if (i == static_cast<int>(split_sides::selected)) pg_no_->setFocus();
        });
    }
    wiring.on_tick(ignore_other_pages_, &split_form::set_ignore_other_pages);
    wiring.on_tick(ignore_blanks_, &split_form::set_ignore_blanks);
    wiring.on_tick(cover_, &split_form::set_cover);
}

void split_window::show_form() {
    showing_ = true;
    const auto& s = split().settings();
    if (parts_->rowCount() != static_cast<int>(s.parts.size()))
        parts_->setRowCount(static_cast<int>(s.parts.size()));
    for (int r = 0; r < static_cast<int>(s.parts.size()); ++r)
        show_cell(parts_, r, 0, to_qt(s.parts[static_cast<std::size_t>(r)]))
            ->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    parts_->horizontalHeaderItem(0)->setText(s.val_type == split_values::parts ? QStringLiteral("Parts")
                                             : s.val_type == split_values::percentage
                                                 ? QStringLiteral("Percentage")
                                                 : QStringLiteral("Value"));
    show_text(split_into_, s.split_into);
    split_into_->setReadOnly(!s.split_into_editable);
    show_text(olap_, s.olap.text());
    olap_->setVisible(s.olap_shown);
    olap_label_->setVisible(s.olap_shown);
    olap_mlabel_->setVisible(s.olap_shown);
    show_text(margin_, s.margin.text());
    show_text(font_size_, s.font_size);
    show_text(desc_, s.desc);
    show_text(pg_no_, s.pg_no);
    pg_no_->setEnabled(s.pg_no_enabled);
    for (int i = 0; i < 3; ++i)
        show_tick(val_type_[static_cast<std::size_t>(i)], static_cast<int>(s.val_type) == i);
    show_tick(hor_ver_[0], s.horizontal);
    show_tick(hor_ver_[1], !s.horizontal);
    direction_[0]->setText(s.horizontal ? QStringLiteral("L-R") : QStringLiteral("B-T"));
    direction_[1]->setText(s.horizontal ? QStringLiteral("R-L") : QStringLiteral("T-B"));
    show_tick(direction_[0], s.direction[0]);
    show_tick(direction_[1], s.direction[1]);
    margin_label_->setText(s.horizontal ? QStringLiteral("Bottom Margin") : QStringLiteral("Side Margin"));
    for (int i = 0; i < 4; ++i)
        show_tick(sides_[static_cast<std::size_t>(i)], static_cast<int>(s.sides) == i);
    show_tick(ignore_other_pages_, s.ignore_other_pages);
    ignore_other_pages_->setEnabled(s.ignore_other_enabled);
    show_tick(ignore_blanks_, s.ignore_blanks);
    show_tick(cover_, s.cover);
    showing_ = false;
}

std::unique_ptr<QDialog> make_split_window(QWidget* parent, app_state& state) {
    return std::make_unique<split_window>(parent, state);
}

}  // namespace orvane::ui
