// The album's window: one form whose controls are wired to one settings
// value. It stays one file: split, the one form would be scattered over
// files that each hold part of its wiring.
#include "tools/album/album_window.h"

#include <type_traits>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

#include "base/file_io.h"
#include "base/file_types.h"
#include "base/text_compare.h"
#include "geometry/units.h"
#include "tools/album/album_defaults_window.h"
#include "tools/album/album_desc_dialog.h"
#include "tools/album/album_formats.h"
#include "tools/album/album_name_dialog.h"
#include "ui/color_picker.h"
#include "ui/desktop_files.h"
#include "ui/length_field.h"
#include "ui/list_tab_stops.h"
#include "ui/page_list_field.h"
#include "ui/shown_values.h"
#include "ui/variable_input_dialog.h"

namespace orvane::ui {

namespace {

// The cells of a picture's row a user types: its sizes and resolution, and
// its page count while pictures are split. A click on its name asks to
// reset the sizes instead.
bool typed_column(int column, bool split_jpeg) {
    // Columns 1 to 3 open whatever the mode, column 4 only while split_jpeg is set: with it off, a
    // click on column 4 does nothing. Column 0 must give false here, since cell_clicked handles it
    // apart.
    return (column >= 1 && column <= 3) || (column == 4 && split_jpeg);
}

using S = album_settings;

// The patterns stand in both cases so that a dialog that matches case still lists pictures with
// upper-case extensions. The logo dialog uses the same filter as the picture dialog.
const QString jpeg_filter = QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif *.JPG *.JPEG *.JPE *.JFIF)");

// Keeps the JPEGs among the dropped local files, in their given order, and leaves the others out
// without a message. An empty result is what the drag handlers read as "nothing to take", so a
// mixed drag is accepted as soon as one file matches.
std::vector<std::filesystem::path> jpeg_files(const QMimeData* data) {
    std::vector<std::filesystem::path> out;
    for (const auto& f : dropped_local_files(data)) {
        if (base::file_types::jpeg.matches(f)) out.push_back(f);
    }
    return out;
}

// The text fields, with the setter of the form that takes a change of each;
// fields without a rule of their own take their value as it stands.
// A number field shows its text and holds what it takes as its number.
template <auto M>
const std::string& shown_text(const S& s) {
    // The type of s.*M is a const reference here, so it is stripped before the comparison; without
    // that no member would count as a string. The choice must be made at compile time, because
    // text() does not exist on std::string and the other branch would not compile.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(s.*M)>, std::string>)
        return s.*M;
    else
        return (s.*M).text();
}
// The plain store for a field without a setter. The assignment converts the text where the member
// is a held number or count, so one signature serves every row of text_items.
template <auto M>
void store_text(S& s, std::string v) {
    s.*M = std::move(v);
}
// Ties a control, found by its object name, to its member of the settings. A null `set` means the
// field has no rule, and connect_fields then writes through `store`; `shown` gives show_form the
// text to display.
struct text_item {
    const char* name;
    const std::string& (*shown)(const S&);
    void (*store)(S&, std::string);
    void (album_form::*set)(std::string);
};
// Each name must belong to a reporting_line_edit that the build functions create, hidden ones
// included, because connect_fields connects to the control it finds without testing for null. A
// new row here therefore needs its make_text or make_page_field call too.
const text_item text_items[] = {
    {"desc", &shown_text<&S::desc>, &store_text<&S::desc>, &album_form::set_desc},
    {"font_size", &shown_text<&S::font_size>, &store_text<&S::font_size>, &album_form::set_font_size},
    {"min_res", &shown_text<&S::min_res>, &store_text<&S::min_res>, nullptr},
    {"ex_pages", &shown_text<&S::ex_pages>, &store_text<&S::ex_pages>, &album_form::set_ex_pages},
    {"select_pages", &shown_text<&S::select_pages>, &store_text<&S::select_pages>,
     &album_form::set_select_pages},
    {"album_name", &shown_text<&S::album_name>, &store_text<&S::album_name>, nullptr},
    {"fill_col", &shown_text<&S::fill_col>, &store_text<&S::fill_col>, nullptr},
    {"rows", &shown_text<&S::rows>, &store_text<&S::rows>, nullptr},
    {"columns", &shown_text<&S::columns>, &store_text<&S::columns>, nullptr},
};
// The length fields held as lengths, which take their value as typed.
struct length_item {
    // As in text_items, a null setter marks a length without a rule. A pointer to member is enough
    // here, since all of these members share one type and need no conversion from text.
    const char* name;
    geometry::held_length S::*member;
    void (album_form::*set)(geometry::held_length);
};
// rows and columns are not listed although they are built as length fields: they hold counts and
// go through text_items. A field must stand in only one of the two tables, or each change would be
// stored twice.
const length_item length_items[] = {
    {"sh_wd", &S::sh_wd, &album_form::set_sh_wd},
    {"sh_ht", &S::sh_ht, &album_form::set_sh_ht},
    {"alb_wd", &S::alb_wd, &album_form::set_alb_wd},
    {"alb_ht", &S::alb_ht, &album_form::set_alb_ht},
    {"desc_margin", &S::desc_margin, &album_form::set_desc_margin},
    {"bind_margin", &S::bind_margin, &album_form::set_bind_margin},
    {"extend_image", &S::extend_image, &album_form::set_extend_image},
    {"left_margin", &S::left_margin, nullptr},
    {"top_margin", &S::top_margin, nullptr},
    {"s_margin", &S::s_margin, nullptr},
    {"t_margin", &S::t_margin, nullptr},
    {"w_margin", &S::w_margin, nullptr},
    {"opa_dia", &S::opa_dia, nullptr},
};
// The caption is kept beside the member so that make_check can build the box from the same row
// that connect_fields and show_form use. A null `set` stores the tick straight into the settings.
struct check_item {
    const char* name;
    const char* caption;
    bool S::*member;
    void (album_form::*set)(bool);
};
// connect_fields compares `member` against split_jpeg and check_orientation to pick out the two
// ticks that also rebuild the list, so those two rows must keep pointing at these members.
const check_item check_items[] = {
    {"combine_jpegs", "Combine JPEGs", &S::combine_jpegs, &album_form::set_combine_jpegs},
    {"split_jpeg", "Split JPEGS", &S::split_jpeg, &album_form::set_split_jpeg},
    {"check_orientation", "Check Orientation", &S::check_orientation, nullptr},
    {"flood", "Flood Fill", &S::flood, nullptr},
    {"even_start", "Even Start", &S::even_start, nullptr},
    {"centre_image", "Centre Image", &S::centre_image, nullptr},
    {"cut_marks", "Cut Marks", &S::cut_marks, nullptr},
    {"opa", "OPA Marks", &S::opa, &album_form::set_opa},
    {"name_sort", "Sort by File name", &S::name_sort, nullptr},
};
// There is no setter column: connect_fields singles out `fit` and `unit_menu` by their member, and
// for the other popups writes the row number into the settings as it is.
struct popup_item {
    const char* name;
    std::vector<const char*> rows;
    int S::*member;
};
// A row's position is the stored value, so rows must not be reordered or inserted in the middle.
// Choosing "Auto Size : 2+2+2", for example, stores 3, and take_jpegs tests for exactly that
// number; recorded steps would change their meaning as well.
const popup_item popup_items[] = {
    {"unit_menu", {"mm", "in", "cm"}, &S::unit_menu},
    {"fit", {"Fit to Page", "Fill Color"}, &S::fit},
    {"hor_ver", {"Hor", "Ver"}, &S::hor_ver},
    {"auto_size",
     {"Auto Size : OFF", "Auto Size : 1+2+1", "Auto Size : 1+1+1", "Auto Size : 2+2+2", "Auto Size : R+R+R"},
     &S::auto_size},
    {"blanks", {"No blanks", "Add blanks - F&B", "Add blank - Front", "Add blank - Back"}, &S::blanks},
    {"desc_loc", {"At Bottom", "At Top", "At Top & Bottom", "In Binding Margin"}, &S::desc_loc},
    {"color_profile", {"sRGB", "RGB"}, &S::color_profile},
};

// show_form sets these two styles on the OPA labels and their unit labels, according to whether
// the OPA fields are usable.
const QString grey = QStringLiteral("color: rgb(128, 128, 128)");
const QString black = QStringLiteral("color: rgb(0, 0, 0)");

// The in-place editor of the list's cells: every change typed is handed on
// at once, and Return in a cell is reported before the editor commits.
class album_cell_delegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Both functions are set by build_list_band after the delegate is made. They are tested before
    // each call, so a delegate without them edits like the plain Qt one.
    std::function<void(int row, int column, const QString& text)> text_changed;
    std::function<void(int row, int column)> return_pressed;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        // The event filter below receives only the editor object, so the cell's place travels with
        // it as properties. Leaving them out would make every Return report row 0, column 0.
        editor->setProperty("row", index.row());
        editor->setProperty("column", index.column());
        const int row = index.row(), column = index.column();
        // textEdited fires for typing only, so the view filling the editor with the cell's present
        // text is not reported as a change. The editor is also the connection's context, which
        // ends the connection when the editor is destroyed.
        QObject::connect(editor, &QLineEdit::textEdited, editor, [this, row, column](const QString& text) {
            if (text_changed) text_changed(row, column, text);
        });
        return editor;
    }

protected:
    // Sees the editor's keys before Qt's own delegate does. The event is passed on afterwards in
    // every case, so Return still commits and closes the cell, and Tab and Escape keep their usual
    // meaning.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Qt gives the main Return key and the keypad's Enter different codes; testing only
            // one would leave the other without the rescale.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && return_pressed)
                return_pressed(object->property("row").toInt(), object->property("column").toInt());
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// The logo preview; the window never shows it, but it paints by its rule.
class logo_preview final : public QWidget {
public:
    // Takes a function instead of a path so that each paint asks for the logo chosen by then;
    // after a change an update() is enough.
    explicit logo_preview(std::function<std::string()> file) : file_(std::move(file)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const std::string file = file_();
        if (file.empty()) return;
        QImageReader reader(QString::fromStdString(file));
        // This asks the reader for the picture's size without decoding its pixels. A file it
        // cannot read gives an invalid size of -1 by -1, and the test on the preview's sides below
        // stops the paint when they are not positive.
        const QSize size = reader.size();
        const album_logo_preview p = album_logo_preview_size(size.width(), size.height());
        if (p.width <= 0 || p.height <= 0) return;
        // The preview's top is given in window coordinates while move() counts from the parent, so
        // the parent's own offset is taken off. With a parent 30 pixels down the window, a top of
        // 462 becomes y = 432.
        move(x(), p.top - parentWidget()->mapTo(window(), QPoint(0, 0)).y());
        // Decoded at the drawn size, so a huge picture never fills memory.
        reader.setScaledSize(QSize(p.width, p.height));
        // The scaled size has to be set before this call, which does the decoding. It can still
        // fail on a file whose header was readable, hence the null test that follows.
        const QImage image = reader.read();
        if (image.isNull()) return;
        QPainter(this).drawImage(QPoint(0, 0), image);
    }

private:
    std::function<std::string()> file_;
};

}  // namespace

// Sets up ten columns of which the first six show. The hidden four are kept because refresh_cells
// copies all ten cells of a list row by index, so the column count and the cells of album_row must
// stay in step.
album_list_view::album_list_view(QWidget* parent) : QTreeWidget(parent) {
    setAcceptDrops(true);
    setColumnCount(10);
    setHeaderLabels({QStringLiteral("Drop JPEG Files"), QStringLiteral("Width"), QStringLiteral("Height"),
                     QStringLiteral("Res"), QStringLiteral("Split"), QStringLiteral("Pages")});
    // The widths add up to 440, and build_list_band places the list 460 wide. The remaining 20
    // pixels are for the vertical scroll bar, which is shown even for a short list, so the columns
    // need no horizontal scrolling.
    const int widths[] = {150, 70, 70, 50, 50, 50};
    for (int i = 0; i < 6; ++i) setColumnWidth(i, widths[i]);
    for (int i = 6; i < 10; ++i) setColumnHidden(i, true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no trigger set, neither a double click nor a key opens an editor by itself. Cells open
    // through the window's own calls, which first check the column.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Files can be dropped in, but rows cannot be dragged. The order belongs to album_list and
    // changes through the arrow buttons; a row moved by the widget alone would leave the two out
    // of step.
    setDragDropMode(QAbstractItemView::DropOnly);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(false);
}

// Qt delivers the later move and drop events only if the entry is accepted, so a drag without any
// JPEG is turned away here.
void album_list_view::dragEnterEvent(QDragEnterEvent* event) {
    if (!jpeg_files(event->mimeData()).empty()) event->acceptProposedAction();
}
// Repeats the entry's test instead of calling the tree's own handler, which judges a place by the
// item under the pointer. Here the whole list takes the drop, wherever the pointer is.
void album_list_view::dragMoveEvent(QDragMoveEvent* event) {
    if (!jpeg_files(event->mimeData()).empty()) event->acceptProposedAction();
}
void album_list_view::dropEvent(QDropEvent* event) {
    // No row is added here: the window takes the files from the signal, passes them through the
    // engine's intake and then rebuilds the list from the result.
    const auto files = jpeg_files(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    emit files_dropped(files);
}

// The order of the steps matters. The form must exist before build(), which asks it for the unit;
// the controls must exist before the format names are filled in; and the default description has
// to be read before open() sets the first values. Only then does engine_to_form show the result.
album_window::album_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, album_tool_description(), std::make_unique<album_tool_engine>(state)) {
    tab_panel()->setTabText(0, QStringLiteral("JPEG TO PHOTO ALBUM"));
    // This window's panel leaves 50 pixels at either side and 30 above; the
    // controls keep their window places whatever the panel's.
    tab_panel()->setGeometry(50, 30, 800, 525);
    script_button()->setGeometry(50, 10, 80, 20);
    // The engine receives its way of measuring a picture as a function, so the decoding with Qt
    // stays in this file, in decoded_jpeg_size.
    album().decoded_size = decoded_jpeg_size;
    const geometry::unit pref = geometry::unit_from_text(state.pref_unit);
    // The form works on the engine's own settings, list and saved pages, so a value written
    // directly through album() and one set through the form land in the same record. No copying
    // back is needed.
    form_ = std::make_unique<album_form>(album().settings(), album().list(), album().saved(), pref, user());
    // Despite their names, these two state members are passed on as the paths of files, not of
    // folders.
    form_->set_opa_pref_file(state.opa_pref_folder);
    form_->set_desc_file(state.album_desc_folder);
    // The dialogs are held as replaceable functions and the handlers call only these, so another
    // answer can be put in their place. `this->state()` is the member function; the plain name
    // would mean the constructor's parameter, which is not captured.
    ask_name = [this](const std::string& proposed) { return ask_album_name(this->state(), proposed, this); };
    // A cancelled dialog gives an empty list, which the button's handler treats as nothing chosen.
    choose_jpegs = [this] {
        const QStringList names =
            QFileDialog::getOpenFileNames(this, QStringLiteral("Select JPEG files to convert to PDF"),
                                          to_qt(base::user_desktop_folder().string()), jpeg_filter);
        std::vector<std::filesystem::path> files;
        for (const auto& n : names) files.emplace_back(n.toStdString());
        return files;
    };
    // Cancelling gives no value, and that result still goes to the form, where it means no data
    // file; it is not the same as leaving the present data in place.
    choose_data_file = [this]() -> std::optional<std::filesystem::path> {
        const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Data File"), QString(),
                                                          QStringLiteral("Text (*.txt *.text)"));
        if (name.isEmpty()) return std::nullopt;
        return std::filesystem::path(name.toStdString());
    };
    choose_logo = [this]() -> std::optional<std::filesystem::path> {
        const QString name =
            QFileDialog::getOpenFileName(this, QStringLiteral("Select logo"), QString(), jpeg_filter);
        if (name.isEmpty()) return std::nullopt;
        return std::filesystem::path(name.toStdString());
    };

    // The list unit is the preferred unit, fixed while the window is open.
    album().settings().unit_menu = static_cast<int>(pref);
    // The unit the list's cells are written in at the moment. The unit popup's handler converts
    // from it, so it has to change along with every conversion.
    cunit_ = geometry::unit_text(pref);
    build();
    read_format_file();
    // The shared files stay as the opener left them: a replayed step builds
    // its rows from them.
    const std::vector<std::filesystem::path> files = state.files;
    form_->open();
    // A new window starts without a logo, whatever the engine's settings held before.
    album().settings().logo.clear();
    progress()->hide();
    // The popup shows the unit but the user cannot change it; its handler still runs when code
    // selects another row.
    unit_menu_->setEnabled(false);
    // This runs show_list, which sets state.files to the files of the still empty list. That is
    // why they were copied above and are put back on the next line.
    engine_to_form();
    state.files = files;
    // The OPA column down the left, then the album's rows; the margins'
    // column down before the buttons beside it.
    declare_tab_order({"save_opa_button",
                       "load_opa_button",
                       "opa",
                       "opa_dia",
                       "s_margin",
                       "t_margin",
                       "w_margin",
                       "ex_pages",
                       "unit_menu",
                       "PushButton5",
                       "set_names",
                       "PushButton8",
                       "name_sort",
                       "sh_wd",
                       "sh_ht",
                       "auto_size",
                       "PushButton4",
                       "alb_wd",
                       "alb_ht",
                       "blanks",
                       "file_list",
                       "min_res",
                       "even_start",
                       "UpDownArrows1_Up",
                       "UpDownArrows1_Down",
                       "PushButton1",
                       "combine_jpegs",
                       "split_jpeg",
                       "fit",
                       "check_orientation",
                       "hor_ver",
                       "fill_color_picker",
                       "flood",
                       "data_file",
                       "desc_margin",
                       "font_size",
                       "desc",
                       "desc_loc",
                       "bind_margin",
                       "extend_image",
                       "left_margin",
                       "top_margin",
                       "centre_image",
                       "PushButton9",
                       "select_pages",
                       "cut_marks",
                       "PushButton6",
                       "PushButton7",
                       action_button(),
                       "logo_image",
                       "color_profile",
                       "album_name",
                       "fill_col",
                       "rows",
                       "columns"});
}

album_window::~album_window() {
    // A cell still being edited closes as the list goes, once this window's
    // own part is gone: its close must refresh nothing of it.
    file_list_->itemDelegate()->disconnect(this);
}

// Gives null when no line edit has that name, so a caller tests the result before using it.
QLineEdit* album_window::field(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// connect_fields comes last because it looks up every control by name, and because filling a popup
// while it is being built must not reach a handler.
void album_window::build() {
    // Eleven places: 0 for the sheet size, 1 for the album size, 2 to 5 for the OPA lengths, 6 for
    // the description margin and 7 to 10 for the left column's margins. The bands must fill every
    // one, since show_form uses each entry without a null test.
    unit_labels_.assign(11, nullptr);
    build_top_band();
    build_intake_band();
    build_list_band();
    build_options_band();
    build_description_band();
    build_margin_column();
    build_foot();
    connect_fields();
}

// `member` is the label's place in unit_labels_ and must lie from 0 to 10. All these labels share
// one object name, so they are reached through that vector and not by findChild. The "mm" is only
// a start: show_form writes the preferred unit over it.
void album_window::make_unit_label(int member, int x, int y, Qt::Alignment align) {
    auto* l = new QLabel(QStringLiteral("mm"));
    l->setAlignment(align | Qt::AlignVCenter);
    l->setProperty("member", member);
    place(l, "unit_label", x, y, 28, 20);
    unit_labels_[member] = l;
}

// `length` decides between a field that understands units and a plain one. Both come back as the
// common base type, so connect_fields and show_form can treat them alike.
reporting_line_edit* album_window::make_text(const char* name, int x, int y, int wd, bool length) {
    reporting_line_edit* f = nullptr;
    if (length) {
        auto* m = new measure();
        const geometry::unit pref = form_->pref();
        // The unit is captured by value, in keeping with the rule that it stays fixed while the
        // window is open.
        m->set_unit_source([pref] { return pref; });
        f = m;
    } else {
        f = new reporting_line_edit();
    }
    f->setAlignment(Qt::AlignRight);
    place(f, name, x, y, wd, 22);
    return f;
}

// The caller passes the field in, because the two page lists of the window are of different
// classes. The text is set to the left, unlike the numbers made by make_text.
reporting_line_edit* album_window::make_page_field(reporting_line_edit* f, const char* name, int x, int y,
                                                   int wd) {
    f->setAlignment(Qt::AlignLeft);
    place(f, name, x, y, wd, 22);
    return f;
}

QPushButton* album_window::make_button(const char* name, const char* caption, int x, int y, int wd, int ht) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    // In a dialog, push buttons are auto-default unless told otherwise, and Return in a field or
    // list cell could then press one of them.
    b->setAutoDefault(false);
    place(b, name, x, y, wd, ht);
    return b;
}

// Builds the box only for a name listed in check_items and gives null for any other. Some callers
// use the result at once, so a misspelt name would crash there.
QCheckBox* album_window::make_check(const char* name, int x, int y, int wd) {
    for (const check_item& c : check_items) {
        // The string_view makes this a comparison of the characters; two const char pointers would
        // compare by address and might differ for equal names.
        if (std::string_view(c.name) != name) continue;
        auto* box = new QCheckBox(QString::fromUtf8(c.caption));
        place(box, name, x, y, wd, 20);
        return box;
    }
    return nullptr;
}

// Builds the popup from its table row, or gives null for an unknown name. Adding the first item
// already makes it current, which changes the index; nothing is connected yet, so the settings
// keep their value.
QComboBox* album_window::make_popup(const char* name, int x, int y, int wd) {
    for (const popup_item& p : popup_items) {
        if (std::string_view(p.name) != name) continue;
        auto* combo = new QComboBox();
        for (const char* r : p.rows) combo->addItem(QString::fromUtf8(r));
        if (p.member == &S::fit) combo->setToolTip(to_qt(album_fit_tip));
        place(combo, name, x, y, wd, 22);
        return combo;
    }
    return nullptr;
}

// Registers the label as well as making it, so that show_form can turn it grey with the OPA
// fields. "opalabel7" in the foot is made by form_label directly and therefore keeps its colour.
QLabel* album_window::make_opa_label(const char* name, const char* text, int x, int y, int wd,
                                     Qt::Alignment align) {
    QLabel* l = form_label(name, text, x, y, wd, align);
    opa_labels_.push_back(l);
    return l;
}

void album_window::build_top_band() {
    // Top band: the OPA preference buttons, units and album formats.
    auto* save_opa = make_button("save_opa_button", "Save OPA", 52, 56, 78);
    auto* load_opa = make_button("load_opa_button", "Load OPA", 134, 56, 78);
    form_label("Label17", "Units", 262, 57, 36, Qt::AlignLeft | Qt::AlignVCenter);
    unit_menu_ = make_popup("unit_menu", 300, 56, 60);
    auto* new_button = make_button("PushButton5", "NEW", 368, 56, 50);
    // This popup is not in popup_items: its rows come from the formats file, and its choice
    // applies a set of entries instead of being stored as a setting.
    set_names_ = new QComboBox();
    set_names_->addItem(QStringLiteral("Album Format"));
    place(set_names_, "set_names", 424, 56, 220, 22);
    auto* set_formats_button = make_button("PushButton8", "SET FORMATS", 650, 56, 110);
    connect(save_opa, &QPushButton::clicked, this, [this] { form_->save_opa(); });
    connect(load_opa, &QPushButton::clicked, this, [this] {
        form_->load_opa();
        changed();
    });
    // Setting the popup from code does not emit `activated`, so format_chosen has to be called
    // here as well.
    connect(new_button, &QPushButton::clicked, this, [this] {
        show_index(set_names_, 0);
        format_chosen(0);
    });
    // `activated` comes only from the user's choice and also when the same row is chosen again. So
    // picking the current format once more restores its values, and refilling the popup applies
    // nothing.
    connect(set_names_, &QComboBox::activated, this, [this](int row) { format_chosen(row); });
    connect(set_formats_button, &QPushButton::clicked, this, [this] { set_formats(); });
}

void album_window::build_intake_band() {
    // Second band: OPA marks at the left, the intake in the middle, sizes
    // and the page count popups at the right.
    make_check("opa", 56, 82, 120);
    const struct {
        const char* label;
        const char* caption;
        const char* field;
    } opa_rows[] = {{"opalabel6", "OPA Dia", "opa_dia"},
                    {"opalabel1", "Side Margin", "s_margin"},
                    {"opalabel2", "Top Margin", "t_margin"},
                    {"opalabel3", "White Margin", "w_margin"}};
    // Rows start 22 pixels apart, at 104, 126, 148 and 170, so the next label fits at 192. The
    // unit labels take places 2 to 5, the range show_form greys out; adding a row would shift into
    // place 6, which the description margin uses.
    int y = 104, member = 2;
    for (const auto& r : opa_rows) {
        make_opa_label(r.label, r.caption, 52, y, 84, Qt::AlignRight | Qt::AlignVCenter);
        // The field is 22 pixels high and its unit label 20, so starting one pixel higher puts
        // both on the same centre line.
        make_text(r.field, 140, y - 1, 48, true);
        make_unit_label(member++, 190, y, Qt::AlignHCenter);
        y += 22;
    }
    make_opa_label("opalabel4", "Select Pages", 52, 192, 166, Qt::AlignHCenter | Qt::AlignVCenter);
    make_page_field(new page_list(), "ex_pages", 60, 210, 150);
    QLabel* hint =
        make_opa_label("opalabel5", "e.g. 1,5-7,10 or All", 60, 233, 160, Qt::AlignLeft | Qt::AlignVCenter);
    // The form's type sizes count one point to the pixel.
    QFont small = hint->font();
    small.setPixelSize(10);
    hint->setFont(small);

    auto* name_sort = make_check("name_sort", 232, 82, 150);
    QFont bold = name_sort->font();
    bold.setBold(true);
    name_sort->setFont(bold);
    auto* select = make_button("PushButton4", "Select JPEG files", 232, 104, 150);
    form_label("Label34", "Sheet Size", 386, 83, 74);
    make_text("sh_wd", 462, 82, 62, true);
    // One unit label serves both sides of a size. It fills the gap between the fields: the first
    // ends at 524, the label runs from 526 to 554 and the second field starts at 556.
    make_unit_label(0, 526, 83, Qt::AlignHCenter);
    make_text("sh_ht", 556, 82, 62, true);
    form_label("Label35", "Album Size", 386, 107, 74);
    make_text("alb_wd", 462, 106, 62, true);
    make_unit_label(1, 526, 107, Qt::AlignHCenter);
    make_text("alb_ht", 556, 106, 62, true);
    make_popup("auto_size", 630, 82, 210);
    make_popup("blanks", 630, 106, 210);
    connect(select, &QPushButton::clicked, this, [this] {
        // The list is emptied before the dialog; a cancelled dialog leaves
        // it empty, with the shared files emptied alongside.
        album().list().clear();
        show_list();
        // An unset chooser counts as a cancelled dialog.
        const auto files = choose_jpegs ? choose_jpegs() : std::vector<std::filesystem::path>{};
        if (!files.empty()) take_jpegs(files, true);
    });
}

void album_window::build_list_band() {
    // Third band: the list with its arrows and remove button, and the
    // resolution, even start and page count at the right.
    file_list_ = new album_list_view();
    place(file_list_, "file_list", 232, 132, 460, 120);
    // The function reads split_jpeg each time it is asked, so ticking the box opens or closes
    // column 4 without wiring the list again.
    open_cells_where(file_list_,
                     [this](int, int column) { return typed_column(column, album().settings().split_jpeg); });
    auto* delegate = new album_cell_delegate(file_list_);
    file_list_->setItemDelegate(delegate);
    auto* up = new QToolButton();
    up->setArrowType(Qt::UpArrow);
    place(up, "UpDownArrows1_Up", 695, 198, 18, 16);
    auto* down = new QToolButton();
    down->setArrowType(Qt::DownArrow);
    place(down, "UpDownArrows1_Down", 695, 215, 18, 16);
    auto* remove = make_button("PushButton1", "x", 695, 234, 20);
    form_label("Label16", "Min. Resolution", 700, 133, 104, Qt::AlignRight | Qt::AlignVCenter);
    make_text("min_res", 806, 132, 36, false);
    make_check("even_start", 722, 158, 110);
    form_label("Label15", "PAGE COUNT", 718, 180, 124, Qt::AlignHCenter | Qt::AlignVCenter);
    total_ = form_label("total", "0", 718, 198, 124, Qt::AlignHCenter | Qt::AlignVCenter, 42);
    QFont big = total_->font();
    big.setBold(true);
    big.setPixelSize(24);
    total_->setFont(big);
    // `false` marks the files as dropped, where the select button passes `true` for the dialog;
    // take_jpegs turns this into the kind of intake.
    connect(file_list_, &album_list_view::files_dropped, this,
            [this](const auto& files) { take_jpegs(files, false); });
    // The arrows act on the list's own current row. Rebuilding afterwards selects the row that
    // album_list then names as current, so the selection can follow the moved picture.
    connect(up, &QToolButton::clicked, this, [this] {
        album().list().move_up();
        show_list();
    });
    connect(down, &QToolButton::clicked, this, [this] {
        album().list().move_down();
        show_list();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        album().list().remove_row(static_cast<int>(album().list().crow()));
        show_list();
    });
    connect(file_list_, &QTreeWidget::itemClicked, this, &album_window::cell_clicked);
    // Each keystroke goes into album_list at once and the cells are read back, so whatever the
    // edit alters in other cells and in the page count shows while the user is still typing.
    delegate->text_changed = [this](int row, int column, const QString& text) {
        album().list().edit_cell(row, column, from_qt(text));
        refresh_cells();
    };
    // Called before the delegate commits the editor, so the list has already rescaled the row by
    // the time the cell closes.
    delegate->return_pressed = [this](int row, int column) {
        album().list().rescale(row, column);
        refresh_cells();
    };
    // On a commit the view writes the typed text into the tree's item itself. Reading the cells
    // back once the editor closes makes the item show what album_list holds, also after Escape.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { refresh_cells(); });
}

void album_window::build_options_band() {
    // Three rows of layout and fitting options under the list.
    make_check("combine_jpegs", 232, 258, 130);
    make_check("split_jpeg", 368, 258, 110);
    make_popup("fit", 484, 257, 150);
    make_check("check_orientation", 232, 280, 130);
    make_popup("hor_ver", 368, 279, 70);
    auto* picker = new color_picker();
    place(picker, "fill_color_picker", 484, 279, 150, 22);
    // The run mode is handed over as a function, so the picker can ask for it as it stands later
    // and not as it was when the window was built.
    picker->link_custom_color(&state().cmyk, [this] { return state().run_mode; });
    make_check("flood", 484, 302, 110);
    data_file_ = make_button("data_file", "Data File - 0", 700, 301, 140);
    // A fixed colour needs both the row and its CMYK text, so this popup is wired here and not
    // through popup_items. The setter stores both.
    connect(picker, &color_picker::row_changed, this, [this, picker](int row) {
        if (showing_) return;
        form_->set_fill_color(row, from_qt(picker->color_value(row)));
        changed();
    });
    // A cancelled or missing dialog is passed on as no file, which empties the data lists;
    // changed() then brings the count on the button back to 0.
    connect(data_file_, &QPushButton::clicked, this, [this] {
        form_->load_data_file(choose_data_file ? choose_data_file() : std::nullopt);
        changed();
    });
}

void album_window::build_description_band() {
    // The description line, its place and the hints.
    form_label("margin_label", "Desc. Margin", 52, 327, 80);
    make_text("desc_margin", 134, 326, 46, true);
    make_unit_label(6, 182, 327, Qt::AlignLeft);
    form_label("margin_label1", "Font Size", 210, 327, 58);
    make_text("font_size", 270, 326, 34, false);
    auto* text_label = form_label("olap_label2", "Text", 308, 327, 34, Qt::AlignRight | Qt::AlignVCenter);
    text_label->setStyleSheet(QStringLiteral("color: rgb(0, 138, 57)"));
    // A label has no click signal, so the window watches its events. eventFilter recognises it by
    // the object name "olap_label2", which must stay the same in both places.
    text_label->installEventFilter(this);
    make_text("desc", 344, 326, 496, false)->setAlignment(Qt::AlignLeft);
    make_popup("desc_loc", 52, 350, 130);
    QLabel* tokens =
        form_label("Label13",
                   "[filename], [album], [page], [pageof], [date], [var], [r], [g], [b], [c], [m], "
                   "[y], [k], [w] for auto "
                   "substitution",
                   186, 350, 654);
    QFont hints = tokens->font();
    hints.setPixelSize(12);
    tokens->setFont(hints);
    form_label("Label14", "{variable name} for user input substitution", 186, 368, 654)->setFont(hints);
}

void album_window::build_margin_column() {
    // The page margins in the left column, with Centre Image at the foot.
    const struct {
        const char* label;
        const char* caption;
        const char* field;
    } margin_rows[] = {{"margin_label2", "Binding Margin", "bind_margin"},
                       {"margin_label3", "Extend Image", "extend_image"},
                       {"margin_label4", "Left Margin", "left_margin"},
                       {"margin_label5", "Top Margin", "top_margin"}};
    // The four rows stand at 392, 414, 436 and 458 and take places 7 to 10 in unit_labels_, the
    // last ones there. A fifth row needs the vector in build() enlarged first.
    int y = 392;
    int member = 7;
    for (const auto& r : margin_rows) {
        form_label(r.label, r.caption, 52, y, 96);
        make_text(r.field, 150, y - 1, 50, true);
        make_unit_label(member++, 202, y, Qt::AlignLeft);
        y += 22;
    }
    make_check("centre_image", 60, 500, 120);
}

void album_window::build_foot() {
    // Page selection and cut marks above the action button; the logo right
    // of it.
    auto* clear_saved = make_button("PushButton9", "Clear Saved", 248, 391, 90);
    QLabel* others = form_label("opalabel7", "e.g. 1,5-7,10 or All or Others", 344, 392, 200,
                                Qt::AlignLeft | Qt::AlignVCenter);
    // The form's type sizes count one point to the pixel.
    QFont small = others->font();
    small.setPixelSize(10);
    others->setFont(small);
    form_label("Label1", "Select Pages", 234, 418, 82);
    make_page_field(new page_list_only(), "select_pages", 318, 417, 112);
    make_check("cut_marks", 438, 418, 100);
    auto* save_desc = make_button("PushButton6", "Save Desc.", 544, 417, 80);
    auto* load_desc = make_button("PushButton7", "Load Desc.", 628, 417, 80);
    save_desc->setVisible(false);
    load_desc->setVisible(false);
    auto* logo = make_button("logo_image", "Logo", 667, 462, 80, 20);
    // The canvas reads the path from the settings at each paint, so the Logo button only has to
    // store the path and ask for a repaint.
    logo_canvas_ = new logo_preview([this] { return album().settings().logo; });
    logo_canvas_->setFocusPolicy(Qt::NoFocus);
    logo_canvas_->setVisible(false);
    place(logo_canvas_, "logo_canvas", 759, 463, 50, 66);

    // Hidden fields the run and the script step read.
    auto* profile = make_popup("color_profile", 0, 0, 60);
    profile->setVisible(false);
    form_label("Label12", "RGB Color Space", 0, 0, 100)->setVisible(false);
    // Although never shown, these fields must be built: connect_fields expects a control for every
    // table row, and values shown by show_form go into them too.
    for (const char* hidden : {"album_name", "fill_col"})
        make_text(hidden, 0, 0, 10, false)->setVisible(false);
    for (const char* hidden : {"rows", "columns"}) make_text(hidden, 0, 0, 10, true)->setVisible(false);
    connect(logo, &QPushButton::clicked, this, [this] {
        // Cancelling the dialog removes the logo.
        const auto file = choose_logo ? choose_logo() : std::nullopt;
        album().settings().logo = file ? file->string() : std::string();
        logo_canvas_->update();
    });
    connect(save_desc, &QPushButton::clicked, this, [this] { form_->save_desc(); });
    // The form decides when to ask for values; the window only lends it the dialog as a function.
    // changed() follows because the loaded text replaces the description.
    connect(load_desc, &QPushButton::clicked, this, [this] {
        form_->load_desc([this](const std::string& text) {
            return from_qt(get_variables::run(QStringLiteral("Data for Job Description"), to_qt(text), this));
        });
        changed();
    });
    // The form refers to this same list of saved pages, so emptying it here needs no word to the
    // form.
    connect(clear_saved, &QPushButton::clicked, this, [this] { album().saved().clear(); });
}

// The handlers share one pattern: leave if the window itself is writing, hand the value to the
// setter or the settings, then call changed(). Each lambda copies its table row, so it does not
// depend on the loop variable.
void album_window::connect_fields() {
    // Every control hands its change to the form; the window then shows
    // what the form holds.
    for (const text_item& t : text_items) {
        auto* f = findChild<reporting_line_edit*>(QString::fromLatin1(t.name));
        connect(f, &reporting_line_edit::value_changed, this, [this, t](const QString& v) {
            // show_form writes into these same controls. Without this test its writes would come
            // back as user changes, and the setters and show_form would call each other again.
            if (showing_) return;
            // The member pointer is applied to form_.get() because unique_ptr has no ->* operator.
            if (t.set)
                (form_.get()->*t.set)(from_qt(v));
            else
                t.store(album().settings(), from_qt(v));
            changed();
        });
    }
    for (const length_item& l : length_items) {
        auto* f = findChild<reporting_line_edit*>(QString::fromLatin1(l.name));
        // A length typed with a unit's name is held exactly; the field
        // shows its two decimals.
        f->report_unit_names(true);
        connect(f, &reporting_line_edit::value_changed, this, [this, l](const QString& v) {
            if (showing_) return;
            // Text without a unit of its own is read in the preferred unit. The typed form is kept
            // and not a rounded number, so later conversions start from what the user entered.
            geometry::held_length typed = geometry::held_length::typed(from_qt(v), form_->pref());
            if (l.set)
                (form_.get()->*l.set)(std::move(typed));
            else
                album().settings().*l.member = std::move(typed);
            changed();
        });
    }
    for (const check_item& c : check_items) {
        auto* box = findChild<QCheckBox*>(QString::fromLatin1(c.name));
        connect(box, &QCheckBox::toggled, this, [this, c](bool on) {
            if (showing_) return;
            if (c.set)
                (form_.get()->*c.set)(on);
            else
                album().settings().*c.member = on;
            // album_list keeps its own flag for this tick, so it is told separately. This comes
            // before changed(), so that a refit there already works with the new flag.
            if (c.member == &S::check_orientation) album().list().set_check_orientation(on);
            changed();
            // changed() refreshes the cells only when the rows were refitted. These two ticks
            // rebuild the list in any case.
            if (c.member == &S::split_jpeg || c.member == &S::check_orientation) show_list();
        });
    }
    for (const popup_item& p : popup_items) {
        auto* combo = findChild<QComboBox*>(QString::fromLatin1(p.name));
        connect(combo, &QComboBox::currentIndexChanged, this, [this, p](int row) {
            if (showing_) return;
            // The fit has a rule of its own and must go through the setter. Storing the row
            // directly would leave the controls that depend on it as they were.
            if (p.member == &S::fit) {
                form_->set_fit(row);
            } else if (p.member == &S::unit_menu) {
                // Only code selects the unit: the list's sizes follow it.
                const char* units[] = {"mm", "in", "cm"};
                // A combo box without a current item reports row -1, so the range is checked
                // before indexing the three unit names.
                if (row >= 0 && row < 3) {
                    // The conversion needs the old unit, so cunit_ changes only afterwards. Going
                    // from "mm" to "in" calls change_unit with "mm" and "in" and leaves cunit_ at
                    // "in"; skipping that last step would make the next change start from the
                    // wrong unit.
                    album().list().change_unit(cunit_, units[row]);
                    cunit_ = units[row];
                }
                album().settings().unit_menu = row;
                show_list();
            } else {
                album().settings().*p.member = row;
            }
            changed();
        });
    }
}

// Only a mouse press on the "Text" label is handled here. Everything else goes to tool_window,
// which may watch objects of its own.
bool album_window::eventFilter(QObject* watched, QEvent* event) {
    // "Text" edits the description in the album page description dialog.
    if (watched->objectName() == QStringLiteral("olap_label2") && event->type() == QEvent::MouseButtonPress) {
        // The dialog receives the present description and its result goes through set_desc, so the
        // description's rule runs just as it does for typing in the field.
        form_->set_desc(edit_album_desc(state(), album().settings().desc, this));
        changed();
        return false;
    }
    return tool_window::eventFilter(watched, event);
}

// Fills the state's format names and rebuilds the popup from them. After a failed read the message
// is shown and the popup still lists whatever names the state holds.
void album_window::read_format_file() {
    const album_format_read read = read_album_formats(state(), state().album_formats_folder);
    if (!read.ok) user().message(read.error);
    const QSignalBlocker quiet(set_names_);
    set_names_->clear();
    // "Album Format" keeps row 0, so the format with index i stands at row i + 1; format_chosen
    // reverses that shift.
    set_names_->addItem(QStringLiteral("Album Format"));
    for (const auto& name : state().album_format_name) set_names_->addItem(to_qt(name));
    set_names_->setCurrentIndex(0);
    // A file that gives no description leaves the earlier default in place.
    if (read.desc) form_->default_desc = *read.desc;
}

// Handed to the formats window as its callback. The file is read first, since it supplies the
// default description and resets the popup to row 0; format_chosen(0) then applies the matching
// no-format values and shows everything.
void album_window::read_defaults() {
    read_format_file();
    form_->set_desc(form_->default_desc);
    format_chosen(0);
}

void album_window::set_formats() {
    open_album_defaults(state(), this, [this] { read_defaults(); });
}

void album_window::format_chosen(int row) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Row 0 is the heading, so row 3 takes the name at index 2. Row 0 and any row beyond the names
    // leave the entries empty, and the form still receives the row.
    if (row >= 1 && row - 1 < static_cast<int>(state().album_format_name.size())) {
        const std::string name = state().album_format_name[row - 1];
        entries = album_format_entries(state(), name, name);
    }
    form_->choose_format(row, entries);
    // choose_format starts the list again, so the shared files are dropped with it. engine_to_form
    // then shows the new values and the new list.
    state().files.clear();
    engine_to_form();
    // The sheet width gets the focus with its text selected, so the first digit typed replaces the
    // old value.
    if (auto* f = field("sh_wd")) {
        f->setFocus();
        f->selectAll();
    }
}

// Brings new pictures in. Ticks that the layout calls for are set before the intake, and what the
// intake found out is set after it; both go through the form's setters so that their rules run.
void album_window::take_jpegs(const std::vector<std::filesystem::path>& files, bool replace) {
    album_settings& s = album().settings();
    form_->set_combine_jpegs(true);
    // These are the rows "1+2+1", "2+2+2" and "R+R+R". With "1+1+1", row 2, the split tick stays
    // as the user left it.
    if (s.auto_size == 1 || s.auto_size == 3 || s.auto_size == 4) form_->set_split_jpeg(true);
    const album_intake_result r =
        album().take_jpegs(files, replace ? album_intake_kind::dialog : album_intake_kind::drop, user());
    // The intake reports what it decided and the window applies it. An unset hor_ver means the
    // intake has no opinion, so the present choice stays.
    if (r.split_ticked) form_->set_split_jpeg(true);
    if (r.hor_ver) form_->set_hor_ver(*r.hor_ver);
    engine_to_form();
    // topLevelItem gives null for an index outside the list, so an intake that selected no row
    // changes no selection.
    if (auto* item = file_list_->topLevelItem(r.selected)) {
        showing_ = true;
        file_list_->setCurrentItem(item);
        showing_ = false;
    }
}

void album_window::cell_clicked(QTreeWidgetItem* item, int column) {
    album_list& list = album().list();
    const int row = file_list_->indexOfTopLevelItem(item);
    if (row < 0) return;
    // The row becomes the list's current one before anything else, since the arrows and the remove
    // button act on that. It stays current even when the question below is answered with no.
    list.set_crow(row);
    if (column == 0) {
        if (!user().question("Reset sizes to original ?")) return;
        list.reset_row(row);
        refresh_cells();
    } else if (typed_column(column, album().settings().split_jpeg)) {
        // editItem opens the cell although the list has no edit triggers; it only needs the
        // editable flag that show_list sets on each item.
        file_list_->editItem(item, column);
    }
}

// Called after every change a control hands over. The refit comes first, because show_form also
// writes the page count, which has to match the rows as refitted.
void album_window::changed() {
    // A size, margin or mode the rows were fitted by changed: they follow.
    const bool refitted = album().refit();
    show_form();
    if (refitted) refresh_cells();
}

// Copies settings, enabled states and counts into the controls, and never the other way. It leaves
// showing_ false whatever it was before, so a caller that needs the guard afterwards must set it
// again.
void album_window::show_form() {
    showing_ = true;
    const album_settings& s = album().settings();
    const album_enabled& e = form_->enabled();
    for (const text_item& t : text_items) {
        if (auto* f = findChild<reporting_line_edit*>(QString::fromLatin1(t.name))) show_text(f, t.shown(s));
    }
    for (const length_item& l : length_items) {
        if (auto* f = findChild<reporting_line_edit*>(QString::fromLatin1(l.name)))
            show_text(f, (s.*l.member).text());
    }
    for (const check_item& c : check_items) {
        if (auto* b = findChild<QCheckBox*>(QString::fromLatin1(c.name))) show_tick(b, s.*c.member);
    }
    for (const popup_item& p : popup_items) {
        if (auto* combo = findChild<QComboBox*>(QString::fromLatin1(p.name))) show_index(combo, s.*p.member);
    }
    // A name without a widget is passed over, so a control can be left out of the window without
    // touching the rules in album_form.
    auto enable = [&](const char* name, bool on) {
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(on);
    };
    enable("opa", e.opa);
    enable("save_opa_button", e.opa_buttons);
    enable("load_opa_button", e.opa_buttons);
    for (const char* f : {"opa_dia", "s_margin", "t_margin", "w_margin", "ex_pages"}) enable(f, e.opa_fields);
    for (QLabel* l : opa_labels_) l->setStyleSheet(e.opa_fields ? black : grey);
    // These are the unit labels of the four OPA lengths. The colour comes from a style sheet, so
    // it is set explicitly along with the enabled state.
    for (int i = 2; i <= 5; ++i) {
        unit_labels_[i]->setStyleSheet(e.opa_fields ? black : grey);
        unit_labels_[i]->setEnabled(e.opa_fields);
    }
    // Of the OPA captions only these four are also disabled; "opalabel4" and "opalabel5" just
    // change colour with the rest.
    for (const char* l : {"opalabel1", "opalabel2", "opalabel3", "opalabel6"}) enable(l, e.opa_fields);
    enable("flood", e.flood);
    enable("fill_color_picker", e.fill_color_picker);
    enable("auto_size", e.auto_size);
    enable("blanks", e.blanks);
    enable("extend_image", e.extend_image);
    enable("hor_ver", e.hor_ver);
    enable("album_name", e.album_name);
    // The picker has its own way of staying quiet, asked for here in addition to the showing_
    // guard that its handler tests.
    if (auto* picker = findChild<color_picker*>(QStringLiteral("fill_color_picker")))
        picker->select_row(s.fill_color_picker, change_report::silent);
    // Counts the lines held, so three lines give "Data File - 3", and no data file gives 0.
    data_file_->setText(QStringLiteral("Data File - %1").arg(s.var_data.size()));
    for (QLabel* l : unit_labels_) l->setText(to_qt(state().pref_unit));
    total_->setText(QString::number(album().list().total_pages()));
    showing_ = false;
}

// Rebuilds all items from album_list, which is needed when rows were added, removed or moved. For
// changed cell texts alone refresh_cells is enough and keeps the items.
void album_window::show_list() {
    showing_ = true;
    const album_list& list = album().list();
    file_list_->clear();
    for (const album_row& row : list.rows()) {
        QStringList cells;
        for (const auto& c : row.cells) cells << to_qt(c);
        auto* item = new QTreeWidgetItem(file_list_, cells);
        // Cells open for editing only where a click asks for it.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Adds the bold type and the page count. refresh_cells calls back into show_list when the
    // counts differ, but there is now one item for each row, so the two cannot go round in a
    // circle.
    refresh_cells();
    // With an empty list there is no such item and nothing is selected.
    if (auto* item = file_list_->topLevelItem(static_cast<int>(list.crow())))
        file_list_->setCurrentItem(item);
    // The shared file list follows the rows. Code that must keep other files there, such as the
    // constructor and do_action, copies them before showing the list and puts them back after.
    state().files = list.files();
    showing_ = false;
}

void album_window::refresh_cells() {
    const album_list& list = album().list();
    // When the number of rows no longer matches, the indexes below would pair the wrong item and
    // row, so the whole list is built anew.
    if (file_list_->topLevelItemCount() != static_cast<int>(list.rows().size())) {
        show_list();
        return;
    }
    // This may run inside show_list, which still needs its guard, so the earlier value is restored
    // at the end and not simply set to false.
    const bool was = showing_;
    showing_ = true;
    for (int r = 0; r < file_list_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = file_list_->topLevelItem(r);
        const album_row& row = list.rows()[r];
        for (int c = 0; c < 10; ++c) {
            const QString t = to_qt(row.cells[c]);
            // Only cells whose text differs are written, so an edit touches no more than the cells
            // album_list altered.
            if (item->text(c) != t) item->setText(c, t);
            QFont f = item->font(c);
            if (f.bold() != row.bold) {
                f.setBold(row.bold);
                item->setFont(c, f);
            }
        }
    }
    total_->setText(QString::number(list.total_pages()));
    state().files = list.files();
    showing_ = was;
}

void album_window::form_to_engine() {
    // Every change reached the form as it was made; nothing to gather.
}

void album_window::engine_to_form() {
    show_form();
    show_list();
}

void album_window::showEvent(QShowEvent* event) {
    // A replayed step is loaded when the window first shows; its values
    // then pass through the form, so every rule they touch runs.
    const album_settings before = album().settings();
    // The base class loads the step during this call, straight into the settings. The copy taken
    // before it is the only record of how the window stood.
    tool_window::showEvent(event);
    // A window can be shown more than once, for instance after being hidden; replayed_ makes sure
    // the step is applied a single time.
    if (replayed_ || !base::same_text(state().run_mode, "r")) return;
    replayed_ = true;
    const album_settings step = album().settings();
    // The setters run their rule only when a value differs from the one held. Replaying onto the
    // loaded values would find no differences and run nothing, so the earlier settings are put
    // back first.
    album().settings() = before;
    form_->replay(step, album().replayed_line());
    // The rows are built from the step's files once its settings stand, by
    // the intake the window's own list uses.
    album().take_replayed_jpegs();
    // The replay works without the unit popup's handler, so the window's note of the list's unit
    // is taken afresh from the engine.
    cunit_ = album().unit();
    engine_to_form();
}

// Runs the album with the window's dialogs lent to the engine: one asks for the album's name, the
// other for the values of variables. The controls are shown anew even when the run did not finish.
void album_window::do_action() {
    const album_run_result run =
        album().start(user(), ask_name, [this](const std::string& title, const std::string& text) {
            return from_qt(get_variables::run(to_qt(title), to_qt(text), this));
        });
    // Showing the rows puts their files back into the shared list; a script
    // hands the run's outputs to its next step instead.
    const std::vector<std::filesystem::path> handed_on = state().files;
    engine_to_form();
    // In a run started by hand the mode is empty, and the files of the rows stay in the shared
    // list.
    if (!state().run_mode.empty()) state().files = handed_on;
    // An unfinished run opens nothing and leaves `wait` set, so a paused step stays open for
    // another try.
    if (!run.finished) return;
    std::error_code ec;
    // Only the last file written is opened. The error code form of exists() reports a failed check
    // as false instead of throwing.
    if (state().view_imposed && !run.written.empty() && std::filesystem::exists(run.written.back(), ec))
        opener().open(run.written.back());
    // A step the user resumed after a pause hands the script on once run.
    if (base::same_text(state().run_mode, "r") && state().wait) {
        // The wait is ended before the window closes, so that whatever follows the close already
        // finds the step no longer waiting.
        state().wait = false;
        close();
    }
}

// Decodes the whole picture and not just its header, so the answer is the size that decoding
// really yields, and a file that cannot be decoded gives no size at all.
std::optional<album_pixel_size> decoded_jpeg_size(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    // With the transform off, an orientation tag does not swap the sides: pixels stored as 4000 by
    // 3000 are reported that way even if the tag says to turn the picture upright.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return album_pixel_size{picture.width(), picture.height()};
}

std::unique_ptr<QDialog> make_album_window(QWidget* parent, app_state& state) {
    return std::make_unique<album_window>(parent, state);
}

}  // namespace orvane::ui
