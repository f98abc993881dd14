// Where each tool window puts its tab panel and the frame's controls. The
// frame lays them out for single copy; a window whose form sits elsewhere
// moves them, and its controls keep their window places whatever the panel's.

#include <functional>
#include <memory>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "defaults/defaults_window.h"
#include "support/qt_controls.h"
#include "tools/data/data_generator/data_generator_window.h"
#include "tools/document/bookmarks/bookmarks_window.h"
#include "tools/document/page_labels/page_labels_window.h"
#include "tools/imposition/manual/manual_window.h"
#include "tools/imposition/single_copy/single_copy_window.h"
#include "tools/imposition/ss_perfect/ss_perfect_window.h"
#include "tools/imposition/tile/tile_window.h"
#include "tools/inspect/pdf_analysis/pdf_analysis_window.h"
#include "tools/inspect/pdf_info/pdf_info_window.h"
#include "tools/inspect/pdf_viewer/pdf_viewer_window.h"
#include "tools/marks/color_strip/color_strip_window.h"
#include "tools/pages/join/join_window.h"
#include "tools/pages/resize/resize_window.h"
#include "tools/pages/scale/scale_window.h"
#include "tools/pages/shapes/shapes_window.h"
#include "ui/tool_window.h"

using orvane::app_state;
namespace ui = orvane::ui;

namespace {

using orvane::test::controls::place_of;

// The places a window's layout gives, in window coordinates; an empty
// rectangle where the window has no such control.
struct frame_places {
    // Only names the row in a failure message; nothing is looked up by it.
    const char* window;
    // The factories share one signature, parent and state, and hand back a plain QDialog, so one
    // loop can build every window in the table.
    std::function<std::unique_ptr<QDialog>(QWidget*, app_state&)> make;
    QRect tab_panel;
    QRect help;
    QRect script;
    QRect notice;
    QRect file;
    QRect action;
    QRect progress;
};

// Places that many windows share, as x, y, width and height. A window that differs by even a few
// pixels spells out its own, as saddle stitch to perfect does with a HELP button 15 high instead
// of 20.
const QRect frame_notice(705, 560, 141, 20);
const QRect frame_help(785, 19, 50, 20);

}  // namespace

// Two tables of expected rectangles, each walked by a loop. The first reaches the controls through
// the accessors of tool_window, the second by object name, since its windows are handled as plain
// dialogs. A window added to either table needs only a new row.
class tab_places_test : public QObject {
    Q_OBJECT
private slots:
    void each_window_puts_its_panel_and_frame_controls_where_its_layout_does();
    void the_inspection_windows_keep_their_controls_at_window_places_on_every_tab();
};

// Builds each window in turn, shows it, and compares the place of seven controls with the row;
// then it checks which widget is the parent of three of them, since a control can stand in the
// right place on the wrong parent.
void tab_places_test::each_window_puts_its_panel_and_frame_controls_where_its_layout_does() {
    // Rows are filled by position: name, factory, then panel, HELP, SCRIPT, notice, file field,
    // action button and progress bar. All seven places are of one type, so two swapped by mistake
    // still compile and show up only as a failed check.
    const frame_places rows[] = {
        // The frame's own places, from which the others differ.
        {"single copy",
         ui::make_single_copy_window,
         {46, 23, 800, 525},
         frame_help,
         {46, 10, 80, 20},
         frame_notice,
         {345, 417, 299, 22},
         {248, 444, 396, 78},
         {259, 497, 374, 20}},
        {"manual",
         ui::make_manual_window,
         {46, 23, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {529, 414, 299, 22},
         {399, 446, 429, 78},
         {426, 498, 374, 20}},
        {"tile",
         ui::make_tile_window,
         {46, 23, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {345, 358, 299, 22},
         {248, 390, 396, 78},
         {259, 443, 374, 20}},
        {"saddle stitch to perfect",
         ui::make_ss_perfect_window,
         {46, 23, 800, 525},
         {785, 19, 50, 15},
         {46, 10, 80, 20},
         frame_notice,
         {345, 334, 302, 22},
         {251, 366, 396, 78},
         {262, 419, 374, 20}},
        {"shapes",
         ui::make_shapes_window,
         {46, 23, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {345, 406, 299, 22},
         {252, 434, 396, 78},
         {263, 487, 374, 20}},
        {"join",
         ui::make_join_window,
         {50, 29, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {349, 404, 299, 22},
         {252, 431, 396, 78},
         {264, 480, 374, 20}},
        {"scale",
         ui::make_scale_window,
         {50, 29, 800, 525},
         frame_help,
         {50, 9, 80, 20},
         frame_notice,
         {349, 388, 299, 22},
         {252, 420, 396, 78},
         {263, 473, 374, 20}},
        {"resize",
         ui::make_resize_window,
         {50, 29, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {349, 412, 299, 22},
         {252, 444, 396, 78},
         {263, 497, 374, 20}},
        {"colour strip",
         ui::make_color_strip_window,
         {50, 29, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {349, 372, 299, 22},
         {252, 404, 396, 78},
         {263, 457, 374, 20}},
        {"data generator",
         ui::make_data_generator_window,
         {50, 29, 800, 525},
         {785, 20, 50, 19},
         {},
         frame_notice,
         {},
         {},
         {}},
        {"page labels",
         ui::make_page_labels_window,
         {50, 29, 800, 525},
         {785, 20, 50, 19},
         {39, 8, 80, 20},
         frame_notice,
         {349, 340, 302, 22},
         {255, 372, 396, 78},
         {266, 425, 374, 20}},
        {"bookmarks",
         ui::make_bookmarks_window,
         {50, 29, 800, 525},
         {785, 20, 50, 19},
         {39, 8, 80, 20},
         frame_notice,
         {349, 340, 302, 22},
         {255, 372, 396, 78},
         {266, 425, 374, 20}},
        {"pdf viewer",
         ui::make_pdf_viewer_window,
         {50, 29, 800, 525},
         frame_help,
         {50, 10, 80, 20},
         frame_notice,
         {585, 122, 170, 22},
         {422, 154, 396, 78},
         {438, 206, 365, 20}},
    };
    for (const frame_places& r : rows) {
        // A fresh state for each row, so nothing one window changes reaches the next. It is
        // declared before the window and therefore destroyed after it, which matters because the
        // factory takes it by reference.
        app_state state;
        state.pref_unit = "mm";
        const std::unique_ptr<QDialog> made = r.make(nullptr, state);
        // The accessors used below belong to tool_window, not to QDialog. A factory that returns
        // some other dialog stops the test here with the row's name.
        auto* w = qobject_cast<ui::tool_window*>(made.get());
        QVERIFY2(w != nullptr, r.window);
        w->show();
        // A failed QVERIFY2 returns from the lambda only, so the remaining controls of the row are
        // still checked and one run reports each one that is out of place.
        auto check = [&](const char* what, QWidget* c, const QRect& want) {
            // An empty {} in the table has width and height 0 and so is null. The data generator
            // leaves four places empty, and those controls are passed over before c is used.
            if (want.isNull()) return;
            // Both rectangles are in window coordinates, so the parent makes no difference to the
            // comparison. The single copy progress bar is expected at 259,497 although it is a
            // child of the action button at 248,444, within which it stands at 11,53.
            const QRect got = place_of(w, c);
            QVERIFY2(got == want,
                     qPrintable(QStringLiteral("%1, %2: at %3,%4 %5x%6, not %7,%8 %9x%10")
                                    .arg(QString::fromLatin1(r.window), QString::fromLatin1(what))
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(got.width())
                                    .arg(got.height())
                                    .arg(want.x())
                                    .arg(want.y())
                                    .arg(want.width())
                                    .arg(want.height())));
        };
        check("tab panel", w->tab_panel(), r.tab_panel);
        check("HELP", w->help_button(), r.help);
        check("SCRIPT", w->script_button(), r.script);
        check("notice", w->copyright_label(), r.notice);
        check("file field", w->pdf_file(), r.file);
        check("action button", w->action_button(), r.action);
        check("progress bar", w->progress(), r.progress);
        // The intake lies on the tab page, the furniture on the window.
        QCOMPARE(w->help_button()->parentWidget(), static_cast<QWidget*>(w));
        QCOMPARE(w->action_button()->parentWidget(), w->tab_panel()->widget(0));
        QCOMPARE(w->progress()->parentWidget(), static_cast<QWidget*>(w->action_button()));
        w->close();
    }
}

// The windows that build their own panel (defaults, analysis, information);
// a control on either tab of the analysis window stands at its window place
// too.
void tab_places_test::the_inspection_windows_keep_their_controls_at_window_places_on_every_tab() {
    // The name is the object name that findChild looks for, so renaming a control in its window
    // breaks the row.
    struct named_place {
        const char* name;
        QRect place;
    };
    struct window_row {
        const char* window;
        std::function<std::unique_ptr<QDialog>(QWidget*, app_state&)> make;
        // A list instead of fixed fields, because each of these windows has controls of its own.
        std::vector<named_place> places;
    };
    // The two tabs of a window cover the same area, so rectangles in one row may overlap: page_box
    // spans x 252 to 614 and y 64 to 263, and search, starting at 237,93, runs into it.
    const window_row rows[] = {
        {"pdf analysis",
         ui::make_pdf_analysis_window,
         {{"TabPanel1", {50, 29, 800, 525}},
          {"Label2", frame_notice},
          {"page_box", {252, 64, 363, 200}},
          {"pdf_file", {349, 276, 203, 22}},
          {"PushButton16", {571, 276, 80, 20}},
          {"action_button", {252, 310, 396, 78}},
          {"display", {252, 441, 396, 22}},
          {"PushButton36", {70, 514, 80, 20}},
          {"search", {237, 93, 154, 22}},
          {"objects_list", {220, 158, 477, 226}},
          {"content", {236, 441, 379, 100}},
          {"PushButton31", {60, 492, 80, 20}},
          {"PushButton1", {733, 517, 80, 20}}}},
        {"defaults",
         ui::make_defaults_window,
         {{"TabPanel1", {50, 29, 800, 525}},
          {"help_button", frame_help},
          {"Label2", frame_notice},
          {"Canvas1", {785, 60, 50, 50}},
          {"paper_names", {202, 140, 140, 263}},
          {"standard_sizes", {550, 144, 150, 24}}}},
        {"pdf info",
         ui::make_pdf_info_window,
         {{"TabPanel1", {50, 29, 800, 525}},
          {"help_button", frame_help},
          {"copyright", frame_notice},
          {"pdf_file", {349, 116, 203, 22}},
          {"content", {200, 373, 500, 165}}}},
    };
    for (const window_row& r : rows) {
        app_state state;
        const std::unique_ptr<QDialog> w = r.make(nullptr, state);
        w->show();
        for (const named_place& p : r.places) {
            // The search goes through all descendants, so a control is found on whichever tab page
            // it lies.
            QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(p.name));
            // The check after this one asks isHidden(), the control's own flag. isVisible() would
            // be false for a control on the tab that is not in front.
            QVERIFY2(c != nullptr, p.name);
            // Moving a control onto its page leaves it shown.
            QVERIFY2(!c->isHidden(), p.name);
            const QRect got = place_of(w.get(), c);
            // Here a mismatch leaves the whole test, so the first misplaced control is the only
            // one reported.
            QVERIFY2(got == p.place,
                     qPrintable(QStringLiteral("%1, %2: at %3,%4 %5x%6")
                                    .arg(QString::fromLatin1(r.window), QString::fromLatin1(p.name))
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(got.width())
                                    .arg(got.height())));
        }
        w->close();
    }
}

// Supplies main() with a QApplication and runs the private slots as tests. The .moc include has to
// follow because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tab_places_test)
#include "tab_places_qtest.moc"
