// The PDF information window: intake by drop and Select, the summary and
// list views, the standard copy button and the help window.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include "frame/help_texts.h"
#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_help_names.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/inspect/pdf_info/pdf_info_window.h"
#include "ui/help_window.h"

using orvane::ui::pdf_info_window;
namespace test = orvane::test;

namespace {

// The window is declared last and so destroyed first, while the answer its hook reads and the
// folder with its files still exist.
struct harness {
    test::temp_folder folder;
    orvane::app_state state;
    QString answer;
    std::unique_ptr<pdf_info_window> window;

    harness() {
        state.pref_unit = "mm";
        state.copyright = "notice";
        // The hook captures this and reads answer at the moment it is called, so a test can change
        // the answer between two calls of select_file. The harness therefore has to stay at the
        // address where it was built.
        window = std::make_unique<pdf_info_window>(nullptr, state,
                                                   pdf_info_window::hooks{[this] { return answer; }});
    }
    template <class T>
    T* get(const char* name) {
        // Both the object name and the type T must match, otherwise findChild returns null, and
        // the callers use the result without checking it.
        return window->findChild<T*>(name);
    }
    QString content() { return get<QTextEdit>("content")->toPlainText(); }
    // The harness does not show the window, so isVisible would be false even for controls meant to
    // be seen. isHidden reports the control's own flag and works without a shown parent.
    bool shown(const char* name) { return !get<QWidget>(name)->isHidden(); }
    QString put(const std::string& name, const std::string& bytes) {
        test::write_bytes(folder / name, bytes);
        return QString::fromStdString((folder / name).string());
    }
};

std::string images_pdf() {
    test::pdf_builder b;
    // One pixel of 8-bit gray needs exactly one byte, which is the "A".
    const int image = b.add_stream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "A");
    test::page_spec p;
    // A4 in points: 595.28 x 25.4 / 72 gives 210.00 mm and 841.89 x 25.4 / 72 gives 297.00 mm, the
    // sizes the summary tests expect.
    p.media = test::box{0, 0, 595.28, 841.89};
    // The resource name Im1 must match the one drawn by Do in the content below.
    p.extra = "/Resources << /XObject << /Im1 " + std::to_string(image) + " 0 R >> >>";
    p.content = "q 10 0 0 10 0 0 cm /Im1 Do Q";
    // The same page goes in twice, so two pages refer to one image object. The list test relies on
    // this to see one row with two page numbers.
    b.add_page(p);
    b.add_page(p);
    return b.build();
}

}  // namespace

// Qt Test runs the private slots one after another. Each builds its own harness, so no test
// depends on what another left behind.
class pdf_info_window_test : public QObject {
    Q_OBJECT
private slots:
    void opens_in_the_summary_view() {
        harness h;
        QCOMPARE(h.window->windowTitle(), QString("PDF Information"));
        QVERIFY(h.shown("content"));
        QVERIFY(!h.shown("objects_list"));
        QVERIFY(!h.shown("std_pdf"));
        QVERIFY(!h.shown("get_font_button"));
        QCOMPARE(h.get<QLabel>("copyright")->text(), QString("notice"));
    }

    void drop_reads_the_first_file_and_shows_the_summary() {
        harness h;
        const QString a = h.put("a.pdf", images_pdf());
        const QString b = h.put("b.pdf", test::simple_pdf(3));
        // The page counts differ, 2 in the first file and 3 in the second, so the summary shows
        // which one was read.
        h.window->drop_files({a, b});
        QCOMPARE(h.get<QLineEdit>("pdf_file")->text(), QString("a.pdf"));
        QCOMPARE(h.content(), QString("Page Size : 210.00 x 297.00 mm\n\nPage Count : 2"));
        QVERIFY(!h.shown("std_pdf"));
        QCOMPARE(pdf_info_window::drag_colour("/home/x/Q3.PDF"), QString("00FF00"));
        // The name ends in .pdf, yet the dot in the folder name is enough to give the other
        // colour.
        QCOMPARE(pdf_info_window::drag_colour("/home/data.old/report.pdf"), QString("FF0000"));
    }

    void select_cancel_and_refusal() {
        harness h;
        test::message_boxes boxes;
        // With object streams the file is one for which the window offers the standard copy. The
        // plain builder output in the drop test does not bring the button up.
        h.answer = h.put("doc.pdf", test::to_form(test::simple_pdf(1), test::pdf_form::object_streams));
        h.window->select_file();
        QVERIFY(h.content().startsWith("Page Size : "));
        QVERIFY(h.shown("std_pdf"));
        // Cancelled: the name goes, the summary and the button stay.
        h.answer.clear();
        h.window->select_file();
        QCOMPARE(h.get<QLineEdit>("pdf_file")->text(), QString());
        QVERIFY(h.content().startsWith("Page Size : "));
        QVERIFY(h.shown("std_pdf"));
        // A file that is no PDF: the message, the old summary kept, and no
        // copy offered from the earlier file's state.
        h.answer = h.put("photo.jpg", "\xFF\xD8\xFF\xE0 not a pdf");
        h.window->select_file();
        // The comparison is retried for a while because the box may report its text only after
        // select_file has returned.
        QTRY_COMPARE(boxes.texts, QStringList{"Not a standard PDF."});
        QVERIFY(h.content().startsWith("Page Size : "));
        QVERIFY(!h.shown("std_pdf"));
    }

    void image_list_and_back_to_the_summary() {
        harness h;
        h.window->drop_files({h.put("img.pdf", images_pdf())});
        h.get<QPushButton>("get_images_button")->click();
        QVERIFY(h.shown("objects_list"));
        QVERIFY(!h.shown("content"));
        // The same tree serves the image and the font list, so this pointer stays good for the
        // whole test.
        auto* list = h.get<QTreeWidget>("objects_list");
        QCOMPARE(list->columnCount(), 5);
        QCOMPARE(list->headerItem()->text(1), QString("Image Color Space"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(1), QString("/DeviceGray"));
        QCOMPARE(list->topLevelItem(0)->text(4), QString("1, 2"));
        QCOMPARE(h.get<QLabel>("image_count")->text(), QString("1 Image"));
        // Listing again must refill the tree, not append to it: the count stays at 1.
        h.window->list_images();
        QCOMPARE(list->topLevelItemCount(), 1);
        h.window->list_fonts();
        // The font view cuts the five image columns to two, and the file uses no font, so no image
        // row may be left over.
        QCOMPARE(list->columnCount(), 2);
        QCOMPARE(list->topLevelItemCount(), 0);
        h.get<QPushButton>("get_pages_button")->click();
        QVERIFY(h.shown("content"));
        QVERIFY(!h.shown("objects_list"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(h.get<QLabel>("image_count")->text(), QString());
        QCOMPARE(h.content(), QString("Page Size : 210.00 x 297.00 mm\n\nPage Count : 2"));
    }

    void buttons_before_any_file_do_nothing() {
        harness h;
        // The methods are called directly because the button for the standard copy is hidden in a
        // fresh window.
        h.window->list_images();
        h.window->list_fonts();
        h.window->show_pages();
        h.window->standard_copy();
        QCOMPARE(h.get<QTreeWidget>("objects_list")->topLevelItemCount(), 0);
        QCOMPARE(h.content(), QString());
    }

    void standard_copy_writes_beside_the_input() {
        harness h;
        test::message_boxes boxes;
        h.window->drop_files(
            {h.put("Report.pdf", test::to_form(test::simple_pdf(2), test::pdf_form::object_streams))});
        QVERIFY(h.shown("std_pdf"));
        h.get<QPushButton>("std_pdf")->click();
        QTRY_COMPARE(boxes.texts, QStringList{"Standard version Report_std.pdf created."});
        QVERIFY(!h.shown("std_pdf"));
        QVERIFY_QPDF_CHECK_OK(h.folder / "Report_std.pdf");
    }

    void help_shows_its_text() {
        harness h;
        QString title, text;
        // The handler has to be set before the click, since a modal window holds up click() until
        // it is closed. It copies what the checks need and then closes the window.
        test::when_modal([&](QWidget* w) {
            title = w->windowTitle();
            // If some other window opens, the cast gives null, text stays empty and the checks
            // below fail without a crash.
            if (auto* help = qobject_cast<orvane::ui::help_window*>(w))
                text = help->text_area()->toPlainText();
            test::close_modal(w);
        });
        h.get<QPushButton>("help_button")->click();
        QCOMPARE(title, QString("HELP PDF INFO - Help"));
        QVERIFY(text.startsWith("USES :"));
        QVERIFY(text.contains("_Std"));
    }

    // The help names the window's own controls: the drop box reads
    // "Analyze PDF", the file is chosen by "Select", the copy is made by the
    // "Create Standard PDF" button.
    void help_names_the_controls_by_their_captions() {
        harness h;
        const auto text = orvane::find_help("help_pdf_info")->text;
        // The length is passed explicitly, so the conversion does not depend on a terminating
        // zero.
        const QString help = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        QCOMPARE(test::help_names_faults(*h.window, help, {QStringLiteral("_Std")}), QStringList());
        for (const char* name :
             {"\u201cAnalyze PDF\u201d", "\u201cSelect\u201d", "\u201cCreate Standard PDF\u201d"})
            QVERIFY2(help.contains(QString::fromUtf8(name)), name);
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(pdf_info_window_test)
#include "pdf_info_window_qtest.moc"
