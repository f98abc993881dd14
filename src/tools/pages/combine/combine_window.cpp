/*
 * Builds the combine tool's form and keeps it in step with the engine, which owns the file list
 * and the settings. A change to the list or to a mode box goes to the engine first, and the
 * controls are then refilled from what the engine holds, so a refusal or a side effect on other
 * boxes becomes visible. The name sort and the page fields are simply stored as they change.
 * Refilling the controls fires the same Qt signals as a user's click, so a flag held during the
 * refill keeps those signals from being written back.
 */
#include "tools/pages/combine/combine_window.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "base/file_io.h"
#include "base/text_compare.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

namespace {

namespace fs = std::filesystem;

// Takes the local files of a drag in the order of its URLs; being local is the only test, and the
// extension is not looked at. Missing data or data without URLs gives an empty list, which the
// three drag handlers read as nothing to accept.
std::vector<fs::path> pdf_files(const QMimeData* data) {
    std::vector<fs::path> out;
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) out.emplace_back(url.toLocalFile().toStdString());
    return out;
}

// The position in this array is the box's index everywhere: boxes_, the names, captions and places
// in build_controls, and the values in show_list all follow the same order. Index 3 is last_insert
// in each of them, so a new or moved box must change them together.
constexpr combine_box box_order[] = {combine_box::odd_even, combine_box::last_interleave,
                                     combine_box::last_pdf, combine_box::last_insert,
                                     combine_box::last_replace};

}  // namespace

combine_list_view::combine_list_view(QWidget* parent) : QTreeWidget(parent) {
    setAcceptDrops(true);
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Files to combine"), QString()});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnWidth(0, 482);
}

void combine_list_view::dragEnterEvent(QDragEnterEvent* event) {
    if (!pdf_files(event->mimeData()).empty()) event->acceptProposedAction();
}

// Overridden as well as the enter event, because the base view judges each move by its own item
// model and could turn down a drag that was accepted on entry.
void combine_list_view::dragMoveEvent(QDragMoveEvent* event) {
    if (!pdf_files(event->mimeData()).empty()) event->acceptProposedAction();
}

// The base handler is not called, so the tree inserts no item of its own; rows appear only when
// the window has passed the files to the engine and refilled the list.
void combine_list_view::dropEvent(QDropEvent* event) {
    const auto files = pdf_files(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    emit files_dropped(files);
}

combine_window::combine_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, combine_description(), std::make_unique<combine_engine>(state)) {
    tab_panel()->setTabText(0, QStringLiteral("COMBINE PDF"));
    build_controls();
    // The sort and the file row over the list, the list, its buttons
    // beside it, then the choices below row by row.
    declare_tab_order({"name_sort", "PushButton4", "PushButton5", "file_list", "PushButton1", "PushButton2",
                       "PushButton3", "constant", "odd_even", "last_insert", "after", "last_interleave",
                       "last_replace", "replace_page", "last_pdf"});
    // The files come first; the page fields belong to modes not chosen yet.
    open_focus_in(this, findChild<QWidget*>(QStringLiteral("PushButton4")));
    // "Constant Files" only while a script is recorded.
    constant_->setVisible(base::same_text(state.run_mode, "n"));
    // Comes after build_controls, since it writes to every control created there.
    show_list();
}

// The cast holds because the constructor hands the base window a combine_engine and nothing else.
combine_engine& combine_window::combine() { return static_cast<combine_engine&>(engine()); }

void combine_window::build_controls() {
    name_sort_ = new QCheckBox(QStringLiteral("Sort by File name"));
    QFont bold = name_sort_->font();
    bold.setBold(true);
    name_sort_->setFont(bold);
    place(name_sort_, "name_sort", 370, 80, 160, 20);
    auto* select = form_push("PushButton4", "Select files to combine", 300, 105, 260, 26);
    auto* clear = form_push("PushButton5", "C", 565, 105, 30, 26);
    file_list_ = new combine_list_view();
    place(file_list_, "file_list", 200, 135, 500, 114);
    auto* minus = form_push("PushButton1", "-", 705, 135, 30, 24);
    auto* up = form_push("PushButton2", "^", 705, 162, 30, 24);
    auto* down = form_push("PushButton3", "v", 705, 189, 30, 24);
    constant_ = new QCheckBox(QStringLiteral("Constant Files"));
    place(constant_, "constant", 705, 222, 120, 20);
    const char* names[] = {"odd_even", "last_interleave", "last_pdf", "last_insert", "last_replace"};
    // Qt reads a single ampersand in a caption as a shortcut mark, so the doubled one is what
    // shows as "Odd & Even".
    const char* captions[] = {"Interleave Files as Odd && Even", "Interleave page from Last PDF",
                              "Combine each PDF with last PDF", "Insert Second PDF after", "Replace"};
    const QRect places[] = {{200, 260, 240, 20},
                            {200, 285, 240, 20},
                            {200, 310, 240, 20},
                            {470, 260, 170, 20},
                            {470, 285, 80, 20}};
    for (int i = 0; i < 5; ++i) {
        boxes_[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        place(boxes_[i], names[i], places[i].x(), places[i].y(), places[i].width(), places[i].height());
        const combine_box b = box_order[i];
        // The box's enum value is captured by copy, as the loop's local is gone by the time the
        // signal fires.
        connect(boxes_[i], &QCheckBox::toggled, this, [this, b](bool on) { mode_box_changed(b, on); });
    }
    after_ = new QLineEdit();
    place(after_, "after", 645, 259, 55, 22);
    replace_page_ = new QLineEdit();
    place(replace_page_, "replace_page", 555, 284, 55, 22);
    auto* with = new QLabel(QStringLiteral("with Second PDF"));
    place(with, "Label1", 615, 285, 120, 20);

    connect(file_list_, &combine_list_view::files_dropped, this,
            [this](const auto& files) { drop_files(files); });
    connect(file_list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        // The row index is taken before show_list, which deletes every item, this one included.
        // The constant tick is not part of the settings; it is read at the moment of the click.
        combine().list().click(file_list_->indexOfTopLevelItem(item), column, constant_->isChecked());
        show_list();
    });
    connect(select, &QPushButton::clicked, this, [this] {
        std::vector<fs::path> chosen;
        if (choose_files_) {
            chosen = choose_files_(this);
        } else {
            const QStringList picked =
                QFileDialog::getOpenFileNames(this, QStringLiteral("Select PDF files to combine"),
                                              QString::fromStdString(base::user_desktop_folder().string()),
                                              QStringLiteral("PDF (*.pdf *.PDF)"));
            for (const QString& f : picked) chosen.emplace_back(f.toStdString());
        }
        combine().list().add_chosen(chosen, name_sort_->isChecked());
        show_list();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        combine().list().clear();
        show_list();
    });
    connect(minus, &QPushButton::clicked, this, [this] {
        combine().list().remove_current();
        show_list();
    });
    connect(up, &QPushButton::clicked, this, [this] {
        combine().list().move_up();
        show_list();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        combine().list().move_down();
        show_list();
    });
    // The tick is only stored here; the list is not reordered until files are next added or
    // dropped, when the box's state goes along with them.
    connect(name_sort_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) combine().settings().name_sort = on;
    });
    connect(after_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) combine().settings().after = t.toStdString();
    });
    connect(replace_page_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) combine().settings().replace_page = t.toStdString();
    });
}

// set_mode_box may change other boxes and the page fields too, so the whole form is refilled
// whether the tick was accepted or not. Ticking last_insert with one row, for instance, comes back
// as a refusal: show_list takes the tick off again, and then the message appears.
void combine_window::mode_box_changed(combine_box box, bool ticked) {
    // A replay's boxes stand as its step loaded them.
    if (showing_ || base::same_text(state().run_mode, "r")) return;
    auto& s = combine().settings();
    const auto refusal = set_mode_box(s, box, ticked, combine().list().size());
    show_list();
    if (refusal) {
        user().message(*refusal);
        return;
    }
    // Must follow show_list, which enables the field; a disabled field would not take the focus.
    if (ticked && box == combine_box::last_insert) after_->setFocus();
    if (ticked && box == combine_box::last_replace) replace_page_->setFocus();
}

void combine_window::drop_files(const std::vector<fs::path>& files) {
    combine().list().drop(files, name_sort_->isChecked());
    show_list();
}

// Rebuilds the rows and controls from the engine. showing_ has to stay true until the last control
// is set: otherwise setChecked on the first changed box would enter mode_box_changed and alter the
// settings halfway through the refill.
void combine_window::show_list() {
    showing_ = true;
    const auto& list = combine().list();
    file_list_->clear();
    for (const auto& row : list.rows()) {
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(row.name), QString::fromStdString(row.path)});
        QFont f = item->font(0);
        // One font serves both columns, so the weight is set outright for each; a constant row
        // with an unmarked path gets a bold name and a plain path.
        f.setBold(row.constant);
        item->setFont(0, f);
        f.setBold(row.path_marked);
        item->setFont(1, f);
        file_list_->addTopLevelItem(item);
    }
    // topLevelItem gives null for an index outside the rows, so an empty list simply has no
    // current item.
    if (auto* current = file_list_->topLevelItem(list.current())) file_list_->setCurrentItem(current);
    const auto& s = combine().settings();
    name_sort_->setChecked(s.name_sort);
    const bool values[] = {s.odd_even, s.last_interleave, s.last_pdf, s.last_insert, s.last_replace};
    for (int i = 0; i < 5; ++i) boxes_[i]->setChecked(values[i]);
    // Written only when the text differs, because setText moves the cursor to the end and drops
    // the field's undo history.
    if (after_->text().toStdString() != s.after.text())
        after_->setText(QString::fromStdString(s.after.text()));
    if (replace_page_->text().toStdString() != s.replace_page)
        replace_page_->setText(QString::fromStdString(s.replace_page));
    after_->setEnabled(s.after_enabled);
    replace_page_->setEnabled(s.replace_enabled);
    showing_ = false;
}

// The form is refilled before a possible close, so a window that stays open shows the list and
// settings as the run left them.
void combine_window::do_action() {
    const bool close_now = combine().run(user(), opener());
    show_list();
    if (close_now) close();
}

std::unique_ptr<QDialog> make_combine_window(QWidget* parent, app_state& state) {
    return std::make_unique<combine_window>(parent, state);
}

}  // namespace orvane::ui
