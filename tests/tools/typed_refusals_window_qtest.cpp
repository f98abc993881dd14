// Texts a user types by slip, through the windows as a user runs them
// (typed, Tab, the action button clicked, the files chosen): one box that
// names the field and quotes the text, and no file written. A refusal that
// holds for every file of a run is shown once; one that holds for a file
// names it.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_offscreen.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// `count` A4 pages.
std::string a4_pages(int count) { return test::same_pages(count, test::box{0, 0, 595.28, 841.89}); }

// Every file of the folder but the inputs.
std::vector<std::string> written_beside(const fs::path& folder, const std::vector<fs::path>& inputs) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        bool input = false;
        for (const auto& in : inputs) input = input || e.path() == in;
        if (!input) out.push_back(e.path().filename().string());
    }
    return out;
}

}  // namespace

class typed_refusals_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        orvane::tools::register_windows();
        test::pass_over_size_hint_warnings();
    }

    void a_slip_is_refused_once_by_the_field_and_the_text_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("split into a fraction under one")
            << "split"
            << "split_into"
            << "0.8" << 1 << QStringList{QStringLiteral("Split into \"0.8\" must be at least 1.")};
        QTest::newRow("join a page past the file")
            << "join"
            << "jpages"
            << "70,5" << 1
            << QStringList{
                   QStringLiteral("Pages to join \"70,5\": this file has no page 70 (it has 8 pages).")};
        QTest::newRow("duplicate a page past the file beside one in it")
            << "duplicate"
            << "pg_no"
            << "70,5" << 1
            << QStringList{
                   QStringLiteral("Duplicate pages \"70,5\": this file has no page 70 (it has 8 pages).")};
        QTest::newRow("manual layout of no cells")
            << "single_copy"
            << "layout"
            << "abc" << 1
            << QStringList{QStringLiteral(
                   "Manual Layout \"abc\": \"bc\" is not a letter and a number of cells (\"P3\", \"L2\").")};
        // A length field shows what it holds with two decimals once left;
        // the refusal quotes what was typed.
        QTest::newRow("an overlap longer than its part")
            << "split"
            << "olap"
            << "99999" << 1
            << QStringList{QStringLiteral(
                   "Overlap \"99999\" is longer than part 1 of page 1 (105.00 mm) that it is added to.")};
        QTest::newRow("an overlap a little longer than its part")
            << "split"
            << "olap"
            << "200" << 1
            << QStringList{QStringLiteral(
                   "Overlap \"200\" is longer than part 1 of page 1 (105.00 mm) that it is added to.")};
        QTest::newRow("a tile overlap past the print width")
            << "tile"
            << "overlap"
            << "9999" << 1
            << QStringList{QStringLiteral("Overlap \"9999\" must be smaller than the print width and the "
                                          "print height; the print width is 315 mm.")};
        QTest::newRow("a tile overlap as long as the print width, two files")
            << "tile"
            << "overlap"
            << "315" << 2
            << QStringList{QStringLiteral("Overlap \"315\" must be smaller than the print width and the "
                                          "print height; the print width is 315 mm.")};
        // Within the print area but wider than the A4 pages: each file's.
        QTest::newRow("a tile overlap wider than the pages, two files")
            << "tile"
            << "overlap"
            << "300" << 2
            << QStringList{
                   QStringLiteral("The first page of a.pdf must be wider and higher than Overlap \"300\"."),
                   QStringLiteral("The first page of b.pdf must be wider and higher than Overlap \"300\"."),
                   QStringLiteral("None of the 2 files was written.")};
        // Of two files: what holds for both once, what holds for each by
        // the file.
        QTest::newRow("join an empty item, two files")
            << "join"
            << "jpages"
            << "2,,3" << 2
            << QStringList{QStringLiteral("Pages to join \"2,,3\": an item between two commas is empty.")};
        QTest::newRow("manual layout of no cells, two files")
            << "single_copy"
            << "layout"
            << "R P0 L0" << 2 << QStringList{QStringLiteral("Manual Layout \"R P0 L0\" lays out no cell.")};
        // A manual layout that a file's pages do not fit is that file's:
        // each refusal names its file.
        QTest::newRow("a manual layout the pages do not fit, two files")
            << "single_copy"
            << "layout"
            << "1x9" << 2
            << QStringList{
                   QStringLiteral("a.pdf: Manual Layout \"1x9\": 9 columns of 297 mm need 2673 mm; the "
                                  "print width is 315 mm."),
                   QStringLiteral("b.pdf: Manual Layout \"1x9\": 9 columns of 297 mm need 2673 mm; the "
                                  "print width is 315 mm."),
                   QStringLiteral("None of the 2 files was written.")};
        QTest::newRow("an overlap past the format, two files")
            << "split"
            << "olap"
            << "12345678901234567890" << 2
            << QStringList{QStringLiteral("Overlap \"12345678901234567890\" is longer than a PDF page can be "
                                          "(at most 381000000 mm a side).")};
        // A percentage past its range, as typed: "-1" printed nothing,
        // "150" and a long number all.
        QTest::newRow("an opacity under 0")
            << "opacity"
            << "fill_opacity_value"
            << "-1" << 1 << QStringList{QStringLiteral("Fill Opacity % \"-1\" is less than 0.")};
        QTest::newRow("an opacity over 100, two files")
            << "opacity"
            << "stroke_opacity_value"
            << "150" << 2 << QStringList{QStringLiteral("Stroke Opacity % \"150\" is more than 100.")};
        QTest::newRow("an opacity of twenty digits")
            << "opacity"
            << "fill_opacity_value"
            << "12345678901234567890" << 1
            << QStringList{QStringLiteral("Fill Opacity % \"12345678901234567890\" is more than 100.")};
        // The opacities and sizes of the other tools, by the same rule:
        // "-1" stamped what nobody sees, "150" was written as 100, and a
        // mark's size of 20 digits drew circles 10^20 points across.
        const QString twenty = QStringLiteral("12345678901234567890");
        for (const auto& [window, field, caption] :
             {std::tuple{"add_text|prefix_text=Hi", "fill_opacity", "Text Opacity"},
              std::tuple{"add_text|prefix_text=Hi|stroke_color_picker#2", "stroke_opacity", "Stroke Opacity"},
              std::tuple{"shapes|fill_color_picker#2", "fill_opacity", "Fill Opacity"},
              std::tuple{"shapes", "stroke_opacity", "Stroke Opacity"},
              std::tuple{"variable_data", "fill_opacity", "Text Opacity"},
              std::tuple{"variable_data", "stroke_opacity", "Stroke Opacity"}}) {
            const QString c = QString::fromLatin1(caption);
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 under 0").arg(window, field)))
                << window << field << "-1" << 1 << QStringList{c + QStringLiteral(" \"-1\" is less than 0.")};
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 over 100, two files").arg(window, field)))
                << window << field << "150" << 2
                << QStringList{c + QStringLiteral(" \"150\" is more than 100.")};
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 of twenty digits").arg(window, field)))
                << window << field << twenty << 1
                << QStringList{c + QStringLiteral(" \"%1\" is more than 100.").arg(twenty)};
        }
        QTest::newRow("an OPA mark of twenty digits")
            << "opa_marks"
            << "opa_dia" << twenty << 1
            << QStringList{QStringLiteral("OPA Diameter \"%1\" is longer than a PDF page can be (at most "
                                          "381000000 mm a side).")
                               .arg(twenty)};
        QTest::newRow("a text size of twenty digits")
            << "add_text|prefix_text=Hi"
            << "text_size" << twenty << 1
            << QStringList{QStringLiteral("Size \"%1\" is more than 1080000000.").arg(twenty)};
        QTest::newRow("a shape's thickness of twenty digits")
            << "shapes"
            << "p_t" << twenty << 1
            << QStringList{QStringLiteral("Thick \"%1\" is more than 1080000000.").arg(twenty)};
        // A blank PDF of no pages, or of more than a count may make, named
        // by its field and the text as typed.
        for (const char* pages : {"0", "-5"})
            QTest::newRow(qPrintable(QStringLiteral("blank PDF pages %1").arg(pages)))
                << "blank_pdf"
                << "page_nos" << pages << 1
                << QStringList{QStringLiteral("Pages \"%1\" is not more than 0.").arg(pages)};
        QTest::newRow("blank PDF pages past a count")
            << "blank_pdf"
            << "page_nos"
            << "9999999" << 1 << QStringList{QStringLiteral("Pages \"9999999\" is more than 100000.")};
        // A side of 0 makes no page of any file: once, by the field.
        QTest::newRow("a scale width of 0, two files")
            << "scale"
            << "s_width"
            << "0" << 2 << QStringList{QStringLiteral("Page Width \"0\" is not more than 0.")};
        // The field, a margin's beside Set Size, writes a number it is left
        // with to two decimals, so the text it holds is "0.00".
        QTest::newRow("a resize width of 0 under Set Size, two files")
            << "resize|set_size"
            << "leftm"
            << "0" << 2 << QStringList{QStringLiteral("Width \"0.00\" is not more than 0.")};
        QTest::newRow("split into parts thinner than a point, two files")
            << "split"
            << "split_into"
            << "9999" << 2
            << QStringList{
                   QStringLiteral("Split into \"9999\" cuts page 1 of a.pdf into parts narrower than a "
                                  "point (0.06 points)."),
                   QStringLiteral("Split into \"9999\" cuts page 1 of b.pdf into parts narrower than a "
                                  "point (0.06 points)."),
                   QStringLiteral("None of the 2 files was written.")};
    }
    void a_slip_is_refused_once_by_the_field_and_the_text() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, files);
        QFETCH(QStringList, said);
        test::temp_folder t;
        std::vector<fs::path> inputs;
        for (const char* name : {"a.pdf", "b.pdf"}) {
            if (static_cast<int>(inputs.size()) == files) break;
            test::write_bytes(t / name, a4_pages(8));
            inputs.push_back(t / name);
        }
        app_state state;
        state.pref_unit = "mm";
        // "window|box": the box is clicked before the field is typed in;
        // "window|other=text": the other field is typed into first;
        // "window|picker#row": the colour popup's row is chosen first.
        const QStringList opened = window.split(u'|');
        auto made = orvane::ui::make_registered_window(opened.front().toStdString(), nullptr, state);
        auto* w = dynamic_cast<orvane::ui::tool_window*>(made.get());
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (const QString& box : opened.mid(1)) {
            if (const auto at = box.indexOf(u'#'); at > 0) {
                // A colour chosen as the popup reports a user's choice.
                auto* picker = w->findChild<orvane::ui::color_picker*>(box.left(at));
                QVERIFY(picker);
                picker->select_row(box.mid(at + 1).toInt(), orvane::ui::change_report::if_changed);
                QCoreApplication::processEvents();
                continue;
            }
            if (const auto is = box.indexOf(u'='); is > 0) {
                auto* other = w->findChild<QLineEdit*>(box.left(is));
                QVERIFY(other);
                test::controls::click_and_type(other, box.mid(is + 1));
                QTest::keyClick(other, Qt::Key_Tab);
                continue;
            }
            auto* b = w->findChild<QAbstractButton*>(box);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        auto* edit = w->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QVERIFY(edit->isVisible() && edit->isEnabled());
        test::controls::click_and_type(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        w->set_file_chooser([inputs](QWidget*, const QString&, const QString&) { return inputs; });
        test::message_boxes boxes;
        QTest::mouseClick(w->action_button(), Qt::LeftButton);
        QTRY_COMPARE(boxes.texts.size(), said.size());
        QTest::qWait(50);
        QCOMPARE(boxes.texts, said);
        QCOMPARE(written_beside(t.path(), inputs), std::vector<std::string>{});
    }
};

QTEST_MAIN(typed_refusals_test)
#include "typed_refusals_window_qtest.moc"
