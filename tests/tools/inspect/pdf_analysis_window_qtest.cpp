// The PDF analysis window: intake with and without "Open PDF", the standard
// copy button's visibility, switching to PDF INFO, and the object browser's
// buttons driven as a user would.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "pdf/reader/filters.h"
#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "tools/inspect/pdf_analysis/pdf_analysis_window.h"

using orvane::ui::pdf_analysis_window;
namespace test = orvane::test;

namespace {

// The window's hooks capture this, so a harness must stay where it was built. The window is
// declared last and so is destroyed first, while the members its hooks read are still alive.
struct harness {
    test::temp_folder folder;
    orvane::app_state state;
    QString answer;
    int information_opened = 0;
    std::unique_ptr<pdf_analysis_window> window;

    harness() {
        state.pref_unit = "mm";
        window = std::make_unique<pdf_analysis_window>(
            nullptr, state,
            pdf_analysis_window::hooks{[this] { return answer; }, [this] { ++information_opened; }});
    }
    template <class T>
    T* get(const char* name) {
        // findChild gives null when no child has both this type and this object name, and the
        // helpers below use the pointer at once, so a wrong name crashes the test instead of
        // failing a check.
        return window->findChild<T*>(name);
    }
    QString text(const char* name) { return get<QLineEdit>(name)->text(); }
    void set(const char* name, const QString& value) { get<QLineEdit>(name)->setText(value); }
    QString content() { return get<QPlainTextEdit>("content")->toPlainText(); }
    // click() works on a window that was never shown, so most tests here skip show(); a disabled
    // button ignores it.
    void press(const char* name) { get<QPushButton>(name)->click(); }
    QString put(const std::string& name, const std::string& bytes) {
        test::write_bytes(folder / name, bytes);
        return QString::fromStdString((folder / name).string());
    }
};

// Set as a side effect of content_pdf, so the file must be built before a test reads the number.
int stream_number = 0;
std::string content_pdf() {
    test::pdf_builder b;
    // The text is 24 characters long, which is the decoded length the byte view test expects.
    stream_number = b.add_stream("/Filter /FlateDecode", orvane::pdf::deflate("1 0 0 RG 0 0 m 50 50 l S"));
    b.add_page(test::page_spec{});
    return b.build();
}

}  // namespace

class pdf_analysis_window_test : public QObject {
    Q_OBJECT
private slots:
    void drop_analyses_unless_open_pdf_is_ticked() {
        harness h;
        QCOMPARE(h.window->windowTitle(), QString("PDF Analyze"));
        QCOMPARE(h.text("search"), QString("xref"));
        h.window->drop_files({h.put("a.pdf", test::simple_pdf(2))});
        QCOMPARE(h.text("pdf_file"), QString("a.pdf"));
        QVERIFY(h.text("display").startsWith("Page size : "));
        QVERIFY(h.text("display").endsWith("Pages : 2"));
        // Analysis empties the search field, so "xref" still standing there below shows that the
        // ticked box kept the analysis from running.
        QCOMPARE(h.text("search"), QString());
        QVERIFY(h.content().contains("1\t"));

        harness g;
        g.get<QCheckBox>("only_open")->setChecked(true);
        g.window->drop_files({g.put("b.pdf", test::simple_pdf(1))});
        QCOMPARE(g.text("pdf_file"), QString("b.pdf"));
        QCOMPARE(g.text("display"), QString());
        QCOMPARE(g.text("search"), QString("xref"));
        // The bytes are there for the byte view all the same.
        g.press("PushButton22");
        // The search still holds "xref", so a position above 0 can only come from bytes that were
        // loaded by the drop.
        QVERIFY(g.text("set_pos").toInt() > 0);
        g.press("PushButton4");
        QVERIFY(g.text("display").endsWith("Pages : 1"));
    }

    void standard_copy_is_offered_for_cross_reference_streams_only() {
        harness h;
        test::message_boxes boxes;
        h.window->drop_files(
            {h.put("s.pdf", test::to_form(test::simple_pdf(1), test::pdf_form::xref_stream))});
        // The window is not shown in this test, so isVisible would be false either way; isHidden
        // tells whether the button itself was hidden.
        QVERIFY(!h.get<QPushButton>("std_pdf")->isHidden());
        h.press("std_pdf");
        // QTRY_COMPARE keeps the event loop running while it waits, so the message may also come
        // after the click has returned.
        QTRY_COMPARE(boxes.texts, QStringList{"Standard version s_std.pdf created."});
        QVERIFY(h.get<QPushButton>("std_pdf")->isHidden());
        const std::string copy = test::read_bytes(h.folder / "s_std.pdf");
        QVERIFY(copy.find("xref\r0 ") != std::string::npos);
        QCOMPARE(test::qpdf_check(h.folder / "s_std.pdf").exit_code, 0);
        h.window->drop_files({h.put("c.pdf", test::simple_pdf(1))});
        QVERIFY(h.get<QPushButton>("std_pdf")->isHidden());
    }

    void pdf_info_closes_this_window_and_opens_the_information_window() {
        harness h;
        // Without show() the window would count as not visible from the start and the check after
        // the press would prove nothing.
        h.window->show();
        h.press("PushButton36");
        QVERIFY(!h.window->isVisible());
        QCOMPARE(h.information_opened, 1);
    }

    // The Length is of the bytes decoded, however the view shows their line
    // ends; a stream that does not decode names its filter and leaves no
    // Length of the stream before.
    void decode_gives_the_length_decoded_and_names_the_filter_it_fails() {
        harness h;
        test::message_boxes boxes;
        // The text has 35 bytes with six CR LF pairs. A view that keeps one character for each
        // line end holds 29, so the two sizes checked below must differ.
        const std::string lines = "q\r\n1 0 0 RG\r\n0 0 m\r\n50 50 l\r\nS\r\nQ\r\n";
        test::pdf_builder b;
        const int crlf = b.add_stream("/Filter /FlateDecode", orvane::pdf::deflate(lines));
        const int damaged = b.add_stream("/Filter /FlateDecode", "not zlib data at all");
        b.add_page(test::page_spec{});
        h.window->show();
        h.window->drop_files({h.put("e.pdf", b.build())});
        // Decode works on the object fetched last, so Get Obj has to come first for each number.
        const auto decode = [&](int object) {
            h.set("object_no", QString::number(object));
            QTest::mouseClick(h.get<QPushButton>("PushButton7"), Qt::LeftButton);   // Get Obj
            QTest::mouseClick(h.get<QPushButton>("PushButton23"), Qt::LeftButton);  // Decode
        };
        decode(crlf);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(h.text("decode_length"), QString::number(lines.size()));
        QVERIFY(h.content().size() < static_cast<qsizetype>(lines.size()));
        decode(damaged);
        QTRY_COMPARE(boxes.texts, QStringList{"Cannot decode this /FlateDecode stream."});
        // The 35 of the first stream must be gone, or it would be taken for the length of the
        // damaged one.
        QCOMPARE(h.text("decode_length"), QString());
    }

    void byte_view_lists_and_decode() {
        harness h;
        test::message_boxes boxes;
        h.window->drop_files({h.put("d.pdf", content_pdf())});
        h.set("search", "obj");
        h.press("PushButton22");  // First
        const int first = h.text("set_pos").toInt();
        h.press("PushButton18");                 // Read
        QVERIFY(h.content().startsWith("obj"));  // from the keyword through its endobj
        QVERIFY(h.content().endsWith("endobj"));
        // Read moves the position past what it showed, so a second Read would go on from there.
        QVERIFY(h.text("set_pos").toInt() > first);
        h.set("object_no", QString::number(stream_number));
        h.press("PushButton7");   // Get Obj
        h.press("PushButton23");  // Decode the object just fetched
        QCOMPARE(h.content(), QString("1 0 0 RG 0 0 m 50 50 l S"));
        QCOMPARE(h.text("decode_length"), QString("24"));

        h.press("PushButton25");  // All Objects
        auto* list = h.get<QTreeWidget>("objects_list");
        QCOMPARE(list->columnCount(), 3);
        QVERIFY(list->topLevelItemCount() >= 4);
        QCOMPARE(h.get<QLabel>("no_of_objects")->text(), QString::number(list->topLevelItemCount()));
        // The click is on column 1, yet the search is built from column 0, the object number,
        // whichever column was hit.
        h.window->cell_clicked(list->topLevelItem(1), 1);
        QCOMPARE(h.text("search"), list->topLevelItem(1)->text(0) + " 0 obj");
        QVERIFY(h.content().startsWith(list->topLevelItem(1)->text(0) + " 0 obj"));

        h.set("search", "nowhere-at-all");
        h.press("PushButton24");  // All
        QCOMPARE(list->topLevelItemCount(), 0);
        h.press("PushButton22");
        QCOMPARE(h.text("set_pos"), QString("-1"));
        h.press("PushButton18");  // a read from -1 stays inside the file
        QVERIFY(h.content().startsWith("%PDF"));

        // In ASCII base 85, "xyz" is padded with a zero byte to 0x78797A00, whose first four
        // digits are 38, 61, 19 and 51. Adding 33 to each gives "G^4T", and three bytes keep four
        // digits.
        h.get<QPlainTextEdit>("content")->setPlainText("xyz");
        h.press("PushButton29");
        QCOMPARE(h.content(), QString("G^4T"));
        h.press("PushButton32");
        QCOMPARE(h.content(), QString("xyz"));

        h.set("object_no", "999");
        h.press("PushButton7");  // Get Obj
        // Two boxes are expected in this order: the lookup's own message with the number, then the
        // general one.
        QTRY_COMPARE(boxes.texts, (QStringList{"999 Object not found", "Object not found in file."}));
        h.press("PushButton6");
        QVERIFY(h.content().startsWith("xref\n"));
    }

    void commands_before_any_file_do_nothing() {
        harness h;
        test::message_boxes boxes;
        // The fields are checked once after the whole run, so the order matters: a button's change
        // shows only if no later button overwrites it.
        for (const char* name :
             {"PushButton1",  "PushButton2",  "PushButton3",  "PushButton4",  "PushButton6",  "PushButton18",
              "PushButton22", "PushButton20", "PushButton21", "PushButton19", "PushButton24", "PushButton25",
              "PushButton26", "PushButton27", "PushButton33", "PushButton34", "PushButton35", "PushButton29",
              "PushButton30", "PushButton31", "PushButton32"}) {
            h.press(name);
        }
        QCOMPARE(h.content(), QString("xref\n"));
        QCOMPARE(h.text("set_pos"), QString("-1"));
    }
};

// Supplies main with the application object that widgets need and runs the private slots in the
// order declared. The class has Q_OBJECT inside a .cpp file, so the moc output must be included
// below it.
QTEST_MAIN(pdf_analysis_window_test)
#include "pdf_analysis_window_qtest.moc"
