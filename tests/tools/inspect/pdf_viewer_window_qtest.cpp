// The PDF viewer window: its opening state, the SCRIPT button its timer
// presses, loading captions, drops and their colours, navigation with
// clamped page numbers, zoom and "Live Zoom", mode changes, choosing points
// by their fields and labels, measuring clicks, the crop rectangle dragged
// in window coordinates, Save Margins and closing.
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "state/open_windows.h"
#include "support/message_boxes.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "tools/inspect/pdf_viewer/pdf_viewer_window.h"
#include "ui/help_window.h"

using orvane::ui::pdf_viewer_window;
namespace test = orvane::test;
namespace fs = std::filesystem;

namespace {

struct harness {
    // Members are destroyed in reverse order: the window goes first, while the state it works on
    // and the folder holding its working copy still exist.
    test::temp_folder folder;
    orvane::app_state state;
    std::unique_ptr<pdf_viewer_window> window;
    explicit harness(bool shown = true) {
        state.pref_unit = "mm";
        // Despite its name, crop_folder holds the full path of a file. Save Margins writes to it,
        // and the tests look for the working copy viewer_main.pdf in the same folder.
        state.crop_folder = folder / "crop.txt";
        window = std::make_unique<pdf_viewer_window>(nullptr, state);
        if (shown) {
            window->show();
            // Many checks use isVisible, which is true only when the parents are shown as well, so
            // the tests wait here until the window is on screen.
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
    }
    template <class T>
    T* get(const char* name) {
        return window->findChild<T*>(name);
    }
    QString text(const char* name) { return get<QLineEdit>(name)->text(); }
    QString caption() { return window->action_button()->text(); }
    // WindowText is the palette role a label draws its text with. The tests read it to see which
    // point's label is marked as current.
    QColor colour(QWidget* w) { return w->palette().color(QPalette::WindowText); }
    fs::path put(const std::string& name, const std::string& bytes) {
        test::write_bytes(folder / name, bytes);
        return folder / name;
    }
    void load(const fs::path& file) {
        // The list is replaced, not extended. do_action then loads from it, whereas a click on the
        // action button asks the file chooser first.
        state.files = {file};
        window->do_action();
    }
    // This sends a real press and release to the middle of the widget. Line edits and labels have
    // no click() to call, and the window reacts to the mouse on them.
    void press(const char* name) { QTest::mouseClick(get<QWidget>(name), Qt::LeftButton); }
    QRect in_window(const char* name) { return test::controls::place_of(window.get(), name); }
};

// The sizes differ so that the fitted height tells which page is on show: in a width of 325, 300
// points become 150 pixels, 842 become 459 and 792 become 420.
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

using test::controls::drag_over;

}  // namespace

class pdf_viewer_window_test : public QObject {
    Q_OBJECT
private slots:
    void opens_with_nothing_loaded() {
        harness h;
        QCOMPARE(h.window->windowTitle(), QString("PDF Viewer"));
        QCOMPARE(h.window->size(), QSize(900, 600));
        QCOMPARE(h.window->tab_panel()->tabText(0), QString("PDF VIEWER"));
        QCOMPARE(h.caption(), QString("Select PDF"));
        QCOMPARE(h.in_window("action_button"), QRect(422, 154, 396, 78));
        QCOMPARE(h.in_window("pdf_canvas"), QRect(58, 67, 325, 460));
        QCOMPARE(h.in_window("hor"), QRect(58, 529, 325, 15));
        QCOMPARE(h.in_window("ver"), QRect(385, 67, 15, 460));
        for (const char* name :
             {"first_button", "Prev_button", "next_button", "last_button", "page_field", "go_button"}) {
            QVERIFY2(!h.get<QWidget>(name)->isVisible(), name);
        }
        QVERIFY(!h.window->progress()->isVisible());
        QVERIFY(!h.window->script_button()->isVisible());
        QCOMPARE(h.window->script_button()->text(), QString("SCRIPT"));
        // A single-shot timer with interval 0 fires once, as soon as the event loop runs, so the
        // button is pressed after the constructor has finished.
        QVERIFY(h.window->timer()->isSingleShot());
        QCOMPARE(h.window->timer()->interval(), 0);
        for (int i = 0; i < 4; ++i) {
            // The temporary byte array lives until the end of the full expression, so the pointer
            // stays valid during the lookup.
            QVERIFY(!h.get<QFrame>(QStringLiteral("box_line_%1").arg(i).toLatin1().constData())->isVisible());
        }
        QCOMPARE(h.get<QComboBox>("anchor")->currentIndex(), 0);
        QCOMPARE(h.get<QComboBox>("anchor")->count(), 7);
        // Index 0 measures one point and uses only the fields numbered 3. The labels for two
        // points stay hidden until another mode is chosen.
        QVERIFY(!h.get<QWidget>("p1_label")->isVisible());
        QVERIFY(h.get<QWidget>("px_3")->isVisible());
        QVERIFY(h.get<QLineEdit>("px_3")->isReadOnly());
        QVERIFY(!h.get<QLineEdit>("page_field")->isReadOnly());
        QCOMPARE(h.get<QPushButton>("clear_button")->text(), QString("C"));
        auto* hor = h.get<QScrollBar>("hor");
        auto* ver = h.get<QScrollBar>("ver");
        QCOMPARE(hor->singleStep(), 5);
        QCOMPARE(hor->pageStep(), 1);
        QCOMPARE(ver->singleStep(), 5);
        QCOMPARE(ver->pageStep(), 20);

        // "Live Zoom", ticked: the slider zooms while it is dragged, and
        // stops doing so when the box is cleared.
        auto* live = h.get<QCheckBox>("live");
        auto* zoom = h.get<QSlider>("zoom");
        QCOMPARE(live->text(), QString("Live Zoom"));
        QVERIFY(live->isChecked());
        QVERIFY(zoom->hasTracking());
        QCOMPARE(zoom->minimum(), 100);
        QCOMPARE(zoom->maximum(), 1000);
        QCOMPARE(zoom->pageStep(), 50);
        live->click();
        // Without tracking a slider emits valueChanged only when it is released, not during the
        // drag.
        QVERIFY(!zoom->hasTracking());
        live->click();
        QVERIFY(zoom->hasTracking());

        // The timer has pressed the SCRIPT button; without a file handed
        // over that loads nothing and the window stays.
        QTest::qWait(20);
        QVERIFY(h.window->isVisible());
        QCOMPARE(h.caption(), QString("Select PDF"));
        QVERIFY(h.state.files.empty());
        QVERIFY(!fs::exists(h.folder / "viewer_main.pdf"));
    }

    void the_script_button_shows_a_handed_file() {
        test::temp_folder t;
        test::write_bytes(t / "handed.pdf", three_pages());
        orvane::app_state state;
        state.pref_unit = "mm";
        state.crop_folder = t / "crop.txt";
        // The file is handed over before the window exists, so it is in place when the timer
        // fires. This is why the test builds its own state instead of using the harness.
        state.view_file = t / "handed.pdf";
        pdf_viewer_window w(nullptr, state);
        w.show();
        // Nothing here calls a load. The comparison is retried so that the event loop can run the
        // timer.
        QTRY_COMPARE(w.action_button()->text(), QString("PDF Loaded - 3 pages"));
        QVERIFY(state.files == std::vector<fs::path>{t / "handed.pdf"});
        QCOMPARE(w.findChild<QLineEdit*>("page_field")->text(), QString("1"));
        QVERIFY(w.isVisible());
    }

    void loading_and_navigation() {
        harness h;
        h.load(h.put("three.pdf", three_pages()));
        QCOMPARE(h.caption(), QString("PDF Loaded - 3 pages"));
        QCOMPARE(h.window->pdf_file()->text(), QString("three.pdf"));
        QVERIFY(!h.window->progress()->isVisible());
        QVERIFY(h.get<QWidget>("go_button")->isVisible());
        QCOMPARE(h.text("page_field"), QString("1"));
        // The picture has one pixel per point of the page: 650 points wide, 650 pixels.
        QCOMPARE(h.window->picture().width(), 650);
        // The width is the limit here: 650 x 300 halved is 325 x 150, well under the 460 available
        // in height.
        QCOMPARE(h.window->fitted().width, 325);
        QCOMPARE(h.window->fitted().height, 150);
        // The canvas is one pixel larger than the drawn area; the bars follow it.
        QCOMPARE(h.in_window("pdf_canvas"), QRect(58, 67, 326, 151));
        QCOMPARE(h.in_window("hor"), QRect(58, 67 + 151 + 5, 326, 15));
        QCOMPARE(h.in_window("ver"), QRect(58 + 326 + 5, 67, 15, 151));
        // The Paper Size fields show the page in the preferred unit: 650 x 25.4 / 72 = 229.31 and
        // 300 x 25.4 / 72 = 105.83.
        QCOMPARE(h.text("px_0"), QString("229.31"));
        QCOMPARE(h.text("py_0"), QString("105.83"));
        QVERIFY(fs::exists(h.folder / "viewer_main.pdf"));
        h.get<QPushButton>("next_button")->click();
        QCOMPARE(h.text("page_field"), QString("2"));
        // 842 x 325 / 595 is 459.9, and the fraction is cut off.
        QCOMPARE(h.window->fitted().height, 459);
        h.get<QPushButton>("last_button")->click();
        QCOMPARE(h.text("page_field"), QString("3"));
        h.get<QPushButton>("next_button")->click();  // past the end: stays on the last page
        QCOMPARE(h.text("page_field"), QString("3"));
        h.get<QPushButton>("Prev_button")->click();
        QCOMPARE(h.text("page_field"), QString("2"));
        // Next adds 1 to the text of the field, so the fraction survives as 2.5, while the page
        // drawn is the whole part, 2. Page 3 would have a fitted height of 420.
        h.get<QLineEdit>("page_field")->setText("1.5");
        h.get<QPushButton>("next_button")->click();
        QCOMPARE(h.text("page_field"), QString("2.5"));
        QCOMPARE(h.window->fitted().height, 459);  // page 2
        // Go brings a number below the range up to the first page.
        h.get<QLineEdit>("page_field")->setText("-7");
        h.get<QPushButton>("go_button")->click();
        QCOMPARE(h.text("page_field"), QString("1"));
        // After an empty field Next arrives at page 1, as if it had counted from 0.
        h.get<QLineEdit>("page_field")->setText("");
        h.get<QPushButton>("next_button")->click();
        QCOMPARE(h.text("page_field"), QString("1"));
        h.get<QLineEdit>("page_field")->setText("3");
        h.get<QPushButton>("first_button")->click();
        QCOMPARE(h.text("page_field"), QString("1"));

        // Zoom: ranges for the picture, the view back at the centre.
        h.get<QSlider>("zoom")->setValue(200);
        // At 200 percent the page is 2 x 325 = 650 wide in a view of 325. Half of the excess of
        // 325 is 162 after truncation, so the bar runs from -162 to 162 with 0 at the centre.
        QCOMPARE(h.get<QScrollBar>("hor")->minimum(), -162);
        QCOMPARE(h.get<QScrollBar>("hor")->maximum(), 162);
        h.get<QScrollBar>("hor")->setValue(100);
        // The centred view starts at 162. At this zoom one screen pixel is one picture pixel, so
        // moving the bar by 100 moves the start by 100.
        QCOMPARE(h.window->shown_part().x, 162 + 100);
        h.get<QSlider>("zoom")->setValue(300);
        // A new zoom puts the bar back to 0, so the position of 100 set before is lost.
        QCOMPARE(h.get<QScrollBar>("hor")->value(), 0);
        QCOMPARE(h.window->shown_part().x, 216);  // 325 - 650 / 3 / 2, truncated
        h.get<QPushButton>("next_button")->click();
        // Changing the page also resets the zoom to 100, where the page fits and the bar has no
        // range left.
        QCOMPARE(h.get<QSlider>("zoom")->value(), 100);
        QCOMPARE(h.get<QScrollBar>("hor")->maximum(), 0);

        // A list naming no file keeps the page on show.
        h.load(h.folder / "missing.pdf");
        // Only the name field is emptied for a missing file; the picture and the navigation stay,
        // unlike after the refused file below.
        QVERIFY(!h.window->picture().isNull());
        QVERIFY(h.get<QWidget>("go_button")->isVisible());
        QVERIFY(h.window->pdf_file()->text().isEmpty());

        // A file the reader refuses: its message, navigation hidden, nothing shown.
        test::message_boxes boxes;
        h.load(h.put("not.pdf", "hello"));
        QCOMPARE(boxes.texts, QStringList{"Not a valid PDF."});
        QVERIFY(!h.get<QWidget>("go_button")->isVisible());
        QVERIFY(h.window->picture().isNull());
        // The refusal ends the load before the final caption is set, so the one shown while
        // reading remains.
        QCOMPARE(h.caption(), QString("Reading PDF"));

        h.window->close();
        QVERIFY(!fs::exists(h.folder / "viewer_main.pdf"));
    }

    void drops_and_their_colours() {
        harness h;
        fs::create_directories(h.folder / "v1.2");
        // In this path the text between the first two dots is "2/job", which is not pdf, so the
        // colour is red although the file is a PDF.
        const fs::path in_dotted = h.put("v1.2/job.pdf", three_pages());
        const fs::path job = h.put("job.PDF", three_pages());
        // The colour judges the text between the path's first two dots.
        if (h.folder.path().string().find('.') == std::string::npos) {
            // This check needs a temporary path without a dot of its own, because an earlier dot
            // would move the judged text. With job.PDF that text is "PDF", and its case does not
            // matter.
            QCOMPARE(drag_over(h.window->action_button(), job, false), QColor(0, 255, 0));
        }
        QCOMPARE(drag_over(h.window->action_button(), in_dotted, false), QColor(255, 0, 0));
        QDragLeaveEvent leave;
        // sendEvent delivers the event before it returns, so the colour can be checked on the next
        // line.
        QCoreApplication::sendEvent(h.window->action_button(), &leave);
        QCOMPARE(h.window->action_button()->palette().color(QPalette::ButtonText), QColor(Qt::black));

        // A drop on the canvas loads like one on the action button, and
        // puts the caption colour back to black.
        drag_over(h.window->action_button(), in_dotted, false);
        drag_over(h.window->canvas(), job, true);
        QCOMPARE(h.window->action_button()->palette().color(QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(h.caption(), QString("PDF Loaded - 3 pages"));
        QCOMPARE(h.window->pdf_file()->text(), QString("job.PDF"));
        drag_over(h.window->action_button(), in_dotted, true);
        // The red colour is only a hint: the file dropped under it is loaded all the same.
        QCOMPARE(h.window->pdf_file()->text(), QString("job.pdf"));
        QVERIFY(h.state.files == std::vector<fs::path>{in_dotted});
    }

    void a_document_without_pages_shows_none() {
        harness h;
        // The cross-reference offsets are byte positions in this text: the header takes 9 bytes,
        // object 1 the next 49 up to 58, and object 2 another 52 up to 110, where xref begins. Any
        // edit to the objects has to adjust these numbers.
        const std::string empty =
            "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [] "
            "/Count 0 >>\n"
            "endobj\nxref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \ntrailer\n<< "
            "/Size 3 /Root 1 0 R >>\n"
            "startxref\n110\n%%EOF\n";
        h.load(h.put("empty.pdf", empty));
        // An empty document counts as loaded, not refused, so the caption is complete, but there
        // is no page to draw or navigate.
        QCOMPARE(h.caption(), QString("PDF Loaded - 0 pages"));
        QVERIFY(h.window->picture().isNull());
        QVERIFY(!h.get<QWidget>("go_button")->isVisible());
        h.window->canvas_click(10, 10);  // nothing to measure
        QCOMPARE(h.text("px_3"), QString());
    }

    void measuring_modes_and_points() {
        harness h;
        h.window->canvas_click(5, 5);  // before any page: nothing
        QCOMPARE(h.text("px_3"), QString());
        h.load(h.put("m.pdf", three_pages()));
        // The page is drawn at half size, so pixel 90 is 180 points from the left edge: 180 x 25.4
        // / 72 = 63.50 mm.
        QTest::mouseClick(h.window->canvas(), Qt::LeftButton, {}, QPoint(90, 0));
        QCOMPARE(h.text("px_3"), QString("63.50"));
        // The unit is read from the state at the click, not when the window is built: the same 180
        // points are now 2.50 inches.
        h.state.pref_unit = "in";
        h.window->canvas_click(90, 0);
        QCOMPARE(h.text("px_3"), QString("2.50"));
        h.state.pref_unit = "mm";
        auto* anchor = h.get<QComboBox>("anchor");
        auto* p1 = h.get<QLabel>("p1_label");
        auto* p2 = h.get<QLabel>("p2_label");
        // Index 4 measures between two points. The switch empties the old result and makes point 1
        // current, its label black and the other grey.
        anchor->setCurrentIndex(4);
        QVERIFY(p1->isVisible());
        QCOMPARE(h.colour(p1), QColor(0, 0, 0));
        QCOMPARE(h.colour(p2), QColor(0xA0, 0xA0, 0xA0));
        QCOMPARE(h.text("px_3"), QString());
        QVERIFY(!h.get<QPushButton>("save_margins")->isEnabled());
        h.window->canvas_click(90, 0);
        QCOMPARE(h.text("px_1"), QString("63.50"));
        // A press in point 2's field makes it current, and the next click sets it.
        h.press("py_2");
        QCOMPARE(h.window->current_point(), 2);
        QCOMPARE(h.colour(p2), QColor(0, 0, 0));
        QCOMPARE(h.colour(p1), QColor(0xA0, 0xA0, 0xA0));
        // Pixel 270 is 540 points or 190.50 mm. The fields numbered 3 now hold the distance
        // between the points, 190.50 - 63.50 = 127.00.
        h.window->canvas_click(270, 0);
        QCOMPARE(h.text("px_2"), QString("190.50"));
        QCOMPARE(h.text("px_3"), QString("127.00"));
        QCOMPARE(h.text("py_3"), QString("0.00"));
        // A click does not pass the turn to the other point: point 2 stays current and moves to
        // 127.00 mm, which leaves a distance of 63.50.
        h.window->canvas_click(180, 0);  // point 2 moves, point 1 stays
        QCOMPARE(h.text("px_1"), QString("63.50"));
        QCOMPARE(h.text("px_3"), QString("63.50"));
        // The Paper Size fields make point 1 current without recolouring.
        h.press("px_0");
        QCOMPARE(h.window->current_point(), 1);
        QCOMPARE(h.colour(p2), QColor(0, 0, 0));
        h.press("p2_label");
        QCOMPARE(h.window->current_point(), 2);
        QCOMPARE(h.text("px_1"), QString("63.50"));  // point 2's label keeps the fields
        h.press("py_1");
        QCOMPARE(h.window->current_point(), 1);
        QCOMPARE(h.colour(p1), QColor(0, 0, 0));
        // Here the label of point 1 clears the measurement, while the field of point 1 only
        // selects it. The margins mode below treats the same label differently.
        h.press("p1_label");  // between two points: a new measurement
        QCOMPARE(h.text("px_1"), QString());

        // Index 5 takes the two points as corners of the area to keep, so the labels change their
        // text and Save Margins becomes available.
        anchor->setCurrentIndex(5);
        QCOMPARE(p1->text(), QString("Left Top"));
        QCOMPARE(p2->text(), QString("Right Bottom"));
        QVERIFY(h.get<QPushButton>("save_margins")->isEnabled());
        // Saving is allowed with empty fields: the four names are written with nothing after the
        // tilde.
        h.get<QPushButton>("save_margins")->click();  // nothing measured yet
        QCOMPARE(QString::fromStdString(test::read_bytes(h.folder / "crop.txt")),
                 QString("left~|top~|right~|bottom~\n"));
        h.window->canvas_click(10, 10);
        h.press("p2_label");
        h.window->canvas_click(320, 145);
        // The value is stored before the label is pressed, so that the next check can tell
        // selecting from clearing.
        const QString left = h.text("px_1");
        h.press("p1_label");  // in the margins modes the label only makes point 1 current
        QCOMPARE(h.text("px_1"), left);
        QCOMPARE(h.window->current_point(), 1);
        // Clear empties the fields in this mode too, which the label did not do, and leaves point
        // 1 current.
        h.get<QPushButton>("clear_button")->click();
        QCOMPARE(h.text("px_1"), QString());
        QCOMPARE(h.window->current_point(), 1);

        anchor->setCurrentIndex(6);
        // Index 6 takes its rectangle from press, drag and release, so a plain canvas click must
        // leave the fields alone.
        h.window->canvas_click(90, 0);  // the crop mode measures no click
        QCOMPARE(h.text("px_3"), QString());
        anchor->setCurrentIndex(0);
        QVERIFY(!h.get<QPushButton>("save_margins")->isEnabled());
        QVERIFY(!p1->isVisible());
    }

    void the_crop_rectangle_is_dragged_in_window_coordinates() {
        harness h;
        test::pdf_builder b;
        test::page_spec a4;
        // The page is fitted to 325 x 459, and the canvas adds one pixel each way. The margins
        // below are worked out from the fitted size.
        a4.media = test::box{0, 0, 595, 842};
        b.add_page(a4);
        h.load(h.put("a4.pdf", b.build()));
        QCOMPARE(h.in_window("pdf_canvas"), QRect(58, 67, 326, 460));
        // The return value tells whether the window took the press as the start of a rectangle.
        // Outside index 6 it does not.
        QVERIFY(!h.window->mouse_down(68, 77));  // not the crop mode: not taken
        h.get<QComboBox>("anchor")->setCurrentIndex(6);
        // These are window coordinates. The canvas starts at (58, 67), so this corner lies 10
        // pixels inside the page from the left and the top.
        QVERIFY(h.window->mouse_down(68, 77));
        auto* top = h.get<QFrame>("box_line_0");
        auto* right = h.get<QFrame>("box_line_1");
        QVERIFY(top->isVisible());
        // The rectangle follows the latest position, so this stop on the way must leave no trace
        // in the geometry below.
        h.window->mouse_drag(200, 300);
        h.window->mouse_drag(373, 516);
        // Both ends belong to the line: 373 - 68 + 1 = 306 pixels across and 516 - 77 + 1 = 440
        // down.
        QCOMPARE(top->geometry(), QRect(68, 77, 306, 1));
        QCOMPARE(right->geometry(), QRect(373, 77, 1, 440));
        h.window->mouse_up(373, 516);
        QVERIFY(!top->isVisible());
        // 10 pixels x 595 / 325 = 18.31 points or 6.46 mm. Down the page the scale is 842 / 459,
        // which gives 6.47 mm.
        QCOMPARE(h.text("px_1"), QString("6.46"));
        QCOMPARE(h.text("py_1"), QString("6.47"));
        // The second pair holds distances from the right and bottom edges, not positions: 373 - 58
        // = 315, and 325 - 315 leaves 10 pixels again.
        QCOMPARE(h.text("px_2"), QString("6.46"));
        QCOMPARE(h.text("py_2"), QString("6.47"));
        h.get<QPushButton>("save_margins")->click();
        QCOMPARE(QString::fromStdString(test::read_bytes(h.folder / "crop.txt")),
                 QString("left~6.46|top~6.47|right~6.46|bottom~6.47\n"));

        // Dragged the other way, with the mouse over the canvas.
        h.state.pref_unit = "in";
        // Qt Test takes positions relative to the canvas, so its origin (58, 67) is subtracted
        // from the window coordinates used above.
        QTest::mousePress(h.window->canvas(), Qt::LeftButton, {}, QPoint(373 - 58, 516 - 67));
        QTest::mouseMove(h.window->canvas(), QPoint(100, 100));
        QTest::mouseRelease(h.window->canvas(), Qt::LeftButton, {}, QPoint(68 - 58, 77 - 67));
        // Starting from the lower right corner gives the same margins, so the corners are put in
        // order first: 18.31 / 72 = 0.25 inch at the left.
        QCOMPARE(h.text("px_1"), QString("0.25"));
        QCOMPARE(h.text("py_2"), QString("0.25"));
        QVERIFY(!top->isVisible());
    }

    void a_press_beside_the_page_starts_the_rectangle_too() {
        harness h;
        test::pdf_builder b;
        test::page_spec a4;
        a4.media = test::box{0, 0, 595, 842};
        b.add_page(a4);
        h.load(h.put("a4.pdf", b.build()));
        h.get<QComboBox>("anchor")->setCurrentIndex(6);
        // Over an empty stretch of the tab page, right of the canvas: the
        // press reaches the window, and the corner beyond the page gives a
        // negative margin on that side.
        QWidget* page = h.window->tab_panel()->widget(0);
        // The event goes to the tab page, so the window position is first mapped into that page.
        // Mouse events a widget ignores travel on to its parents, which is how the press gets to
        // the window.
        auto send = [&](QEvent::Type type, QPoint in_window, Qt::MouseButtons buttons) {
            const QPoint local = page->mapFrom(h.window.get(), in_window);
            QMouseEvent e(type, QPointF(local), page->mapToGlobal(QPointF(local)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(page, &e);
        };
        // The canvas ends at 58 + 326 = 384, so x = 420 lies beyond it. On the page this is 420 -
        // 58 = 362 pixels, and 325 - 362 = -37 gives the negative right margin.
        send(QEvent::MouseButtonPress, QPoint(420, 520), Qt::LeftButton);
        QVERIFY(h.get<QFrame>("box_line_0")->isVisible());
        send(QEvent::MouseMove, QPoint(100, 300), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(68, 77), Qt::NoButton);
        QVERIFY(!h.get<QFrame>("box_line_0")->isVisible());
        QCOMPARE(h.text("px_1"), QString("6.46"));
        QVERIFY(h.text("px_2").startsWith('-'));
    }

    void the_action_button_chooses_files() {
        harness h;
        const fs::path first = h.put("first.pdf", three_pages());
        const fs::path second = h.put("second.pdf", test::simple_pdf(1));
        QString asked;
        std::vector<fs::path> answer = {first, second};
        // The chooser captures by reference, so clearing answer later changes what the next click
        // receives, and asked keeps the prompt for the check.
        h.window->set_file_chooser([&](QWidget*, const QString& prompt, const QString&) {
            asked = prompt;
            return answer;
        });
        h.window->action_button()->click();
        QCOMPARE(asked, QString("Select PDF files to insert blank pages"));
        // The whole choice goes into the state, but the first file is the one shown: it has 3
        // pages, the second has 1.
        QVERIFY(h.state.files == answer);
        QCOMPARE(h.caption(), QString("PDF Loaded - 3 pages"));
        answer.clear();  // cancelled: nothing changes
        h.window->action_button()->click();
        // The button asks again although the state already lists files, and an empty answer must
        // not overwrite that list.
        QCOMPARE(h.state.files.size(), std::size_t{2});
        QCOMPARE(h.caption(), QString("PDF Loaded - 3 pages"));
    }

    void help_shows_the_viewer_text() {
        harness h;
        QString title, text;
        QSize size;
        // Title, size and text are copied inside the handler because the help window is closed
        // before the click returns.
        test::when_modal([&](QWidget* m) {
            title = m->windowTitle();
            size = m->size();
            if (auto* w = qobject_cast<orvane::ui::help_window*>(m)) text = w->text_area()->toPlainText();
            test::close_modal(m);
        });
        QTest::mouseClick(h.window->help_button(), Qt::LeftButton);
        QCOMPARE(title, QString("PDF VIEW - Help"));
        QCOMPARE(size, QSize(600, 400));
        QVERIFY(!text.isEmpty());
        QVERIFY(h.window->isVisible());
    }

    void closing_removes_the_working_copy_and_the_listing() {
        harness h;
        // The test builds the window directly, so it makes the claim itself. Closing has to
        // release this same name, or openwindows would not be empty at the end.
        QVERIFY(orvane::claim_window(h.state, "pdf_view"));
        h.load(h.put("one.pdf", test::simple_pdf(1)));
        QCOMPARE(h.caption(), QString("PDF Loaded - 1 page"));
        // The copy must be seen to exist before closing, otherwise its absence afterwards would
        // prove nothing.
        QVERIFY(fs::exists(h.folder / "viewer_main.pdf"));
        h.window->close();
        QVERIFY(!fs::exists(h.folder / "viewer_main.pdf"));
        QVERIFY(h.state.openwindows.empty());
    }
};

// This defines a main function of its own, so each test file has to be built as a separate
// program.
QTEST_MAIN(pdf_viewer_window_test)
#include "pdf_viewer_window_qtest.moc"
