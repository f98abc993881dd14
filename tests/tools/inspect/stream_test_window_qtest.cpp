// The stream test window on the offscreen platform: its controls, the
// decoding buttons on files in a stand-in desktop folder, and the refusals.
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include "pdf/reader/filters.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "tools/inspect/stream_test.h"
#include "tools/inspect/stream_test_window.h"

using orvane::ui::stream_test_window;
namespace test = orvane::test;

namespace {

// One Latin-1 byte becomes one character, so the 269 bytes of the text give 269 characters. The
// slice test below counts its positions on that.
const QString initial_text =
    QString::fromLatin1(orvane::inspect::stream_test_initial_text.data(),
                        static_cast<qsizetype>(orvane::inspect::stream_test_initial_text.size()));

// A window on a temporary desktop whose messages and dialogs are recorded.
struct harness {
    // Members are built in the order they are declared: the folder exists before the window is
    // given its path, and the strings exist before any hook can touch them. The window goes last,
    // so it is also the first to be destroyed.
    test::temp_folder desktop;
    QStringList messages;
    QString open_answer;
    QString save_answer;
    QString proposed;
    stream_test_window window;

    // The hooks read the answers when they are called, so a test sets open_answer or save_answer
    // just before it presses a button. An empty answer plays a cancelled dialog. The lambdas hold
    // this, so a harness must stay where it was built.
    harness()
        : window(desktop.path(), stream_test_window::hooks{[this](const QString& text) { messages << text; },
                                                           [this] { return open_answer; },
                                                           [this](const QString& name) {
                                                               // The proposed name is kept even when the answer is
                                                               // empty, which lets a test check it on a cancelled
                                                               // save.
                                                               proposed = name;
                                                               return save_answer;
                                                           }}) {}

    template <class T>
    T* get(const char* name) {
        // Finds a control by object name and type, and gives null when there is none. The helpers
        // below use the result unchecked, so a renamed control crashes them; the first test looks
        // for null itself.
        return window.findChild<T*>(name);
    }
    // click() runs the connected slots before it returns, so a test can read the outcome on its
    // next line without an event loop.
    void press(const char* name) { get<QPushButton>(name)->click(); }
    QString content() { return get<QPlainTextEdit>("content")->toPlainText(); }
    QTreeWidget* list() { return get<QTreeWidget>("a_list"); }
    // Joins the three columns in the list's order, number, location and type, as in "0|0|F". The
    // index must be below the item count, since topLevelItem gives null beyond it.
    QString row(int i) {
        auto* item = list()->topLevelItem(i);
        return item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
    void put(const std::string& name, const std::string& bytes) { test::write_bytes(desktop / name, bytes); }
};

// The builder's file is turned into the form whose cross-reference is a stream, the kind that the
// "Inflate PDF Xref" button can list.
std::string xref_stream_pdf(int pages) {
    test::pdf_builder b;
    for (int k = 0; k < pages; ++k) b.add_page(test::page_spec{});
    return test::to_form(b.build(), test::pdf_form::xref_stream);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds a fresh harness, so no
// text, list row or file carries over to the next.
class stream_test_window_test : public QObject {
    Q_OBJECT

private slots:
    void starts_with_its_controls_in_place() {
        harness h;
        QCOMPARE(h.window.windowTitle(), QString("Untitled"));
        QCOMPARE(h.window.size(), QSize(600, 400));
        QCOMPARE(h.window.minimumSize(), QSize(64, 64));
        // Places are left, top, width and height inside the window. The object names are the
        // handles by which the other tests press these buttons, so a name changed here must change
        // there too.
        const struct {
            const char* name;
            const char* caption;
            QRect place;
        } buttons[] = {
            {"PushButton1", "Inflate PDF Xref", {288, 27, 117, 20}},
            {"PushButton2", "Inflate", {300, 258, 125, 20}},
            {"PushButton3", "ASCII85", {31, 255, 80, 20}},
            {"PushButton4", "Decode", {31, 287, 80, 20}},
            {"PushButton5", "Untitled", {128, 218, 80, 20}},
            {"PushButton6", "Inflate Xref", {417, 60, 117, 20}},
            {"PushButton7", "Encode Hex", {444, 258, 125, 20}},
            {"PushButton8", "Save Content", {444, 226, 125, 20}},
        };
        for (const auto& b : buttons) {
            auto* button = h.get<QPushButton>(b.name);
            QVERIFY2(button != nullptr, b.name);
            QCOMPARE(button->text(), QString(b.caption));
            QCOMPARE(button->geometry(), b.place);
        }
        QCOMPARE(h.get<QLineEdit>("filename")->text(), QString("Drop file to inflate"));
        // The inflate test relies on this default: it writes png2.txt and presses the button
        // without filling in the field.
        QCOMPARE(h.get<QLineEdit>("file_ref")->text(), QString("png2.txt"));
        QCOMPARE(h.get<QLineEdit>("location")->text(), QString());
        QCOMPARE(h.get<QLineEdit>("TextField1")->text(), QString());
        QCOMPARE(h.content(), initial_text);
        QCOMPARE(h.content().size(), 269);
        QCOMPARE(h.list()->columnCount(), 3);
        QCOMPARE(h.list()->headerItem()->text(0), QString("Number"));
        QCOMPARE(h.list()->headerItem()->text(1), QString("Location"));
        QCOMPARE(h.list()->headerItem()->text(2), QString("Type"));
        QCOMPARE(h.list()->topLevelItemCount(), 0);
    }

    void is_shown_modally_on_its_own() {
        harness h;
        bool was_visible = false;
        // The timer can fire only once exec() runs its event loop, so the lambda sees the dialog
        // while it is open. Its reject() is what ends exec(); without it the test would hang.
        QTimer::singleShot(0, &h.window, [&] {
            was_visible = h.window.isVisible() && h.window.isModal();
            h.window.reject();
        });
        h.window.exec();
        QVERIFY(was_visible);
        QVERIFY(!h.window.isVisible());
    }

    void decodes_the_xref_stream_that_startxref_names() {
        harness h;
        const std::string file = xref_stream_pdf(3);
        h.put("x.pdf", file);
        QCOMPARE(test::qpdf_check(h.desktop / "x.pdf").exit_code, 0);
        h.get<QLineEdit>("filename")->setText("x.pdf");
        h.press("PushButton1");
        QVERIFY2(h.messages.isEmpty(), qPrintable(h.messages.join("; ")));
        const int rows = h.list()->topLevelItemCount();
        QVERIFY(rows >= 8);  // object 0, catalog, page tree, 3 pages, 3 contents
        QCOMPARE(h.row(0), QString("0|0|F"));
        // Only the type is compared, because the location is a byte offset that depends on how the
        // file was written.
        QCOMPARE(h.row(1).section('|', 2), QString("N"));
        QVERIFY(h.content().contains("/XRef"));
        QVERIFY(!h.content().contains("endobj"));

        // The list is never cleared: a second run appends the same rows.
        h.press("PushButton1");
        QCOMPARE(h.list()->topLevelItemCount(), 2 * rows);

        // "Inflate Xref" at the same offset gives the same rows.
        const auto offset = orvane::inspect::startxref_offset(file);
        // The field takes the offset as decimal text, which spares this button the search for
        // startxref.
        h.get<QLineEdit>("TextField1")->setText(QString::number(*offset));
        h.press("PushButton6");
        QCOMPARE(h.list()->topLevelItemCount(), 3 * rows);
        // The third run starts at index 2 * rows, so one further is its second row. With 9 rows a
        // run, row 19 is compared with row 1.
        QCOMPARE(h.row(2 * rows + 1), h.row(1));
    }

    void refuses_classic_tables_paths_and_missing_files() {
        harness h;
        h.put("classic.pdf", test::simple_pdf(1));
        QCOMPARE(test::qpdf_check(h.desktop / "classic.pdf").exit_code, 0);
        // There is no folder "sub", yet the answer speaks of a path and not of a missing file: the
        // form of the name is judged before the disk is asked. The last name is the field's own
        // starting text, which counts as any other name.
        const struct {
            QString name;
            QString message;
        } cases[] = {
            {"classic.pdf", "Not a Stream xref."},
            {"", "Filename cannot be blank."},
            {"../classic.pdf", "Enter a file name, not a path."},
            {"sub/classic.pdf", "Enter a file name, not a path."},
            {(h.desktop / "classic.pdf").string().c_str(), "Enter a file name, not a path."},
            {"missing.pdf", "File does not exist."},
            {"Drop file to inflate", "File does not exist."},
        };
        for (const auto& c : cases) {
            h.messages.clear();
            h.get<QLineEdit>("filename")->setText(c.name);
            h.press("PushButton1");
            QCOMPARE(h.messages, QStringList{c.message});
        }
        QCOMPARE(h.list()->topLevelItemCount(), 0);
        // None of the refusals touched the working text, the classic table's included.
        QCOMPARE(h.content(), initial_text);
    }

    void hostile_objects_end_in_a_message() {
        harness h;
        const std::string rows = orvane::pdf::deflate(std::string(12, '\1'));
        const std::string object = "1 0 obj\n<< /Type /XRef /W [0 0 0] /Length " +
                                   std::to_string(rows.size()) + " >>\nstream\r\n" + rows +
                                   "\nendstream\nendobj\n";
        // The header "%PDF-1.5\n" is 9 bytes long, so the object begins at offset 9, the number
        // written after startxref. A header of another length would need another number.
        h.put("zero.pdf", "%PDF-1.5\n" + object + "startxref\n9\n%%EOF\n");
        h.get<QLineEdit>("filename")->setText("zero.pdf");
        h.press("PushButton1");
        QCOMPARE(h.messages, QStringList{"The row width is zero."});
        QCOMPARE(h.list()->topLevelItemCount(), 0);
        // The object's text is shown even though its rows could not be listed, so the user can see
        // what was refused.
        QVERIFY(h.content().startsWith("1 0 obj"));

        // An /Index number too large for any file numbers no row, as the
        // reader reads it.
        h.messages.clear();
        h.list()->clear();
        // The first number is one below the largest signed 64-bit value, so counting even two rows
        // on from it would overflow.
        const std::string huge =
            "1 0 obj\n<< /Type /XRef /W [1 2 1] /Index [9223372036854775806 9223372036854775807] "
            "/Length " +
            std::to_string(rows.size()) + " >>\nstream\r\n" + rows + "\nendstream\nendobj\n";
        h.put("huge.pdf", "%PDF-1.5\n" + huge + "startxref\n9\n%%EOF\n");
        h.get<QLineEdit>("filename")->setText("huge.pdf");
        h.press("PushButton1");
        QCOMPARE(h.messages, QStringList{"The /Index array is not usable."});
        QCOMPARE(h.list()->topLevelItemCount(), 0);

        h.messages.clear();
        h.put("nostart.pdf", "%PDF-1.5\nno keyword here\n");
        h.get<QLineEdit>("filename")->setText("nostart.pdf");
        h.press("PushButton1");
        QCOMPARE(h.messages, QStringList{"No startxref found in the file."});

        // An empty offset starts at the file's first byte.
        h.messages.clear();
        // The file name is still nostart.pdf, which contains no "endobj" for the search to stop
        // at.
        h.press("PushButton6");
        QCOMPARE(h.messages, QStringList{"No object ends after this offset."});

        h.messages.clear();
        h.get<QLineEdit>("TextField1")->setText("99999999");
        h.press("PushButton6");
        QCOMPARE(h.messages, QStringList{"The offset lies outside the file."});
    }

    void inflates_a_file_of_zlib_data() {
        harness h;
        // The length is given because the text has a zero byte inside: 5 letters, the zero, 4
        // letters and the byte E9 make 11. Without it the string would end after "plain".
        const std::string bytes = std::string("plain\0text\xE9", 11);
        h.put("png2.txt", orvane::pdf::deflate(bytes));
        h.press("PushButton2");
        QVERIFY(h.messages.isEmpty());
        QCOMPARE(h.content(), QString::fromLatin1(bytes.data(), 11));

        h.put("png2.txt", "not zlib");
        h.press("PushButton2");
        QCOMPARE(h.messages, QStringList{"The compressed stream is damaged."});
        // Damaged data empty the working text, so the result of the earlier file cannot be taken
        // for this one's.
        QCOMPARE(h.content(), QString());

        h.messages.clear();
        h.get<QLineEdit>("file_ref")->setText("");
        h.press("PushButton2");
        h.get<QLineEdit>("file_ref")->setText("../png2.txt");
        h.press("PushButton2");
        QCOMPARE(h.messages, (QStringList{"Filename cannot be blank.", "Enter a file name, not a path."}));
    }

    // ASCII85 turns four bytes into five characters. The 269 bytes are 67 groups of four and one
    // byte over, so the round trip also covers a last group that is not full.
    void ascii85_round_trips_the_working_text() {
        harness h;
        h.press("PushButton3");
        QVERIFY(h.content().startsWith("9jqo^BlbD-BleB1DJ+*+F(f,q"));
        h.press("PushButton4");
        QCOMPARE(h.content(), initial_text);
        QVERIFY(h.messages.isEmpty());
    }

    void shows_a_slice_of_the_working_text() {
        harness h;
        // Positions count from 1 and a slice holds at most 100 characters. Position 250 leaves the
        // last 20, and 270 is one past the end, which still gives a message, an empty one. Blank
        // and negative positions count as 1, while a number beyond 64 bits counts as past the end
        // and does not wrap round.
        const struct {
            QString position;
            QString shown;
        } cases[] = {
            {"1", initial_text.left(100)},  {"", initial_text.left(100)}, {"-5", initial_text.left(100)},
            {"250", initial_text.mid(249)}, {"270", QString()},           {"99999999999999999999", QString()},
        };
        for (const auto& c : cases) {
            h.messages.clear();
            h.get<QLineEdit>("location")->setText(c.position);
            h.press("PushButton5");
            QCOMPARE(h.messages, QStringList{c.shown});
        }
    }

    void writes_a_hexadecimal_copy_beside_the_chosen_file() {
        harness h;
        // The explicit length keeps the final zero byte, which must come out as 00 after 41, 42
        // and 0A.
        h.put("notes.txt", std::string("AB\n\0", 4));
        h.open_answer = QString::fromStdString((h.desktop / "notes.txt").string());
        h.press("PushButton7");
        QCOMPARE(h.content(), QString("41420A00"));
        QCOMPARE(test::read_bytes(h.desktop / "notesH.txt"), std::string("41420A00"));
        QCOMPARE(h.messages, QStringList{"File notesH.txt created in the same folder."});

        h.put("data.asc", "z");
        h.open_answer = QString::fromStdString((h.desktop / "data.asc").string());
        h.press("PushButton7");
        // Only the ending .txt is taken off before the H is added; any other ending stays in the
        // name.
        QCOMPARE(test::read_bytes(h.desktop / "data.ascH.txt"), std::string("7A"));

        // Cancelled: the text is emptied and nothing is written.
        h.messages.clear();
        h.open_answer.clear();
        h.press("PushButton7");
        QCOMPARE(h.content(), QString());
        QVERIFY(h.messages.isEmpty());
    }

    void saves_the_working_text_and_empties_it() {
        // A cancelled save must leave the text alone, since it exists nowhere else. Only the save
        // that went through empties it.
        harness h;
        h.save_answer.clear();
        h.press("PushButton8");
        QCOMPARE(h.proposed, QString("Untitled.txt"));
        QCOMPARE(h.content(), initial_text);  // cancelled: nothing happens

        h.save_answer = QString::fromStdString((h.desktop / "saved.txt").string());
        h.press("PushButton8");
        QCOMPARE(test::read_bytes(h.desktop / "saved.txt"), initial_text.toStdString());
        QCOMPARE(h.content(), QString());
    }

    void a_drop_puts_the_file_name_not_its_path() {
        harness h;
        QMimeData with_file;
        with_file.setUrls({QUrl::fromLocalFile("/some/where/job 12.pdf")});
        // The handler is called directly with the dropped data, so no drag has to be played. Data
        // without a file address put the prompt back in place of the earlier name.
        h.window.filename_drop(with_file);
        QCOMPARE(h.get<QLineEdit>("filename")->text(), QString("job 12.pdf"));
        QMimeData without_file;
        without_file.setText("words");
        h.window.filename_drop(without_file);
        QCOMPARE(h.get<QLineEdit>("filename")->text(), QString("Drop file to inflate"));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the class with Q_OBJECT is defined in this source file, and the generated code needs
// that definition first.
QTEST_MAIN(stream_test_window_test)
#include "stream_test_window_qtest.moc"
