/*
 * Builds the fixed-size DEFAULTS dialog and keeps its widgets in step with the editing model,
 * which holds the actual state. Apart from HELP, the signals connected in bind() go through act(),
 * which runs one editor operation and then refresh(), and refresh() copies the editor's whole
 * visible state back into the widgets. While that copy runs, refreshing_ is set, so the signals it
 * raises do not come back as user actions. The widgets must exist before the editor, and both
 * before bind() and the first open(). Closing passes through reject(), which may refuse, and then
 * done(), which tells the editor once.
 */
#include "defaults/defaults_window.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "geometry/units.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/help_window.h"
#include "ui/length_field.h"
#include "ui/page_places.h"
#include "ui/product_logo.h"
#include "ui/push_button.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"
#include "ui/up_down_arrows.h"

namespace orvane::ui {

using namespace ::orvane::geometry;

namespace {

using F = defaults_field;

// Captions end at x 545 (400 + 145), five pixels left of the fields at 550, so right-aligned text
// sits against its field. The align argument carries the horizontal part only; vertical centring
// is added here.
QLabel* caption(QWidget* page, const char* text, int top, Qt::Alignment align = Qt::AlignRight) {
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setGeometry(400, top, 145, 22);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QLabel* plain_label(QWidget* page, const char* text, QRect where, Qt::Alignment align) {
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setGeometry(where);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// With takes_focus false a click leaves the keyboard focus in the field being edited, and the
// button is no tab stop. The tab order at the end of build_form() repeats the object names given
// here, so a renamed button has to be renamed there too.
QPushButton* push_button(QWidget* parent, const char* name, const char* text, QRect where,
                         bool takes_focus = true) {
    QPushButton* button = make_push_button(parent, text, where);
    button->setObjectName(QString::fromLatin1(name));
    if (!takes_focus) button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A tree widget used as a flat list. Dragging is off, so rows change order only through the
// editor's move operations, which keep the model in the same order. The vertical bar is always on,
// so the width left for names does not depend on the number of rows.
QTreeWidget* name_list(QWidget* page, const char* name, const char* heading, QRect where) {
    auto* list = new QTreeWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(where);
    list->setColumnCount(1);
    list->setHeaderLabels({QString::fromLatin1(heading)});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return list;
}

// Refresh runs after each keystroke, and setText() would move the cursor to the end and drop the
// selection and undo history. Returning early on equal text leaves the field being typed in alone.
void set_text_quietly(QLineEdit* field, const std::string& text) {
    const QString wanted = to_qt(text);
    if (field->text() == wanted) return;
    if (auto* reporting = qobject_cast<reporting_line_edit*>(field)) {
        reporting->set_text(wanted, change_report::silent);
    } else {
        // A plain line edit still emits textChanged here; only the refreshing_ check in act()
        // keeps that from becoming another edit.
        field->setText(wanted);
    }
}

// Rebuilds the rows only when their number or a text differs, because a rebuild loses the scroll
// position and the current item. After a mere change of selection the items stay and only the
// current one moves.
void fill_list(QTreeWidget* list, const std::vector<std::string>& names, int selected) {
    bool same = list->topLevelItemCount() == static_cast<int>(names.size());
    for (int i = 0; same && i < list->topLevelItemCount(); ++i) {
        same = list->topLevelItem(i)->text(0) == to_qt(names[i]);
    }
    if (!same) {
        list->clear();
        for (const auto& name : names) new QTreeWidgetItem(list, {to_qt(name)});
    }
    // A selected row of -1 gives no item, and so does a row past the end, since topLevelItem()
    // returns null there: with three names, row 3 selects nothing.
    QTreeWidgetItem* item = selected >= 0 ? list->topLevelItem(selected) : nullptr;
    if (list->currentItem() != item) list->setCurrentItem(item);
    // Qt keeps the current item and the selection apart, so the highlight is cleared explicitly
    // when no row is chosen.
    if (!item) list->clearSelection();
}

}  // namespace

defaults_window::defaults_window(app_state& state, QWidget* parent, base::user_port* user)
    : QDialog(parent), state_(state), user_(user) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // A port passed in stays the caller's and must outlive the editor, which keeps a reference to
    // it. Without one the window makes and owns a port that uses this window as parent.
    if (!user_) {
        own_user_ = std::make_unique<qt_user_port>(this);
        user_ = own_user_.get();
    }
    setObjectName(QStringLiteral("defaults"));
    setWindowTitle(QStringLiteral("DEFAULTS"));
    setFixedSize(900, 600);
    // CustomizeWindowHint drops the default title bar buttons, leaving those listed: close and
    // minimise, but no maximise, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    build_form();
    // The picker answers "Custom" with the CMYK value dialog.
    editor_ = std::make_unique<defaults_editor>(
        state_, *user_, [this](int row) { return from_qt(cut_color_picker_->color_value(row)); });
    bind();
    // Opening goes through act() so that the refresh after it fills the widgets for the first
    // time.
    act([&] { editor_->open(); });
}

defaults_window::~defaults_window() = default;

void defaults_window::build_form() {
    tab_ = new QTabWidget(this);
    tab_->setObjectName(QStringLiteral("TabPanel1"));
    tab_->setGeometry(50, 29, 800, 525);
    // Created without a parent because addTab() takes ownership of the page.
    auto* page = new QWidget;
    tab_->addTab(page, QStringLiteral("DEFAULTS"));

    auto make_field = [&](F f, const char* name, QRect where, Qt::Alignment align = Qt::AlignRight) {
        // The sheet lengths are length fields (the cut mark offset may be
        // negative); the name and the plate fields are plain text fields.
        QLineEdit* field = nullptr;
        // The choice rests on the order of the enum: from sh_wd (5) on, all fields are lengths.
        // bleed_offset (11) would pass that test as well, so it has to be checked first.
        if (f == F::bleed_offset) {
            field = new measure_n(page);
        } else if (static_cast<int>(f) >= static_cast<int>(F::sh_wd)) {
            field = new measure(page);
        } else {
            field = new QLineEdit(page);
        }
        if (auto* length = qobject_cast<length_field*>(field)) {
            // A callback rather than a value, so the unit is read from the state when asked for
            // and not frozen at build time.
            length->set_unit_source([this] { return unit_from_text(state_.pref_unit); });
            // The form holds the exact length a unit's name gives; the
            // field shows it with two decimals.
            length->report_unit_names(true);
        }
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(where);
        field->setAlignment(align);
        // bind() and refresh() walk all twelve entries without a null check, so every enumerator
        // needs one make_field call in this function, hidden plate fields included.
        fields_[static_cast<int>(f)] = field;
        return field;
    };
    // The "mm" is only a starting text; each refresh writes the editor's current unit into all the
    // labels. member is the slot in unit_labels_, and each slot must be filled.
    auto make_unit_label = [&](int member, QRect where, Qt::Alignment align) {
        auto* label = plain_label(page, "mm", where, align);
        label->setObjectName(QStringLiteral("unit_label%1").arg(member));
        unit_labels_[member] = label;
    };

    // The sheet-set editor, right-hand column.
    standard_sizes_ = new QComboBox(page);
    standard_sizes_->setObjectName(QStringLiteral("standard_sizes"));
    standard_sizes_->setGeometry(QRect(550, 144, 150, 24));
    // Rows are added in the order of the shared array because the bare row number is what the
    // editor receives. The unit popup below follows the same rule.
    for (auto row : standard_size_rows) standard_sizes_->addItem(to_qt(row));

    caption(page, "Name", 178);
    make_field(F::set_name, "set_name", QRect(550, 178, 150, 22), Qt::AlignLeft);
    caption(page, "Units", 211);
    unit_ = new QComboBox(page);
    unit_->setObjectName(QStringLiteral("unit"));
    unit_->setGeometry(QRect(550, 211, 150, 24));
    for (auto row : defaults_unit_rows) unit_->addItem(to_qt(row));

    caption(page, "Sheet Size", 248);
    make_field(F::sh_wd, "sh_wd", QRect(550, 248, 60, 22));
    plain_label(page, "x", QRect(611, 248, 14, 20), Qt::AlignHCenter);
    make_field(F::sh_ht, "sh_ht", QRect(626, 248, 60, 22));
    make_unit_label(0, QRect(688, 249, 31, 20), Qt::AlignHCenter);
    caption(page, "Print Size", 279);
    make_field(F::prt_wd, "prt_wd", QRect(550, 279, 60, 22));
    plain_label(page, "x", QRect(611, 279, 14, 20), Qt::AlignHCenter);
    make_field(F::prt_ht, "prt_ht", QRect(626, 279, 60, 22));
    make_unit_label(1, QRect(688, 280, 31, 20), Qt::AlignHCenter);
    caption(page, "Bleed", 329);
    make_field(F::bleed, "bleed", QRect(550, 329, 60, 22));
    make_unit_label(2, QRect(619, 330, 31, 20), Qt::AlignLeft);
    caption(page, "Cut Mark Length", 363);
    make_field(F::bleed_length, "bleed_length", QRect(550, 363, 60, 22));
    make_unit_label(3, QRect(619, 364, 31, 20), Qt::AlignLeft);
    make_field(F::bleed_offset, "bleed_offset", QRect(652, 363, 60, 22));
    plain_label(page, "offset", QRect(716, 364, 50, 20), Qt::AlignLeft);
    caption(page, "Cut Mark Color", 397);
    cut_color_picker_ = new color_picker(page);
    cut_color_picker_->setObjectName(QStringLiteral("cut_color_picker"));
    cut_color_picker_->setGeometry(QRect(550, 397, 97, 24));
    cut_color_picker_->link_custom_color(&state_.cmyk, [this] { return state_.run_mode; });
    // This hidden field only mirrors the editor's CMYK text. It is not in fields_ and bind()
    // connects nothing to it, so a change made here would not reach the editor.
    cut_mark_color_ = new QLineEdit(QStringLiteral("0 0 0 1"), page);
    cut_mark_color_->setObjectName(QStringLiteral("cut_mark_color"));
    cut_mark_color_->setGeometry(QRect(652, 397, 60, 22));
    cut_mark_color_->setVisible(false);

    add_button_ = push_button(page, "add_button", "Add/Update Setting", QRect(501, 450, 250, 20));
    save_button_ = push_button(page, "save_button", "Save Defaults", QRect(553, 490, 145, 50), false);

    // The list column.
    paper_names_ = name_list(page, "paper_names", "Paper Size", QRect(202, 140, 140, 263));
    // The call returns the widget that refresh() enables or disables and fills arrows1_ with its
    // two buttons; bind() takes entry 0 as up and entry 1 as down.
    up_down_arrows1_ = up_down_arrows(page, "UpDownArrows1", QRect(344, 172, 13, 23), arrows1_);
    del_paper_ = push_button(page, "del_paper", "Delete Paper Size", QRect(202, 415, 140, 20));
    clear_button_ = push_button(page, "clear_button", "Clear Defaults", QRect(202, 490, 140, 50), false);

    auto* canvas = new QLabel(page);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setGeometry(QRect(785, 60, 50, 50));
    canvas->setPixmap(product_logo());

    // The plate editor: laid out, never shown, still filled and read.
    std::vector<QWidget*> plate_editor;
    // Widgets of the plate editor are collected in plate_editor so that one loop can hide them;
    // one added later has to be pushed there too, or it will show.
    plate_names_ = name_list(page, "plate_names", "Plate Size", QRect(53, 140, 140, 263));
    del_plate_ = push_button(page, "del_plate", "Delete Plate Size", QRect(53, 415, 140, 20));
    plate_editor.push_back(plate_names_);
    plate_editor.push_back(del_plate_);
    plate_editor.push_back(up_down_arrows(page, "UpDownArrows2", QRect(70, 94, 13, 23), arrows2_));
    plate_editor.push_back(caption(page, "Plate Size", 60));
    plate_editor.push_back(make_field(F::pl_wd, "pl_wd", QRect(550, 60, 60, 22)));
    plate_editor.push_back(plain_label(page, "x", QRect(611, 60, 14, 20), Qt::AlignHCenter));
    plate_editor.push_back(make_field(F::pl_ht, "pl_ht", QRect(626, 60, 60, 22)));
    make_unit_label(4, QRect(688, 61, 31, 20), Qt::AlignHCenter);
    plate_editor.push_back(unit_labels_[4]);
    plate_editor.push_back(caption(page, "Offset / Gripper", 91, Qt::AlignHCenter));
    plate_editor.push_back(make_field(F::pl_o, "pl_o", QRect(550, 91, 60, 22)));
    plate_editor.push_back(make_field(F::pl_g, "pl_g", QRect(626, 91, 60, 22)));
    make_unit_label(5, QRect(688, 92, 31, 20), Qt::AlignHCenter);
    plate_editor.push_back(unit_labels_[5]);
    // Hiding each widget explicitly matters: Qt shows a parent's children along with it unless
    // they were hidden by a call of their own.
    for (QWidget* w : plate_editor) w->setVisible(false);

    // This has to follow the creation of everything on the page, since it hands over each widget's
    // geometry as set above. Direct children only: nested widgets such as a list's viewport move
    // with their parent.
    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        put_on_page(this, page, w, w->geometry());

    // On the window itself, above the tab's top edge.
    help_button_ = push_button(this, "help_button", "HELP", QRect(785, 19, 50, 20));
    // The button spans y 19 to 39 and the tab widget starts at 29, so the two overlap and the
    // button must be on top to be seen and clicked whole.
    help_button_->raise();
    auto* notice = new QLabel(to_qt(state_.copyright), this);
    notice->setObjectName(QStringLiteral("Label2"));
    notice->setGeometry(705, 560, 141, 20);
    notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The order the window has always had: the tab, HELP, the lists and
    // their delete buttons, then the set's column down.
    chain_tabs(this, {tab_->tabBar(),     help_button_,     "plate_names", "del_plate",    "paper_names",
                      "del_paper",        "pl_wd",          "pl_ht",       "pl_o",         "pl_g",
                      "standard_sizes",   "set_name",       "unit",        "sh_wd",        "sh_ht",
                      "prt_wd",           "prt_ht",         "bleed",       "bleed_length", "bleed_offset",
                      "cut_color_picker", "cut_mark_color", "add_button"});
}

template <typename Op>
void defaults_window::act(Op&& op) {
    // Setting a row or text in refresh() emits its change signal at once, and the handler arrives
    // here while the copy is half done. If the editor has moved to row 2, for instance,
    // setCurrentItem() reports row 2 and the call ends here instead of running choose_row() again.
    if (refreshing_) return;
    op();
    refresh();
}

void defaults_window::bind() {
    for (int i = 0; i < defaults_field_count; ++i) {
        const auto f = static_cast<F>(i);
        auto edited = [this, f](const QString& text) { act([&] { editor_->edit(f, from_qt(text)); }); };
        // A length field reports a length typed with a unit's name as typed,
        // for the form to hold exactly, while it shows two decimals.
        if (auto* length = qobject_cast<length_field*>(fields_[i])) {
            connect(length, &length_field::value_changed, this, edited);
        } else {
            connect(fields_[i], &QLineEdit::textChanged, this, edited);
        }
    }
    // currentIndexChanged fires only when the row differs from the current one, so picking the row
    // already shown runs no operation. The same holds for the standard sizes popup.
    connect(unit_, &QComboBox::currentIndexChanged, this,
            [this](int row) { act([&] { editor_->choose_unit(row); }); });
    connect(cut_color_picker_, &color_picker::row_changed, this,
            [this](int row) { act([&] { editor_->choose_color(row); }); });
    connect(standard_sizes_, &QComboBox::currentIndexChanged, this,
            [this](int row) { act([&] { editor_->choose_standard_size(row); }); });
    auto bind_list = [this](QTreeWidget* list, preset_kind kind) {
        connect(list, &QTreeWidget::currentItemChanged, this, [this, list, kind](QTreeWidgetItem* item) {
            // The row is worked out inside the operation, before the refresh that may rebuild the
            // list and delete the item. No current item becomes -1, the editor's value for no
            // selection.
            act([&] { editor_->choose_row(kind, item ? list->indexOfTopLevelItem(item) : -1); });
        });
    };
    bind_list(paper_names_, preset_kind::sheet);
    bind_list(plate_names_, preset_kind::plate);
    // The operation is copied into the connection, which outlives this function.
    auto bind_button = [this](QAbstractButton* button, auto op) {
        connect(button, &QAbstractButton::clicked, this, [this, op] { act([&] { op(*editor_); }); });
    };
    bind_button(arrows1_[0], [](defaults_editor& e) { e.move_up(preset_kind::sheet); });
    bind_button(arrows1_[1], [](defaults_editor& e) { e.move_down(preset_kind::sheet); });
    bind_button(arrows2_[0], [](defaults_editor& e) { e.move_up(preset_kind::plate); });
    bind_button(arrows2_[1], [](defaults_editor& e) { e.move_down(preset_kind::plate); });
    bind_button(del_paper_, [](defaults_editor& e) { e.delete_selected(preset_kind::sheet); });
    bind_button(del_plate_, [](defaults_editor& e) { e.delete_selected(preset_kind::plate); });
    bind_button(clear_button_, [](defaults_editor& e) { e.clear_all(); });
    bind_button(add_button_, [](defaults_editor& e) { e.add(); });
    bind_button(save_button_, [](defaults_editor& e) { e.save(); });
    // Help changes nothing in the editor, so it bypasses act(). help_ receives the open help
    // window so that done() can close it.
    connect(help_button_, &QPushButton::clicked, this, [this] { show_defaults_help(this, state_, &help_); });
}

// Copies everything on each call instead of tracking what changed, so an operation that touches
// several controls needs no list of them. A new piece of visible editor state has to be added here
// to appear at all.
void defaults_window::refresh() {
    refreshing_ = true;
    const defaults_editor& e = *editor_;
    for (int i = 0; i < defaults_field_count; ++i) {
        set_text_quietly(fields_[i], e.text(static_cast<F>(i)));
    }
    // The name, the unit and the plate fields are not in this list and stay enabled when the sheet
    // part is off.
    for (F f : {F::sh_wd, F::sh_ht, F::prt_wd, F::prt_ht, F::bleed, F::bleed_length, F::bleed_offset}) {
        field(f)->setEnabled(e.sheet_enabled());
    }
    cut_color_picker_->setEnabled(e.sheet_enabled());
    cut_color_picker_->select_row(e.color_row(), change_report::silent);
    set_text_quietly(cut_mark_color_, e.cut_mark_color());
    // Unlike the colour picker, the combo boxes have no silent way to set a row here; their
    // signals are dropped in act().
    unit_->setCurrentIndex(e.unit_row());
    for (QLabel* label : unit_labels_) label->setText(to_qt(e.unit_caption()));
    standard_sizes_->setCurrentIndex(e.standard_row());
    fill_list(paper_names_, e.rows(preset_kind::sheet), e.selected_row(preset_kind::sheet));
    fill_list(plate_names_, e.rows(preset_kind::plate), e.selected_row(preset_kind::plate));
    save_button_->setEnabled(e.save_enabled());
    up_down_arrows1_->setEnabled(e.arrows1_enabled());
    // Focus comes last because Qt gives none to a disabled widget, and the fields were enabled
    // above. Taking the request also clears it, so the next refresh does not pull the focus back
    // while the user works elsewhere.
    switch (editor_->take_focus()) {
        case defaults_focus::set_name: field(F::set_name)->setFocus(); break;
        case defaults_focus::sh_wd_selected:
            // Selected after the new text is in place, as setText() would drop the selection;
            // typing then replaces the whole width.
            field(F::sh_wd)->selectAll();
            field(F::sh_wd)->setFocus();
            break;
        case defaults_focus::none: break;
    }
    refreshing_ = false;
}

void defaults_window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events come again, for example when the window is restored after being minimised, but
    // the places are settled only on the first.
    if (laid_out_) return;
    laid_out_ = true;
    settle_page_places(this, tab_);
}

void defaults_window::keyPressEvent(QKeyEvent* event) {
    // Escape and Return press no button here: there is no default or cancel
    // button, so a stray key never closes the window or adds a preset.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog turns a close event into reject() and ignores the event if the window is still visible
// afterwards, so returning early keeps it open. The base reject() goes on to done().
void defaults_window::reject() {
    // Every way of closing comes here; unsaved changes ask first.
    if (editor_->close_requested()) return;
    QDialog::reject();
}

void defaults_window::done(int result) {
    QDialog::done(result);
    // A repeated done() must not run the editor's closing step again, as that puts the preferred
    // unit back and could undo a later choice.
    if (closed_) return;
    closed_ = true;
    editor_->closed();
    if (help_) help_->close();
}

// exec() blocks until the help window closes, so its address is handed out before the call. The
// window lives on the stack; the QPointer becomes null by itself when it is destroyed, and done()
// then finds nothing to close. shown may be null.
void show_defaults_help(QWidget* parent, const app_state& state, QPointer<QDialog>* shown) {
    help_window help(parent, state, "help_defaults");
    if (shown) *shown = &help;
    help.exec();
}

// The returned pointer owns the window, but a Qt parent also deletes its children, so the pointer
// must be released or reset before the parent is destroyed.
std::unique_ptr<QDialog> make_defaults_window(QWidget* parent, app_state& state) {
    return std::make_unique<defaults_window>(state, parent);
}

}  // namespace orvane::ui
