/*
 * Lays out the album format form and ties its widgets to an album_format_editor, which holds the
 * values behind them. A change made by the user runs through act(), which calls the editor, and
 * then refresh(), which writes the editor's state back into the widgets. While refresh() works,
 * refreshing_ makes act() ignore the signals that these writes set off, so the two can't call each
 * other in a circle. The file dialogs and the description dialog run before act() and hand it just
 * their result. Closing passes through done(), which tells the editor once.
 */
#include "tools/album/album_defaults_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "base/file_types.h"
#include "geometry/units.h"
#include "state/open_windows.h"
#include "tools/album/album_desc_dialog.h"
#include "ui/caption_fit.h"
#include "ui/help_window.h"
#include "ui/length_field.h"
#include "ui/push_button.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"
#include "ui/tab_order.h"

namespace orvane::ui {

namespace {

using F = album_field;

constexpr int page_left = 53;
constexpr int page_top = 55;

// Positions in build_form() are written in the dialog's coordinates, and this takes off the page's
// corner to get the page's own. The description label given at (62, 81) lands at (62 - 53, 81 -
// 55) = (9, 26).
QRect on_page(int x, int y, int w, int h) { return {x - page_left, y - page_top, w, h}; }

// Callers pass just the horizontal part of the alignment; the vertical centring is added here. The
// page owns the label.
QLabel* label(QWidget* page, const char* name, const char* text, QRect where,
              Qt::Alignment align = Qt::AlignRight) {
    auto* l = new QLabel(QString::fromLatin1(text), page);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, QRect where) {
    QPushButton* b = make_push_button(parent, text, where);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void set_text_quietly(QLineEdit* field, const std::string& text) {
    // The overload of show_text is chosen by the static type, so a reporting field has to be cast
    // before the call. For a plain QLineEdit the cast gives null and the other overload is taken.
    if (auto* reporting = qobject_cast<reporting_line_edit*>(field))
        show_text(reporting, text);
    else
        show_text(field, text);
}

std::optional<std::filesystem::path> platform_file(QWidget* parent, bool save) {
    // Export offers plain text, so that Import's text filter shows the file.
    const QString filter = dialog_filter(base::file_types::text);
    const QString name =
        save ? QFileDialog::getSaveFileName(parent, QString(), QStringLiteral("album_defaults.txt"), filter)
             : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // Qt returns an empty name when the user cancels; as nullopt it lets the import and export
    // handlers skip the editor.
    if (name.isEmpty()) return std::nullopt;
    return std::filesystem::path(name.toStdString());
}

}  // namespace

album_defaults_window::album_defaults_window(app_state& state, album_format_editor::closed_fn on_closed,
                                             QWidget* parent, base::user_port* user)
    : QDialog(parent), state_(state), user_(user), chooser_(platform_file) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // Without a port from the caller the window makes one and owns it; a given port stays the
    // caller's. This has to come before the editor, which is built on *user_. As own_user_ is
    // declared before editor_, the port is also destroyed after the editor.
    if (!user_) {
        own_user_ = std::make_unique<qt_user_port>(this);
        user_ = own_user_.get();
    }
    setObjectName(QStringLiteral("album_defaults"));
    setWindowTitle(QStringLiteral("ALBUM DEFAULTS"));
    setFixedSize(900, 600);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    editor_ = std::make_unique<album_format_editor>(state_, *user_, std::move(on_closed));
    build_form();
    refresh();  // the texts as laid out, before the opening fills them
    // Connected only after the first refresh(), so that filling the form as laid out reaches no
    // handler.
    bind();
    // Run through act() so that the values the opening brings are shown by the refresh() that
    // follows it.
    act([&] { editor_->open(); });
    // The description over both columns, then the list's column down, then
    // the format's fields down the right.
    chain_tabs(this, {"qt_tabwidget_tabbar",
                      "help_button",
                      "desc",
                      "save_button1",
                      "save_button2",
                      "set_names",
                      "del_button",
                      "clear_button",
                      "set_name",
                      "unit",
                      "sh_wd",
                      "sh_ht",
                      "alb_wd",
                      "alb_ht",
                      "hor_ver",
                      "bind_margin",
                      "extend_image",
                      "font_size",
                      "in_binding",
                      "left_margin",
                      "top_margin",
                      "centre_image",
                      "min_res",
                      "cut_marks",
                      "add_button",
                      "save_button"});
}

album_defaults_window::~album_defaults_window() = default;

// Creates and places the widgets but connects no editor operation. The object names given here are
// the ones the constructor lists for chain_tabs(), so a name has to be changed in both places.
void album_defaults_window::build_form() {
    auto* tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("TabPanel1"));
    tab->setGeometry(52, 23, 796, 525);
    auto* page = new QWidget;
    tab->addTab(page, QStringLiteral("ALBUM DEFAULTS"));

    auto make_field = [&](F f, const char* name, QRect where, Qt::Alignment align = Qt::AlignRight) {
        QLineEdit* field = nullptr;
        // Relies on album_field listing the lengths in one run from sh_wd to extend_image. A field
        // added inside that run becomes a measure, one outside it a plain line edit.
        if (f >= F::sh_wd && f <= F::extend_image) {
            auto* length = new measure(page);
            // The lambda reads pref_unit when it is called, so it answers with the unit in force
            // then, not the one at construction.
            length->set_unit_source([this] { return geometry::unit_from_text(state_.pref_unit); });
            // The editor holds the exact length a unit's name gives beside
            // the two decimals the field shows.
            length->report_unit_names(true);
            field = length;
        } else {
            field = new QLineEdit(page);
        }
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(where);
        field->setAlignment(align);
        // Stored at the enum's value, which lets bind() and refresh() walk the fields by number. A
        // field that is never made would leave a null pointer for both to trip over.
        fields_[static_cast<int>(f)] = field;
    };
    auto make_unit_label = [&](int member, QRect where, Qt::Alignment align) {
        // The unit labels share one object name, so the index property tells them apart. The "mm"
        // stands only until refresh() sets the editor's caption.
        unit_labels_[member] = label(page, "unit_label", "mm", where, align);
        unit_labels_[member]->setProperty("index", member);
    };
    auto make_check = [&](album_check c, const char* name, const char* text, QRect where) {
        auto* box = new QCheckBox(QString::fromLatin1(text), page);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(where);
        checks_[static_cast<int>(c)] = box;
    };

    desc_label_ = label(page, "Label15", "Description", on_page(62, 81, 74, 20), Qt::AlignLeft);
    desc_label_->setStyleSheet(QStringLiteral("color: rgb(0, 167, 0)"));
    // A QLabel has no clicked signal, so eventFilter() catches the mouse press on it.
    desc_label_->installEventFilter(this);
    make_field(F::desc, "desc", on_page(139, 80, 604, 22), Qt::AlignLeft);
    QFont hint_font = font();
    hint_font.setPointSize(12);
    label(page, "Label13",
          "[filename], [album], [page], [pageof], [date], [var], [r], [g], [b], [c], [m], [y], [k], [w] "
          "for auto substitution",
          on_page(103, 103, 601, 20))
        ->setFont(hint_font);
    label(page, "Label14", "{variable name} for user input substitution", on_page(138, 121, 242, 20))
        ->setFont(hint_font);
    label(page, "Label1", "Name", on_page(442, 138, 100, 20));
    make_field(F::set_name, "set_name", on_page(552, 137, 150, 22), Qt::AlignLeft);
    import_button_ = button(page, "save_button1", "Import Defaults", on_page(107, 170, 145, 25));
    export_button_ = button(page, "save_button2", "Export Defaults", on_page(266, 170, 145, 25));
    label(page, "Label3", "Units", on_page(503, 172, 39, 20));
    unit_ = new QComboBox(page);
    unit_->setObjectName(QStringLiteral("unit"));
    unit_->setGeometry(on_page(552, 171, 150, 20));
    // The editor is told only the row number, so the rows must stay in the order of
    // album_unit_rows.
    for (auto row : album_unit_rows) unit_->addItem(to_qt(row));

    set_names_ = new QTreeWidget(page);
    set_names_->setObjectName(QStringLiteral("set_names"));
    set_names_->setGeometry(on_page(139, 211, 250, 212));
    set_names_->setColumnCount(1);
    set_names_->setHeaderLabels({QStringLiteral("Album Format Names")});
    set_names_->setRootIsDecorated(false);
    set_names_->setSelectionMode(QAbstractItemView::SingleSelection);
    set_names_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    label(page, "Label32", "Sheet Size", on_page(462, 213, 80, 20));
    make_field(F::sh_wd, "sh_wd", on_page(552, 210, 65, 22));
    label(page, "xlabel", "x", on_page(618, 211, 20, 20), Qt::AlignHCenter);
    make_field(F::sh_ht, "sh_ht", on_page(637, 210, 65, 22));
    make_unit_label(0, on_page(704, 211, 31, 20), Qt::AlignHCenter);

    auto* arrows = new QWidget(page);
    arrows->setObjectName(QStringLiteral("UpDownArrows1"));
    arrows->setGeometry(on_page(399, 230, 13, 23));
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(arrows);
        b->setObjectName(QString::fromLatin1(i == 0 ? "up" : "down"));
        b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        // The second arrow starts at 11 while each is 12 high, so they overlap by one pixel and
        // end at 11 + 12 = 23, the height of their holder.
        b->setGeometry(0, i * 11, 13, 12);
        // Keeps a click on an arrow from taking the keyboard focus away from the list or a field.
        b->setFocusPolicy(Qt::NoFocus);
        arrows_[i] = b;
    }

    label(page, "Label30", "Album Size", on_page(462, 244, 80, 20));
    make_field(F::alb_wd, "alb_wd", on_page(552, 242, 65, 22));
    label(page, "xlabel2", "x", on_page(617, 242, 20, 20), Qt::AlignHCenter);
    make_field(F::alb_ht, "alb_ht", on_page(637, 242, 65, 22));
    make_unit_label(1, on_page(704, 242, 31, 20), Qt::AlignHCenter);
    hor_ver_ = new QComboBox(page);
    hor_ver_->setObjectName(QStringLiteral("hor_ver"));
    hor_ver_->setGeometry(on_page(747, 242, 59, 20));
    // Hor is row 0 and Ver row 1; choose_hor_ver() and hor_ver() exchange these numbers with the
    // editor, so the order matters.
    hor_ver_->addItems({QStringLiteral("Hor"), QStringLiteral("Ver")});

    label(page, "Label28", "Binding Margin", on_page(440, 279, 100, 20));
    make_field(F::bind_margin, "bind_margin", on_page(552, 277, 65, 22));
    make_unit_label(2, on_page(623, 278, 31, 20), Qt::AlignLeft);
    label(page, "Label29", "Extend Image", on_page(424, 310, 116, 20));
    make_field(F::extend_image, "extend_image", on_page(552, 308, 65, 22));
    make_unit_label(3, on_page(620, 309, 31, 20), Qt::AlignLeft);
    label(page, "Label33", "Desc. Point Size", on_page(424, 339, 118, 20));
    make_field(F::font_size, "font_size", on_page(552, 339, 54, 22));
    make_check(album_check::in_binding, "in_binding", "Desc. in Binding Margin", on_page(620, 340, 183, 20));
    label(page, "Label26", "Left & Top Margins", on_page(417, 372, 125, 20));
    make_field(F::left_margin, "left_margin", on_page(552, 369, 65, 22));
    make_unit_label(4, on_page(619, 370, 31, 20), Qt::AlignHCenter);
    make_field(F::top_margin, "top_margin", on_page(650, 369, 65, 22));
    make_check(album_check::centre_image, "centre_image", "Centre Image", on_page(727, 370, 100, 20));
    label(page, "Label27", "Min. Resolution", on_page(424, 402, 118, 20));
    make_field(F::min_res, "min_res", on_page(552, 399, 65, 22));
    label(page, "res_label", "dpi", on_page(621, 400, 31, 20), Qt::AlignLeft);
    make_check(album_check::cut_marks, "cut_marks", "Cut Marks", on_page(666, 400, 100, 20));

    del_button_ = button(page, "del_button", "Delete Size", on_page(139, 441, 250, 20));
    add_button_ = button(page, "add_button", "Add/Update Setting", on_page(503, 441, 250, 20));
    clear_button_ = button(page, "clear_button", "Clear Defaults", on_page(141, 486, 145, 50));
    save_button_ = button(page, "save_button", "Save Defaults", on_page(554, 486, 145, 50));

    help_button_ = button(this, "help_button", "HELP", QRect(785, 19, 50, 20));
    // The button belongs to the dialog, not to the page, and covers 19 to 39 down while the tab
    // panel starts at 23. It has to lie above the panel to be seen and clicked whole.
    help_button_->raise();
    auto* notice = new QLabel(to_qt(state_.copyright), this);
    notice->setObjectName(QStringLiteral("Label2"));
    notice->setGeometry(705, 560, 141, 20);
    notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Runs one operation and then shows its outcome, so no handler has to know which widgets it
// affects. During refresh() it does nothing: the values being written come from the editor, and
// handing them back would start a refresh() inside the first.
template <typename Op>
void album_defaults_window::act(Op&& op) {
    if (refreshing_) return;
    op();
    refresh();
}

void album_defaults_window::bind() {
    for (int i = 0; i < album_field_count; ++i) {
        // Copied into the handler by value, since the loop is long over when a signal arrives.
        const auto f = static_cast<F>(i);
        auto edited = [this, f](const QString& text) { act([&] { editor_->edit(f, from_qt(text)); }); };
        // A field that casts to length_field is heard through its value_changed; for the others
        // the cast gives null and textChanged serves.
        if (auto* length = qobject_cast<length_field*>(fields_[i])) {
            connect(length, &length_field::value_changed, this, edited);
        } else {
            connect(fields_[i], &QLineEdit::textChanged, this, edited);
        }
    }
    for (int c = 0; c < 3; ++c) {
        connect(checks_[c], &QCheckBox::toggled, this,
                [this, c](bool on) { act([&] { editor_->set_check(static_cast<album_check>(c), on); }); });
    }
    connect(unit_, &QComboBox::currentIndexChanged, this,
            [this](int row) { act([&] { editor_->choose_unit(row); }); });
    connect(hor_ver_, &QComboBox::currentIndexChanged, this,
            [this](int row) { act([&] { editor_->choose_hor_ver(row); }); });
    connect(set_names_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the list has no current row, and the editor then gets -1.
        // refresh() reads a negative selected_row() in the same sense.
        act([&] { editor_->choose_row(item ? set_names_->indexOfTopLevelItem(item) : -1); });
    });
    // The operation is copied into the connection and receives the editor at the time of the
    // click.
    auto bind_button = [this](QAbstractButton* b, auto op) {
        connect(b, &QAbstractButton::clicked, this, [this, op] { act([&] { op(*editor_); }); });
    };
    bind_button(arrows_[0], [](album_format_editor& e) { e.move_up(); });
    bind_button(arrows_[1], [](album_format_editor& e) { e.move_down(); });
    bind_button(add_button_, [](album_format_editor& e) { e.add(); });
    bind_button(del_button_, [](album_format_editor& e) { e.delete_named(); });
    bind_button(clear_button_, [](album_format_editor& e) { e.clear_all(); });
    bind_button(save_button_, [](album_format_editor& e) { e.save(); });
    connect(import_button_, &QPushButton::clicked, this, [this] {
        // The chooser is asked outside act(), so a cancelled dialog neither reaches the editor nor
        // refreshes the form.
        if (auto file = chooser_(this, false)) act([&] { editor_->import_from(*file); });
    });
    connect(export_button_, &QPushButton::clicked, this, [this] {
        if (auto file = chooser_(this, true)) act([&] { editor_->export_to(*file); });
    });
    connect(help_button_, &QPushButton::clicked, this, [this] {
        help_window help(this, state_, "help_album_defaults");
        // The help window lives on this handler's stack. help_ is a QPointer and turns null by
        // itself when that window is destroyed, so done() can close it while it stands and finds
        // nothing afterwards.
        help_ = &help;
        help.exec();
    });
}

// Writes the whole state after any operation, since one choice may alter several values at once.
// It must not be called before editor_ and the widgets exist.
void album_defaults_window::refresh() {
    refreshing_ = true;
    const album_format_editor& e = *editor_;
    for (int i = 0; i < album_field_count; ++i) set_text_quietly(fields_[i], e.text(static_cast<F>(i)));
    for (int c = 0; c < 3; ++c) show_tick(checks_[c], e.checked(static_cast<album_check>(c)));
    show_index(unit_, e.unit_row());
    show_index(hor_ver_, e.hor_ver());
    for (QLabel* l : unit_labels_) l->setText(to_qt(e.unit_caption()));
    {
        // Silences the list while its rows are replaced and its current item is set; the block
        // ends with this scope.
        const QSignalBlocker block(set_names_);
        // The rows are rebuilt only when a name or the count differs, so ordinary edits keep the
        // items and the scroll position. Going from A, B to B, A keeps the count, but row 0
        // differs and the list is rebuilt. With unequal counts the loop doesn't start, which keeps
        // the index into e.rows() in range.
        bool same = set_names_->topLevelItemCount() == static_cast<int>(e.rows().size());
        for (int i = 0; same && i < set_names_->topLevelItemCount(); ++i) {
            same = set_names_->topLevelItem(i)->text(0) == to_qt(e.rows()[i]);
        }
        if (!same) {
            set_names_->clear();
            for (const auto& name : e.rows()) new QTreeWidgetItem(set_names_, {to_qt(name)});
        }
        QTreeWidgetItem* item = e.selected_row() >= 0 ? set_names_->topLevelItem(e.selected_row()) : nullptr;
        set_names_->setCurrentItem(item);
        // Without a current item the old highlight is removed too, so no row looks chosen when the
        // editor has none.
        if (!item) set_names_->clearSelection();
    }
    save_button_->setEnabled(e.save_enabled());
    // Comes after the fields are filled, so that selectAll() covers the new sheet width and typing
    // replaces it. refreshing_ is still set, so act() ignores anything the move of the focus makes
    // a field report.
    if (editor_->take_focus_request()) {
        field(F::sh_wd)->setFocus();
        field(F::sh_wd)->selectAll();
    }
    refreshing_ = false;
}

// The dialog starts from the editor's template. After a cancel edit_album_desc() returns the text
// it was given, so the edit below passes the same template again.
void album_defaults_window::edit_description() {
    const std::string edited = edit_album_desc(state_, editor_->text(F::desc), this);
    act([&] { editor_->edit(F::desc, edited); });
}

bool album_defaults_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == desc_label_ && event->type() == QEvent::MouseButtonPress) {
        edit_description();
        // True ends the press here, so the label doesn't handle it as well. Any mouse button
        // counts.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void album_defaults_window::keyPressEvent(QKeyEvent* event) {
    // No default or cancel button: Return and Escape close nothing.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog's own handler would call reject() on Escape and click a default button on
        // Return, so these keys don't get that far.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void album_defaults_window::reject() {
    // Qt's close button also ends up here, as QDialog's close event calls reject(). A true answer
    // from the editor keeps the window open.
    if (editor_->close_requested()) return;
    QDialog::reject();
}

// Both accept() and reject() of QDialog lead here. The base call comes first, so the window is
// already hidden when the editor hears of the closing, and closed_ keeps a repeated call from
// telling it twice.
void album_defaults_window::done(int result) {
    QDialog::done(result);
    if (closed_) return;
    closed_ = true;
    if (help_) help_->close();
    editor_->closed();
}

void open_album_defaults(app_state& state, QWidget* parent, album_format_editor::closed_fn on_closed) {
    // When the key is already listed, on_closed is dropped without being called.
    if (!claim_window(state, "album_defaults")) return;
    album_defaults_window window(state, std::move(on_closed), parent);
    // exec() returns only after the window has closed, which is why the window can live on the
    // stack.
    window.exec();
}

}  // namespace orvane::ui
