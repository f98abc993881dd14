// The Tab key and the action button of every window of the window table and
// every dialog of the dialog table. Tab goes through a window as its layout
// reads, from its first control to its last: never up to a control above in
// the same column, never back to one on the left in the same row. A field
// left by Tab hands the next text typed to the field beside or below it. And
// a run started by a click, written or refused, while a script is recorded
// too, leaves the action button at the caption it showed before the run.

#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;

namespace {

QString name_of(const QWidget* w) {
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return name + " \"" + b->text() + "\"";
    return name;
}

// The controls the Tab key stops at, in the order of the focus chain from
// the window round to it again, as Qt walks it: shown, enabled, taking Tab,
// the control a focus proxy leads to in place of the proxy's owner.
std::vector<QWidget*> tab_stops(QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisible() || !w->isEnabled()) continue;
        stops.push_back(w);
    }
    return stops;
}

QRect box_in(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

// Why a step of Tab from `a` to `b` goes against the layout, or nothing.
QString against_layout(const QWidget* a, const QWidget* b, const QWidget* window) {
    const QRect ra = box_in(a, window), rb = box_in(b, window);
    const auto ends = [](const QRect& r) { return std::pair{r.left() + r.width(), r.top() + r.height()}; };
    const auto [ra_right, ra_bottom] = ends(ra);
    const auto [rb_right, rb_bottom] = ends(rb);
    const bool same_column = rb.left() < ra_right && ra.left() < rb_right;
    const bool same_row = rb.top() < ra_bottom && ra.top() < rb_bottom;
    if (same_column && rb_bottom <= ra.top()) return name_of(a) + " goes up to " + name_of(b);
    if (same_row && rb_right <= ra.left()) return name_of(a) + " goes back left to " + name_of(b);
    return {};
}

// Each step of the chain from the window's first stop to its last against
// the layout.
QStringList tab_order_faults(QWidget* window) {
    const std::vector<QWidget*> stops = tab_stops(window);
    QStringList faults;
    for (std::size_t k = 1; k < stops.size(); ++k) {
        const QString f = against_layout(stops[k - 1], stops[k], window);
        if (!f.isEmpty()) faults << f;
    }
    return faults;
}

void settle(QWidget* window) {
    QApplication::processEvents();
    (void)window->grab();
    QApplication::processEvents();
}

// Closes every message box and dialog a run opens while it lives.
struct modal_closer {
    QTimer watch;
    QWidget* owner;
    explicit modal_closer(QWidget* window) : owner(window) {
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != owner && m->isVisible()) orvane::test::close_modal(m);
        });
        watch.start();
    }
};

}  // namespace

class window_tab_order_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void every_window_and_dialog_is_tabbed_as_laid_out_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dialog");
        for (const std::string& key : orvane::ui::registered_window_keys())
            QTest::newRow(key.c_str()) << QString::fromStdString(key) << false;
        for (const std::string& name : orvane::ui::registered_dialog_names())
            QTest::newRow(("dialog " + name).c_str()) << QString::fromStdString(name) << true;
    }
    void every_window_and_dialog_is_tabbed_as_laid_out() {
        QFETCH(QString, key);
        QFETCH(bool, dialog);
        app_state state;
        state.pref_unit = "mm";
        auto window = dialog ? orvane::ui::make_registered_dialog(key.toStdString(), nullptr, state)
                             : orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        settle(window.get());
        const QStringList faults = tab_order_faults(window.get());
        window->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // The check itself: a chain made by hand that climbs a column, and one
    // that steps back along a row, are each found; the chain the layout
    // gives them is not.
    void the_check_finds_a_step_up_and_a_step_back() {
        QWidget window;
        window.resize(400, 300);
        auto* top = new QLineEdit(&window);
        auto* below = new QLineEdit(&window);
        auto* right = new QLineEdit(&window);
        auto* last = new QLineEdit(&window);
        top->setGeometry(10, 10, 80, 22);
        right->setGeometry(200, 10, 80, 22);
        below->setGeometry(10, 60, 80, 22);
        last->setGeometry(10, 120, 80, 22);
        for (auto* e : {top, below, right, last})
            e->setObjectName(QStringLiteral("f%1").arg(e->x() + e->y()));
        window.show();
        settle(&window);
        // Made as top, below, right, last: below to right climbs, but to
        // another column.
        QVERIFY(tab_order_faults(&window).isEmpty());
        QWidget::setTabOrder(top, last);
        QWidget::setTabOrder(last, below);
        QWidget::setTabOrder(below, right);
        QVERIFY(!tab_order_faults(&window).isEmpty());  // last climbs to below
        QWidget::setTabOrder(top, right);
        QWidget::setTabOrder(right, below);
        QWidget::setTabOrder(below, last);
        QVERIFY(tab_order_faults(&window).isEmpty());
        QWidget::setTabOrder(right, top);
        QWidget::setTabOrder(top, below);
        QVERIFY(!tab_order_faults(&window).isEmpty());  // right steps back to top
    }

    // Typed, left by Tab, typed again: the second text lands in the field
    // laid after the first, and the run by a click reads both.
    void a_field_left_by_tab_hands_the_next_text_to_the_next_field_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");  // clicked first, when not empty
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<double>("width");  // of page 1 written, in points
        QTest::addColumn<double>("height");
        // 148 x 210 mm: A5, filled out to the exact size.
        QTest::newRow("scale: Page Width, Tab, Page Height")
            << "scale" << QString() << QStringList{"s_width", "s_height"} << QStringList{"148", "210"}
            << 419.53 << 595.28;
        // Margins of 10 mm each way round the A4 page.
        QTest::newRow("resize: Top, Tab, Left, Tab, Right, Tab, Bottom")
            << "resize" << QString() << QStringList{"topm", "leftm", "rightm", "bottomm"}
            << QStringList{"10", "10", "10", "10"} << 652.0 << 898.58;
        QTest::newRow("resize Set Size: Width, Tab, Height")
            << "resize"
            << "set_size" << QStringList{"leftm", "rightm"} << QStringList{"148", "210"} << 419.53 << 595.28;
    }
    void a_field_left_by_tab_hands_the_next_text_to_the_next_field() {
        QFETCH(QString, key);
        QFETCH(QString, box);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        QFETCH(double, width);
        QFETCH(double, height);
        orvane::test::temp_folder folder;
        const std::filesystem::path file = folder / "a.pdf";
        orvane::test::write_bytes(file, orvane::test::simple_pdf(1, 595.28, 841.89));
        app_state state;
        state.pref_unit = "mm";
        auto made = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        auto* w = dynamic_cast<orvane::ui::tool_window*>(made.get());
        QVERIFY(w);
        w->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<std::filesystem::path>{file};
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (!box.isEmpty()) QTest::mouseClick(w->findChild<QAbstractButton*>(box), Qt::LeftButton);
        auto* first = w->findChild<QLineEdit*>(fields.front());
        QVERIFY(first);
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        for (qsizetype k = 0; k < fields.size(); ++k) {
            auto* field = w->findChild<QLineEdit*>(fields[k]);
            QVERIFY(field);
            QCOMPARE(QApplication::focusWidget(), field);
            field->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), typed[k]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Left, a length field shows its number to two decimals.
            QCOMPARE(field->text().toDouble(), typed[k].toDouble());
        }
        QStringList said;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible()) return;
            said << m->text();
            orvane::test::close_modal(m);
        });
        watch.start();
        QTest::mouseClick(w->action_button(), Qt::LeftButton);
        watch.stop();
        w->hide();
        // The one message is the run's summary: no field was refused.
        QCOMPARE(said, QStringList{key == "scale" ? QStringLiteral("Scaled a_scaled.pdf file created.")
                                                  : QStringLiteral("Resized a_resized.pdf file created.")});
        std::filesystem::path written;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path() != file) written = e.path();
        QVERIFY(!written.empty());
        QVERIFY_QPDF_CHECK_OK(written);
        const auto sizes = orvane::test::pdfinfo_page_sizes(written);
        QCOMPARE(sizes.size(), std::size_t{1});
        QVERIFY2(std::abs(sizes[0].width - width) < 0.1 && std::abs(sizes[0].height - height) < 0.1,
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes[0].width).arg(sizes[0].height)));
    }

    // Run by a click over a file, as the window opens (written or refused
    // by its defaults) and with every field it shows emptied (refused):
    // the button shows its caption of before the run again.
    void every_run_leaves_the_action_button_at_its_idle_caption_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<bool>("recording");     // a script is recorded
        QTest::addColumn<QStringList>("boxes");  // clicked before the run
        for (const std::string& key : orvane::ui::registered_window_keys()) {
            const QString k = QString::fromStdString(key);
            QTest::newRow((key + " as opened").c_str()) << k << false << false << QStringList{};
            QTest::newRow((key + " fields emptied").c_str()) << k << true << false << QStringList{};
            QTest::newRow((key + " recorded").c_str()) << k << false << true << QStringList{};
            QTest::newRow((key + " fields emptied, recorded").c_str()) << k << true << true << QStringList{};
        }
        // Multiple Copies' two-sided and mixed runs, each its own writer.
        for (const QStringList& boxes :
             {QStringList{"duplex"}, QStringList{"mixed"}, QStringList{"duplex", "turn"},
              QStringList{"duplex", "back_side"}, QStringList{"mixed", "duplex"}})
            for (const bool recording : {false, true})
                QTest::newRow(qPrintable("ups " + boxes.join('+') + (recording ? ", recorded" : "")))
                    << QStringLiteral("ups") << false << recording << boxes;
    }
    void every_run_leaves_the_action_button_at_its_idle_caption() {
        QFETCH(QString, key);
        QFETCH(bool, emptied);
        QFETCH(bool, recording);
        QFETCH(QStringList, boxes);
        orvane::test::temp_folder folder;
        const std::filesystem::path file = folder / "a.pdf";
        orvane::test::write_bytes(file, orvane::test::simple_pdf(2, 595.28, 841.89));
        app_state state;
        state.pref_unit = "mm";
        if (recording) state.run_mode = "n";
        auto made = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        auto* w = dynamic_cast<orvane::ui::tool_window*>(made.get());
        if (!w) QSKIP("not a tool window");
        if (!w->action_button()->isVisible() && !w->action_button()->isVisibleTo(w))
            QSKIP("no action button");
        w->set_file_chooser([&](QWidget*, const QString&, const QString&) {
            return std::vector<std::filesystem::path>{file};
        });
        w->show();
        settle(w);
        if (!w->action_button()->isVisible() || !w->action_button()->isEnabled()) QSKIP("no action button");
        if (emptied)
            for (QLineEdit* f : w->findChildren<QLineEdit*>())
                if (f->window() == w && f->isVisible() && f->isEnabled() && !f->isReadOnly() &&
                    f != w->pdf_file())
                    f->setText(QString());
        for (const QString& box : boxes) {
            auto* b = w->findChild<QAbstractButton*>(box);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        const QString idle = w->action_button()->text();
        {
            modal_closer closer(w);
            QTest::mouseClick(w->action_button(), Qt::LeftButton);
        }
        const QString after = w->action_button()->text();
        if (w->isVisible()) w->hide();
        // Where a run over a file ends at a caption of the tool's own:
        // tile's rest caption, Manual's next step for the file it took, the
        // viewer's note of the file it shows. A run refused before any file
        // leaves the caption as it was.
        const std::map<QString, QString> rest{
            {"tile", "Tiled Pages"}, {"manual", "Create PDF"}, {"pdf_view", "PDF Loaded - 2 pages"}};
        const auto own = rest.find(key);
        if (own != rest.end() && after == own->second) return;
        QCOMPARE(after, idle);
    }
};

QTEST_MAIN(window_tab_order_test)
#include "window_tab_order_qtest.moc"
