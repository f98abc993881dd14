#pragma once
// The hidden stream test window: decodes a file's cross-reference stream
// into a list, inflates a file of zlib data, ASCII85-codes its working text,
// shows a slice of it, writes a hexadecimal copy of a text file and saves
// the text. It is no tool window: the main menu shows it modally and does
// not list it among the open windows.
//
// Files named in its fields are looked up in the desktop folder by name
// only; a name with a path separator or ".." is refused.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>
#include <QString>

class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace orvane::ui {

// The key under which the window table holds this window; FLATE TEST shows
// it without listing it in openwindows.
inline constexpr const char* stream_test_window_key = "flate";

class stream_test_window : public QDialog {
    Q_OBJECT

public:
    // What the window asks of the desktop; tests replace these. Left empty,
    // they are message boxes and the platform's file dialogs.
    struct hooks {
        std::function<void(const QString&)> message;
        // The text file for "Encode Hex"; empty when cancelled.
        std::function<QString()> open_text_file;
        // The file for "Save Content", proposing a name; empty when cancelled.
        std::function<QString(const QString& proposed)> save_text_file;
    };

    explicit stream_test_window(std::filesystem::path desktop, QWidget* parent = nullptr);
    stream_test_window(std::filesystem::path desktop, hooks with, QWidget* parent = nullptr);

    // What a drop on the file name field does: the field shows the dropped
    // file's name (not its path), or "Drop file to inflate" without a file.
    void filename_drop(const QMimeData& dropped);

    // The button actions, callable as if pressed.
    void inflate_pdf_xref();  // "Inflate PDF Xref"
    void inflate_file();      // "Inflate"
    void encode_ascii85();    // "ASCII85"
    void decode_ascii85();    // "Decode"
    void show_slice();        // "Untitled"
    void inflate_xref_at();   // "Inflate Xref"
    void encode_hex();        // "Encode Hex"
    void save_content();      // "Save Content"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes nothing here: the window has no Cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void say(const QString& text);
    // The file named by a field, read from the desktop; nullopt after a message.
    std::optional<std::string> read_named_file(const QString& name);
    void decode_xref(std::optional<std::int64_t> offset);
    std::string content_bytes() const;
    void set_content_bytes(const std::string& bytes);

    std::filesystem::path desktop_;
    hooks hooks_;

    QPushButton* inflate_pdf_xref_button_ = nullptr;  // PushButton1
    QLineEdit* filename_ = nullptr;
    QTreeWidget* a_list_ = nullptr;
    QPlainTextEdit* content_ = nullptr;
    QPushButton* inflate_button_ = nullptr;  // PushButton2
    QLineEdit* file_ref_ = nullptr;
    QPushButton* ascii85_button_ = nullptr;  // PushButton3
    QPushButton* decode_button_ = nullptr;   // PushButton4
    QLineEdit* location_ = nullptr;
    QPushButton* slice_button_ = nullptr;         // PushButton5
    QPushButton* inflate_xref_button_ = nullptr;  // PushButton6
    QLineEdit* text_field1_ = nullptr;
    QPushButton* encode_hex_button_ = nullptr;    // PushButton7
    QPushButton* save_content_button_ = nullptr;  // PushButton8
};

}  // namespace orvane::ui
