// The PDF viewer window: loading captions, navigation with clamped page
// numbers, zoom, mode changes and point colours, measuring clicks and
// Save Margins.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "tools/inspect/pdf_viewer/pdf_viewer_window.h"

using orvane::ui::pdf_viewer_window;
namespace test = orvane::test;

namespace {

struct harness {
    test::temp_folder folder;
    orvane::app_state state;
    std::unique_ptr<pdf_viewer_window> window;
    harness() {
        state.pref_unit = "mm";
        state.crop_folder = folder / "crop.txt";
        window = std::make_unique<pdf_viewer_window>(nullptr, state);
    }
    template <class T>
    T* get(const char* name) {
        return window->findChild<T*>(name);
    }
    QString text(const char* name) { return get<QLineEdit>(name)->text(); }
    QString caption() { return get<QPushButton>("action_button")->text(); }
    QString put(const std::string& name, const std::string& bytes) {
        test::write_bytes(folder / name, bytes);
        return QString::fromStdString((folder / name).string());
    }
};

std::string three_pages() {
    test::pdf_builder b;
    for (const auto& box :
         {test::box{0, 0, 650, 300}, test::box{0, 0, 595, 842}, test::box{0, 0, 612, 792}}) {
        test::page_spec p;
        p.media = box;
        b.add_page(p);
    }
    return b.build();
}

}  // namespace

class pdf_viewer_window_test : public QObject {
    Q_OBJECT
private slots:
    void loading_and_navigation() {
        harness h;
        h.window->load_files({h.put("three.pdf", three_pages())});
        QCOMPARE(h.caption(), QString("PDF Loaded - 3 pages"));
        QCOMPARE(h.text("page_field"), QString("1"));
        QCOMPARE(h.window->picture().width(), 650);
        QCOMPARE(h.window->fitted().width, 325);
        QCOMPARE(h.window->fitted().height, 150);
        QCOMPARE(h.text("px_0"), QString("229.31"));
        QVERIFY(std::filesystem::exists(h.folder / "viewer_main.pdf"));
        h.get<QPushButton>("next_button")->click();
        QCOMPARE(h.text("page_field"), QString("2"));
        QCOMPARE(h.window->fitted().height, 459);
        h.get<QPushButton>("last_button")->click();
        QCOMPARE(h.text("page_field"), QString("3"));
        h.get<QPushButton>("next_button")->click();  // past the end: stays on the last page
        QCOMPARE(h.text("page_field"), QString("3"));
        h.get<QLineEdit>("page_field")->setText("1.5");
        h.get<QPushButton>("next_button")->click();
        QCOMPARE(h.text("page_field"), QString("2.5"));
        QCOMPARE(h.window->fitted().height, 459);  // page 2
        h.get<QLineEdit>("page_field")->setText("-7");
        h.get<QPushButton>("go_button")->click();
        QCOMPARE(h.text("page_field"), QString("1"));
        h.get<QSlider>("zoom")->setValue(200);
        QCOMPARE(h.get<QScrollBar>("hor")->maximum(), 162);
        h.get<QPushButton>("next_button")->click();
        QCOMPARE(h.get<QSlider>("zoom")->value(), 100);
        h.window.reset();
        QVERIFY(!std::filesystem::exists(h.folder / "viewer_main.pdf"));
    }

    void a_document_without_pages_shows_none() {
        harness h;
        const std::string empty =
            "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [] "
            "/Count 0 >>\n"
            "endobj\nxref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \ntrailer\n<< "
            "/Size 3 /Root 1 0 R >>\n"
            "startxref\n110\n%%EOF\n";
        h.window->load_files({h.put("empty.pdf", empty)});
        QCOMPARE(h.caption(), QString("PDF Loaded - 0 pages"));
        QVERIFY(h.window->picture().isNull());
        h.window->canvas_click(10, 10);  // nothing to measure
        QCOMPARE(h.text("px_3"), QString());
    }

    void measuring_modes_and_margins() {
        harness h;
        h.window->canvas_click(5, 5);  // before any page: nothing
        QCOMPARE(h.text("px_3"), QString());
        h.window->load_files({h.put("m.pdf", three_pages())});
        h.window->canvas_click(90, 0);
        QCOMPARE(h.text("px_3"), QString("63.50"));
        auto* anchor = h.get<QComboBox>("anchor");
        anchor->setCurrentIndex(4);
        QCOMPARE(h.get<QLabel>("p1_label")->styleSheet(), QString("color: #000000;"));
        QCOMPARE(h.get<QLabel>("p2_label")->styleSheet(), QString("color: #A0A0A0;"));
        QCOMPARE(h.text("px_3"), QString());
        h.window->canvas_click(90, 0);
        QCOMPARE(h.text("px_1"), QString("63.50"));
        h.window->choose_point(2);
        QCOMPARE(h.get<QLabel>("p2_label")->styleSheet(), QString("color: #000000;"));
        h.window->canvas_click(270, 0);
        QCOMPARE(h.text("px_2"), QString("190.50"));
        QCOMPARE(h.text("px_3"), QString("127.00"));
        anchor->setCurrentIndex(6);
        QCOMPARE(h.get<QLabel>("p1_label")->text(), QString("Left Top"));
        QVERIFY(h.get<QPushButton>("save_margins")->isEnabled());
        h.window->canvas_crop(100, 40, 10, 140);
        QCOMPARE(h.text("px_1"), QString("7.06"));  // 10 canvas pixels are 20 points
        h.get<QPushButton>("save_margins")->click();
        const std::string saved = test::read_bytes(h.folder / "crop.txt");
        QCOMPARE(QString::fromStdString(saved),
                 QString("left~%1|top~%2|right~%3|bottom~%4\n")
                     .arg(h.text("px_1"), h.text("py_1"), h.text("px_2"), h.text("py_2")));
        anchor->setCurrentIndex(0);
        QVERIFY(!h.get<QPushButton>("save_margins")->isEnabled());
        QCOMPARE(h.text("px_1"), QString());
    }
};

QTEST_MAIN(pdf_viewer_window_test)
#include "pdf_viewer_window_qtest.moc"
