/*
 * Builds a dialog whose buttons run stream decoders and encoders over one shared working text,
 * kept in content_ as one Latin-1 character per byte. The coding actions write their result back
 * through set_content_bytes, so the output of one button can serve as the input of the next. Files
 * named in a field pass through read_named_file, which reports its own failures, so its callers
 * just return on an empty result. Messages and file dialogs go through hooks_, which the
 * constructor completes before it builds the controls.
 */
#include "tools/inspect/stream_test_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include "base/file_io.h"
#include "pdf/reader/filters.h"
#include "tools/inspect/stream_test.h"
#include "ui/cancel_key.h"
#include "ui/caption_fit.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"

namespace orvane::ui {
namespace {

// The explicit length keeps a zero byte in the data from ending the text early.
QString text_of(std::string_view bytes) {
    // The working text holds bytes: one character per byte, both ways.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::filesystem::path path_of(const QString& file) { return std::filesystem::path(file.toStdString()); }

// One matching entry is enough: it must be a local file whose name ends in .pdf in any case, so
// "A.PDF" passes. The test reads the name only and never opens the file.
bool is_pdf_drop(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return false;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(".pdf", Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace

// Passes empty hooks on, so the other constructor fills in every default.
stream_test_window::stream_test_window(std::filesystem::path desktop, QWidget* parent)
    : stream_test_window(std::move(desktop), hooks{}, parent) {}

stream_test_window::stream_test_window(std::filesystem::path desktop, hooks with, QWidget* parent)
    : QDialog(parent), desktop_(std::move(desktop)), hooks_(std::move(with)) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    // Each hook is tested by itself, so a test can replace one and keep the defaults of the
    // others. The defaults capture this and are stored in the window itself.
    if (!hooks_.message) hooks_.message = [this](const QString& text) { show_message(this, text); };
    if (!hooks_.open_text_file) {
        // Qt's file dialogs return an empty string when cancelled, which is what encode_hex and
        // save_content test for.
        hooks_.open_text_file = [this] {
            return QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(desktop_.string()),
                                                "Text (*.txt);;All files (*)");
        };
    }
    if (!hooks_.save_text_file) {
        hooks_.save_text_file = [this](const QString& proposed) {
            // Joining the proposed name to the desktop folder makes the dialog open there with the
            // name filled in.
            return QFileDialog::getSaveFileName(
                this, QString(), QString::fromStdString((desktop_ / proposed.toStdString()).string()),
                "Text (*.txt)");
        };
    }
    // The names listed below are the object names that build() sets, so the controls must exist
    // first, and renaming a control means changing the list too.
    build();
    // The order the controls were always made in.
    chain_tabs(this, {"PushButton1", "filename", "a_list", "content", "PushButton2", "file_ref",
                      "PushButton3", "PushButton4", "location", "PushButton5", "PushButton6", "TextField1",
                      "PushButton7", "PushButton8"});
}

void stream_test_window::build() {
    setWindowTitle("Untitled");
    // CustomizeWindowHint turns off the default title bar hints, so only the title, close and
    // minimise hints named here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // The controls have fixed positions and no layout, so resizing the window neither moves nor
    // stretches them. They are placed to fit this starting size.
    resize(600, 400);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto button = [this](const char* name, const char* caption, QRect place,
                         void (stream_test_window::*action)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(place);
        // Buttons in a QDialog are autoDefault unless told otherwise, and Enter would then press
        // whichever one had the focus instead of the default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto field = [this](const char* name, const QString& text, QRect place) {
        auto* f = new QLineEdit(text, this);
        f->setObjectName(name);
        f->setGeometry(place);
        return f;
    };

    inflate_pdf_xref_button_ =
        button("PushButton1", "Inflate PDF Xref", {288, 27, 117, 20}, &stream_test_window::inflate_pdf_xref);
    filename_ = field("filename", "Drop file to inflate", {148, 26, 126, 22});
    filename_->setAcceptDrops(true);
    // The filter sees drag and drop events before the line edit does, whose own handling would
    // insert the dropped data as text.
    filename_->installEventFilter(this);

    a_list_ = new QTreeWidget(this);
    a_list_->setObjectName("a_list");
    a_list_->setGeometry(172, 60, 218, 100);
    // The three columns match the texts 0 to 2 that decode_xref sets on each row.
    a_list_->setColumnCount(3);
    a_list_->setHeaderLabels({"Number", "Location", "Type"});
    a_list_->setRootIsDecorated(false);
    a_list_->setColumnWidth(0, 60);
    a_list_->setColumnWidth(1, 100);
    a_list_->setColumnWidth(2, 40);

    content_ = new QPlainTextEdit(this);
    content_->setObjectName("content");
    content_->setGeometry(116, 291, 368, 100);
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content_->setPlainText(text_of(inspect::stream_test_initial_text));

    inflate_button_ =
        button("PushButton2", "Inflate", {300, 258, 125, 20}, &stream_test_window::inflate_file);
    // Enter in a one-line field presses this button, whichever field has the focus.
    inflate_button_->setDefault(true);
    file_ref_ = field("file_ref", "png2.txt", {162, 257, 126, 22});
    ascii85_button_ =
        button("PushButton3", "ASCII85", {31, 255, 80, 20}, &stream_test_window::encode_ascii85);
    decode_button_ = button("PushButton4", "Decode", {31, 287, 80, 20}, &stream_test_window::decode_ascii85);
    location_ = field("location", QString(), {31, 217, 80, 22});
    slice_button_ = button("PushButton5", "Untitled", {128, 218, 80, 20}, &stream_test_window::show_slice);
    inflate_xref_button_ =
        button("PushButton6", "Inflate Xref", {417, 60, 117, 20}, &stream_test_window::inflate_xref_at);
    text_field1_ = field("TextField1", QString(), {417, 27, 117, 22});
    encode_hex_button_ =
        button("PushButton7", "Encode Hex", {444, 258, 125, 20}, &stream_test_window::encode_hex);
    save_content_button_ =
        button("PushButton8", "Save Content", {444, 226, 125, 20}, &stream_test_window::save_content);
}

void stream_test_window::say(const QString& text) { hooks_.message(text); }

// The reverse of text_of. A typed or pasted character above U+00FF has no Latin-1 byte, so its
// value is not kept.
std::string stream_test_window::content_bytes() const {
    const QByteArray bytes = content_->toPlainText().toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void stream_test_window::set_content_bytes(const std::string& bytes) {
    content_->setPlainText(text_of(bytes));
}

void stream_test_window::keyPressEvent(QKeyEvent* event) {
    // This has to come first, because QDialog's own handler rejects the dialog on Escape.
    if (swallow_cancel_key(event)) return;
    QDialog::keyPressEvent(event);
}

bool stream_test_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filename_) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (is_pdf_drop(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Accepted or refused, the event stops here, so the line edit cannot overrule the
            // answer.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData() != nullptr) filename_drop(*drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the first local file only, so a drop of three files gives one name. read_named_file later
// looks that name up in desktop_, not in the folder it was dragged from.
void stream_test_window::filename_drop(const QMimeData& dropped) {
    filename_->setText("Drop file to inflate");
    for (const QUrl& url : dropped.urls()) {
        if (url.isLocalFile()) {
            filename_->setText(QFileInfo(url.toLocalFile()).fileName());
            return;
        }
    }
}

// The checks run from cheapest to dearest and each failure gives exactly one message, so callers
// must not add their own.
std::optional<std::string> stream_test_window::read_named_file(const QString& name) {
    if (name.isEmpty()) {
        say("Filename cannot be blank.");
        return std::nullopt;
    }
    const std::string plain = name.toStdString();
    // The fields name a file on the desktop; a path could reach anywhere.
    if (!base::is_safe_file_name(plain)) {
        say("Enter a file name, not a path.");
        return std::nullopt;
    }
    const auto file = desktop_ / plain;
    // With an error_code the lookup returns false instead of throwing, so a path that cannot be
    // examined counts as not existing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        say("File does not exist.");
        return std::nullopt;
    }
    auto bytes = base::read_file(file);
    if (!bytes) say("The file could not be read.");
    return bytes;
}

// An empty offset means the position is taken from the file's startxref; a given one is used as it
// stands.
void stream_test_window::decode_xref(std::optional<std::int64_t> offset) {
    const auto file = read_named_file(filename_->text());
    if (!file) return;
    if (!offset) {
        offset = inspect::startxref_offset(*file);
        if (!offset) {
            say("No startxref found in the file.");
            return;
        }
    }
    // Text, rows and message are handled independently, so a result that carries a message can
    // still show what was decoded.
    const auto decoded = inspect::decode_xref_at(*file, *offset);
    if (decoded.object_text) set_content_bytes(*decoded.object_text);
    for (const auto& row : decoded.rows) {
        // Constructing the item with the tree as parent appends it and hands over ownership, so no
        // add call or delete is needed.
        auto* item = new QTreeWidgetItem(a_list_);
        item->setText(0, QString::number(row.number));
        item->setText(1, QString::fromStdString(inspect::location_text(row)));
        item->setText(2, QString::fromStdString(std::string(inspect::type_letter(row.type))));
    }
    if (!decoded.message.empty()) say(QString::fromStdString(decoded.message));
}

void stream_test_window::inflate_pdf_xref() { decode_xref(std::nullopt); }

void stream_test_window::inflate_xref_at() {
    // The number is always passed as a present offset, so this path never falls back to startxref.
    decode_xref(inspect::leading_number(text_field1_->text().toStdString()));
}

void stream_test_window::inflate_file() {
    const auto file = read_named_file(file_ref_->text());
    if (!file) return;
    const auto r = pdf::inflate(*file);
    // The bytes are shown before ok is tested, so whatever a failed inflate returned is on view
    // behind the message.
    set_content_bytes(r.bytes);
    if (!r.ok) say(QString::fromStdString(r.error));
}

// Replaces the text in place, so pressing the button twice encodes twice.
void stream_test_window::encode_ascii85() { set_content_bytes(pdf::ascii85_encode(content_bytes())); }

void stream_test_window::decode_ascii85() {
    const auto r = pdf::ascii85_decode(content_bytes());
    set_content_bytes(r.bytes);
    if (!r.ok) say(QString::fromStdString(r.error));
}

// Positions count from 1 and at most 100 characters are shown. In a text of 250 characters, 201
// becomes index 200 and shows the last 50.
void stream_test_window::show_slice() {
    const QString text = content_->toPlainText();
    std::int64_t position = inspect::leading_number(location_->text().toStdString());
    if (position < 1) position = 1;
    // An empty text always ends up here, since the position is at least 1 and the size is 0.
    if (position > text.size()) {
        say(QString());
        return;
    }
    say(text.mid(static_cast<qsizetype>(position - 1), 100));
}

void stream_test_window::encode_hex() {
    content_->clear();
    // Draws the emptied box at once; otherwise it would wait for the event loop. The text is
    // cleared before the choice, so cancelling leaves it empty.
    content_->repaint();
    const QString chosen = hooks_.open_text_file();
    if (chosen.isEmpty()) return;
    const auto source = path_of(chosen);
    const auto bytes = base::read_file(source);
    if (!bytes) {
        say("File does not exist.");
        return;
    }
    const std::string name = inspect::hex_copy_name(source.filename().string());
    const std::string hex = inspect::hex_text(*bytes);
    // Shown before the file is written, so the hex text stays available if writing fails.
    set_content_bytes(hex);
    const auto written = base::write_file_atomic(source.parent_path() / name, hex);
    if (!written.ok) {
        say(QString("The file %1 could not be written (error %2).")
                .arg(QString::fromStdString(name))
                .arg(written.error_code));
        return;
    }
    say("File " + QString::fromStdString(name) + " created in the same folder.");
}

void stream_test_window::save_content() {
    const QString chosen = hooks_.save_text_file("Untitled.txt");
    if (chosen.isEmpty()) return;
    const auto written = base::write_file_atomic(path_of(chosen), content_bytes());
    if (!written.ok) {
        say(QString("The file could not be written (error %1).").arg(written.error_code));
        return;
    }
    // Reached only after a successful write; cancelling or a failed write keeps the text.
    content_->clear();
}

}  // namespace orvane::ui
