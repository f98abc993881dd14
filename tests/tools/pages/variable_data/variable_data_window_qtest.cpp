/*
 * Drives the variable data window with clicks and key presses on its named controls and checks the
 * item table, the messages and the PDF that come out. A typical test makes a temporary folder, an
 * app_state and a window, adds item rows, may load a data file, and runs; the input comes from
 * state.files or from a chooser set on the window. Modal boxes are answered by helpers that have
 * to be in place before the call that opens the box. Written PDFs are read back with outside
 * programs such as pdftotext, zbarimg and mutool. A failed QVERIFY or QCOMPARE leaves just the
 * function it stands in, so callers of checking helpers look at currentTestFailed.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "base/text_streams.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/qt_typed_run.h"
#include "tools/pages/variable_data/variable_data_window.h"
#include "tools/window_registry.h"
#include "ui/color_picker.h"
#include "ui/help_window.h"
#include "ui/reporting_line_edit.h"

using orvane::app_state;
using orvane::ui::variable_data_window;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::controls::button;
using test::controls::field;
using test::controls::place_of;

// The tests rely on the numbers: 0 stands for odd pages, 2 is checked on opening and 3 is
// Selected, which goes with a quantity or a page list. findChild gives nullptr for a number
// without a button.
QRadioButton* member(QWidget* w, int i) {
    return w->findChild<QRadioButton*>(QStringLiteral("odd_even_%1").arg(i));
}

using test::message_of_saying_yes;

// A user's click on a cell of the item table (the window is shown).
void click_cell(QTableWidget* table, int row, int column) {
    // visualRect answers in the viewport's coordinates, so the click is sent to the viewport. Sent
    // to the table itself it would be off by the headings.
    const QRect r = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
}

// The line editor a click on the cell opens, with `typed` typed over what it
// held; nullptr when none opens.
QLineEdit* typed_over(QTableWidget* table, int row, int column, const QString& typed) {
    click_cell(table, row, column);
    // indexWidget also returns an editor that is open on the cell, which is how the delegate's
    // line edit is reached.
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(row, column)));
    if (!editor) return nullptr;
    // Without the selection the keys would be added to the old text. The editor is handed back
    // still open, and the caller chooses whether Tab, Return or a click elsewhere ends it.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    return editor;
}

// Whether the cell's editor is open.
bool editing(QTableWidget* table, int row, int column) {
    return table->indexWidget(table->model()->index(row, column)) != nullptr;
}

// A data file of a heading and four records, loaded with the heading
// question answered Yes.
void load_four_records(variable_data_window& w, const fs::path& folder) {
    test::write_bytes(folder / "data.txt",
                      "Name\tCity\r\nAnn\tParis\r\nBob\tRome\r\nCy\tOslo\r\nDi\tBern\r\n");
    // folder is captured by value because the window keeps the chooser after this helper has
    // returned.
    w.set_path_chooser([folder](QWidget*, bool) { return std::optional<fs::path>(folder / "data.txt"); });
    // choose_data_file blocks on a modal question and returns after the answer. With Yes the first
    // line gives the headings Name and City, and four records remain.
    const QString asked = message_of_saying_yes([&] { w.choose_data_file(); });
    QVERIFY(asked.endsWith(QStringLiteral("Is this a heading ?")));
}

// Adds an item row and types its Text cell as a user does (the window is
// shown); the delegate commits once the event loop runs.
void add_item_with_text(variable_data_window& w, const QString& text) {
    auto* table = w.findChild<QTableWidget*>("variable_box");
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    // The button appends, so the new row is the last one.
    const int row = table->rowCount() - 1;
    click_cell(table, row, 7);
    QWidget* editor = table->indexWidget(table->model()->index(row, 7));
    QVERIFY(editor);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's delegate commits a Return through a queued call. The wait lets the event loop run it;
    // read at once, the cell would still hold its old text.
    QTRY_VERIFY(!editing(table, row, 7));
    QCOMPARE(table->item(row, 7)->text(), text);
}

}  // namespace

// QTest runs the private slots in the order declared here. Each test makes its own state and
// windows, so none depends on what another left behind. A new test has to be declared among the
// slots, or it is not run.
class variable_data_window_test : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this once before the first test, so the tool windows are registered by the time
    // a recorded script is replayed.
    void initTestCase() { orvane::tools::register_windows(); }
    void opening_state_and_unit();
    void items_through_the_buttons_and_cells();
    void data_file_sets_qty_and_selected();
    void saved_settings_load_and_run_to_the_same_bytes();
    void gradient_editor_and_layout();
    void layout_places_every_control();
    void field_names_insert_into_the_text_cell();
    void font_cell_names_the_font_and_barcode_colour_cell_takes_the_panel();
    void recorded_run_replays_to_the_same_bytes();
    void replay_without_its_data_file_writes_nothing();
    void numbering_with_a_typed_quantity_needs_no_data_file();
    void underscores_in_text_cells_survive_save_load_and_replay();
    void help_shows_the_tool_text();
    void tickets_from_a_data_file_in_the_helps_order_and_the_other();
    void size_cells_typed_then_tab_or_a_click_on_run_are_read_whole();
    void a_quantity_repeats_the_page_the_list_begins_with();
    void a_text_size_of_0_is_refused_by_name();
    void a_list_of_several_pages_beside_a_loaded_data_file();
    void settings_save_refuses_what_the_run_refuses();
    void an_x_and_y_typed_in_the_shown_millimetres_land_there();
};

void variable_data_window_test::help_shows_the_tool_text() {
    app_state state;
    variable_data_window w(nullptr, state);
    QString title, text;
    QSize size;
    // The hook is set before the click because the click does not return while the modal window is
    // open. Title, size and text are copied out before the window is closed.
    test::when_modal([&](QWidget* m) {
        title = m->windowTitle();
        size = m->size();
        // If a window of another kind opens, text stays empty and the check of its beginning
        // fails.
        if (auto* h = qobject_cast<orvane::ui::help_window*>(m)) text = h->text_area()->toPlainText();
        test::close_modal(m);
    });
    QTest::mouseClick(w.help_button(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("VARIABLE DATA - Help"));
    QCOMPARE(size, QSize(600, 400));
    QVERIFY(text.startsWith(QStringLiteral("USES :")));
    QVERIFY(text.contains(QStringLiteral("_variable")));
    // What the window does with a field picked before the row is added.
    QVERIFY(text.contains(QStringLiteral(
        "Then select the field in Select Field: it goes into the selected row, or the next one added.")));
    QVERIFY(text.contains(QStringLiteral("enter details as in step 4.")));
}

void variable_data_window_test::gradient_editor_and_layout() {
    app_state state;
    variable_data_window w(nullptr, state);
    // The gradient is written into the current row's Color cell, so there has to be a row first.
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
    QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
    QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
    auto* stops = w.findChild<QTreeWidget*>("gradient_box");
    QCOMPARE(stops->topLevelItemCount(), 3);
    // With three stops the middle one stands halfway, at 0.50.
    QCOMPARE(stops->topLevelItem(1)->text(1), QStringLiteral("0.50"));
    // Adding the stops has switched linear on without a click on its box, and the row's colour
    // cell has turned to the keyed form with the angle still at 0.
    QVERIFY(w.findChild<QCheckBox*>("linear")->isChecked());
    auto* table = w.findChild<QTableWidget*>("variable_box");
    QVERIFY(table->item(0, 10)->text().startsWith(QStringLiteral("linear@1%radial@0%ang_menu@0%ang_rad@0%")));
    // Choosing an entry writes both its index and the angle it stands for, 2 and 180, into the
    // cell at once.
    w.findChild<QComboBox*>("ang_menu")->setCurrentIndex(2);
    QVERIFY(table->item(0, 10)->text().contains(QStringLiteral("ang_menu@2%ang_rad@180%")));
    w.findChild<QCheckBox*>("Radial")->setChecked(true);
    // One field serves as the angle of a linear gradient and the radius of a radial one, and its
    // caption follows the choice.
    QCOMPARE(w.findChild<QLabel*>("ang_rad_label")->text(), QStringLiteral("Radius"));

    // The angle controls: enabled by "+" once two stops stand.
    QVERIFY(w.findChild<QComboBox*>("ang_menu")->isEnabled());
}

void variable_data_window_test::layout_places_every_control() {
    // A control's object name and the rectangle it must fill. place_of gives a control's rectangle
    // in the window's coordinates whatever its parent is, so controls on the tab and on the window
    // itself are compared alike.
    struct place {
        const char* name;
        QRect where;  // window coordinates
    };
    // Some controls share a place. field_names covers data_button, but is hidden until a data file
    // is loaded, and the button then moves to the right. ang_rad and ang_menu lie on top of each
    // other too, with the menu one point narrower.
    const place places[] = {
        {"Label1", {238, 421, 100, 20}},
        {"Label11", {252, 530, 396, 16}},
        {"Label21", {59, 66, 163, 20}},
        {"PushButton3", {59, 87, 50, 20}},
        {"save_settings", {116, 87, 50, 20}},
        {"load_settings", {173, 87, 50, 20}},
        {"data_button", {495, 151, 115, 20}},
        {"field_names", {477, 151, 158, 20}},
        {"Label23", {238, 88, 68, 20}},
        {"num_start", {313, 87, 105, 22}},
        {"Label22", {421, 88, 70, 20}},
        {"digits", {493, 87, 40, 22}},
        {"of_pages", {545, 88, 77, 20}},
        {"Label20", {206, 118, 100, 20}},
        {"prefix_text", {313, 117, 158, 22}},
        {"Label19", {472, 117, 69, 20}},
        {"suffix_text", {549, 116, 158, 22}},
        {"auto_label", {457, 171, 200, 20}},
        {"odd_even_0", {352, 345, 94, 20}},
        {"odd_even_1", {456, 345, 100, 20}},
        {"odd_even_2", {251, 345, 85, 20}},
        {"odd_even_3", {569, 345, 84, 20}},
        {"pg_no", {277, 371, 345, 22}},
        {"pg_label", {352, 394, 203, 20}},
        {"qty_label", {640, 151, 27, 20}},
        {"pg_qty", {667, 151, 48, 22}},
        {"first_page", {679, 520, 121, 20}},
        {"Label34", {61, 125, 93, 20}},
        {"variable_type", {59, 151, 95, 20}},
        {"PushButton4", {160, 125, 37, 20}},
        {"PushButton1", {160, 151, 37, 20}},
        {"PushButton2", {204, 151, 37, 20}},
        {"UpDownArrows1", {252, 151, 13, 23}},
        {"mtext_align", {287, 151, 80, 20}},
        {"vtext_align", {376, 151, 80, 20}},
        {"variable_box", {59, 190, 782, 98}},
        {"Label35", {139, 289, 261, 16}},
        {"Label12", {56, 311, 67, 20}},
        {"text_color_picker", {124, 311, 97, 20}},
        {"text_col", {660, 495, 80, 22}},
        {"stroke_label", {227, 311, 106, 20}},
        {"stroke_color_picker", {337, 311, 97, 20}},
        {"stroke_col", {756, 495, 80, 22}},
        {"stroke_width", {439, 311, 43, 22}},
        {"Label14", {491, 311, 32, 20}},
        {"font_name", {528, 311, 173, 20}},
        {"Label27", {713, 289, 142, 20}},
        {"fill_opacity_slider", {714, 311, 81, 23}},
        {"fill_opacity", {802, 311, 38, 22}},
        {"stroke_opacity_slider", {714, 337, 81, 23}},
        {"stroke_opacity", {802, 337, 38, 22}},
        {"Label36", {59, 343, 58, 20}},
        {"PushButton7", {125, 343, 30, 20}},
        {"gr_add", {167, 343, 30, 20}},
        {"gr_del", {209, 343, 30, 20}},
        {"gradient_box", {59, 368, 183, 82}},
        {"linear", {75, 453, 70, 20}},
        {"Radial", {145, 453, 70, 20}},
        {"ang_rad_label", {75, 477, 43, 20}},
        {"ang_rad", {119, 479, 53, 22}},
        {"ang_menu", {119, 479, 52, 20}},
    };
    app_state state;
    variable_data_window w(nullptr, state);
    // The window is shown first, since Qt may put off laying out child controls until then.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(900, 600));
    QCOMPARE(w.tab_panel()->geometry(), QRect(50, 29, 800, 519));
    // A widget's geometry is relative to its parent, so the button's corner is mapped to the
    // window before the comparison.
    QCOMPARE(QRect(w.action_button()->mapTo(&w, QPoint(0, 0)), w.action_button()->size()),
             QRect(252, 449, 396, 78));
    QCOMPARE(QRect(w.pdf_file()->mapTo(&w, QPoint(0, 0)), w.pdf_file()->size()), QRect(349, 421, 299, 22));
    QCOMPARE(QRect(w.progress()->mapTo(&w, QPoint(0, 0)), w.progress()->size()), QRect(263, 502, 374, 20));
    QCOMPARE(w.script_button()->geometry(), QRect(50, 10, 80, 20));
    QCOMPARE(w.help_button()->geometry(), QRect(785, 20, 50, 19));
    for (const place& p : places) {
        auto* c = w.findChild<QWidget*>(QString::fromLatin1(p.name));
        QVERIFY2(c, p.name);
        QCOMPARE(place_of(&w, c), p.where);
    }
    // The opacity caption lies on the window itself.
    QCOMPARE(w.findChild<QLabel*>("Label27")->parentWidget(), static_cast<QWidget*>(&w));
    QCOMPARE(w.findChild<QLabel*>("Label27")->text(), QStringLiteral("Text & Stroke Opacity"));
    // What the opening hides and disables.
    for (const char* name :
         {"field_names", "vtext_align", "text_col", "stroke_col", "first_page", "qty_label"})
        QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name))->isHidden(), name);
    // isHidden tells whether the control itself is hidden; isVisible would also be false because
    // of a parent that is not showing.
    QVERIFY(w.progress()->isHidden());
    QVERIFY(w.script_button()->isHidden());
    for (const char* name : {"linear", "Radial", "ang_rad", "ang_menu"})
        QVERIFY2(!w.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(field(&w, "num_start")));
    auto* table = w.findChild<QTableWidget*>("variable_box");
    QStringList headings;
    // The column numbers in these tests follow this order, counted from 0: 1 and 2 are X and Y, 3
    // Align, 5 Kern, 6 Leading, 7 Text, 8 Font, 9 Size and 10 Color.
    for (int c = 0; c < table->columnCount(); ++c) headings << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headings.join(QLatin1Char(',')),
             QStringLiteral("Type,X (mm),Y (mm),Align,Angle,Kern,Leading,Text,Font,Size,Color"));
    auto* fonts = w.findChild<QComboBox*>("font_name");
    QCOMPARE(fonts->count(), 8);
    QCOMPARE(fonts->currentText(), QStringLiteral("OpenSans-Regular"));
    QCOMPARE(w.findChild<orvane::ui::color_picker*>("text_color_picker")->currentText(),
             QStringLiteral("Black"));
    // Digits only, at most thirteen.
    QTest::keyClicks(field(&w, "num_start"), QStringLiteral("12a345678901234"));
    // The keys hold fourteen digits and a letter. The letter is refused and the last digit no
    // longer fits, which leaves thirteen.
    QCOMPARE(field(&w, "num_start")->text().size(), 13);
    QVERIFY(!field(&w, "num_start")->text().contains(QLatin1Char('a')));
    QCOMPARE(w.findChild<QSlider*>("fill_opacity_slider")->pageStep(), 20);
    // A picture for a person to look at: the grab, and time for a screenshot
    // of the display.
    if (const char* shot = std::getenv("ORVANE_SHOT")) {
        // getenv gives nullptr unless ORVANE_SHOT is set, so an ordinary run skips both the
        // picture and the two second wait. The variable's value is the path to save to.
        w.grab().save(QString::fromLocal8Bit(shot));
        QTest::qWait(2000);
    }
}

void variable_data_window_test::field_names_insert_into_the_text_cell() {
    test::temp_folder t;
    app_state state;
    variable_data_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    load_four_records(w, t.path());
    auto* names = w.findChild<QComboBox*>("field_names");
    QVERIFY(!names->isHidden());
    // The prompt and the two headings make three entries, so index 2 is City.
    QCOMPARE(names->count(), 3);
    QCOMPARE(names->itemText(0), QStringLiteral("Select Field"));
    QCOMPARE(names->itemText(2), QStringLiteral("City"));
    // The data button stands right of the list while a file is loaded.
    auto* data = button(&w, "data_button");
    // The list now takes up the place where the button stood, so the button moves from x 495 to
    // 725. Clearing the data moves it back.
    QCOMPARE(data->mapTo(&w, QPoint(0, 0)).x(), 725);
    QCOMPARE(data->text(), QStringLiteral("Clear Data File"));

    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    auto* table = w.findChild<QTableWidget*>("variable_box");
    // The field goes into the Text of the row just added, with no click in
    // its cell.
    names->setCurrentIndex(2);
    QCOMPARE(table->item(0, 7)->text(), QStringLiteral("[City]"));
    // The list falls back to its prompt after a pick, so the same field can be picked again, and a
    // later click in a Text cell opens the editor instead of inserting.
    QCOMPARE(names->currentIndex(), 0);
    QVERIFY(!editing(table, 0, 7));
    // With "Select Field" shown the cell opens for typing.
    click_cell(table, 0, 7);
    QVERIFY(editing(table, 0, 7));
    QTest::keyClick(table->indexWidget(table->model()->index(0, 7)), Qt::Key_Escape);

    w.clear_data();
    QVERIFY(names->isHidden());
    QCOMPARE(names->count(), 1);
    QCOMPARE(data->mapTo(&w, QPoint(0, 0)).x(), 495);
    // A cancelled choice leaves the list hidden and the button in place.
    w.set_path_chooser([](QWidget*, bool) { return std::optional<fs::path>(); });
    w.choose_data_file();
    QVERIFY(names->isHidden());
    QCOMPARE(data->mapTo(&w, QPoint(0, 0)).x(), 495);
}

void variable_data_window_test::font_cell_names_the_font_and_barcode_colour_cell_takes_the_panel() {
    app_state state;
    variable_data_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* table = w.findChild<QTableWidget*>("variable_box");
    auto* fonts = w.findChild<QComboBox*>("font_name");
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    fonts->setCurrentIndex(2);
    // The list counts from 0 and the cell from 1, so index 2 is written as 3.
    QCOMPARE(table->item(0, 8)->text(), QStringLiteral("3"));
    // A click on a Font cell opens a message with the font's name and no editor. The helper
    // answers the message and returns its text.
    QCOMPARE(message_of_saying_yes([&] { click_cell(table, 0, 8); }), QStringLiteral("Font : OpenSans-Bold"));
    QVERIFY(!editing(table, 0, 8));
    // A stored font outside 1 to 8 shows and names font 1.
    w.form().type_cell(0, 8, "12");
    // type_cell changes the form without going through an editor, so the table has to be brought
    // up to date with show_form before it is clicked.
    w.show_form();
    QCOMPARE(message_of_saying_yes([&] { click_cell(table, 0, 8); }),
             QStringLiteral("Font : OpenSans-Regular"));
    QCOMPARE(fonts->currentIndex(), 0);

    // A barcode whose Color cell holds two fields: a click on the cell
    // writes the panel's five.
    w.findChild<QComboBox*>("variable_type")->setCurrentText(QStringLiteral("Code 39"));
    // The new row takes the type shown in the list at the moment of the click, so the type is set
    // first.
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    QCOMPARE(w.findChild<QLabel*>("stroke_label")->text(), QStringLiteral("Barcode Color"));
    w.form().type_cell(1, 10, "0 1 1 0,0 0 0 1");
    w.show_form();
    click_cell(table, 1, 10);
    // The two colours are those the cell held. The added width and opacities, .25, 100 and 100,
    // are what a cell without these fields reads as.
    QCOMPARE(table->item(1, 10)->text(), QStringLiteral("0 1 1 0,0 0 0 1,.25,100,100"));
    QVERIFY(!editing(table, 1, 10));
    // The picker chosen while the barcode is current colours it at once.
    w.findChild<orvane::ui::color_picker*>("text_color_picker")
        ->select_row(4, orvane::ui::change_report::if_changed);
    // The picker replaces the first field alone; stroke colour, width and opacities stay.
    QCOMPARE(table->item(1, 10)->text(), QStringLiteral("1 1 0 0,0 0 0 1,.25,100,100"));
    // A text item's Color cell opens for typing; an image's Align cell takes
    // both popups.
    click_cell(table, 0, 10);
    QVERIFY(editing(table, 0, 10));
    QTest::keyClick(table->indexWidget(table->model()->index(0, 10)), Qt::Key_Escape);
    w.findChild<QComboBox*>("variable_type")->setCurrentText(QStringLiteral("Jpeg"));
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    auto* valign = w.findChild<QComboBox*>("vtext_align");
    QVERIFY(!valign->isHidden());
    // For an image the two lists are joined in one cell, C from the horizontal and T from the
    // vertical one. The Text row clicked afterwards takes its word from the horizontal list alone,
    // "Centre", and the vertical list is hidden for it.
    w.findChild<QComboBox*>("mtext_align")->setCurrentIndex(1);
    valign->setCurrentIndex(2);
    click_cell(table, 2, 3);
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("CT"));
    click_cell(table, 0, 3);
    QVERIFY(valign->isHidden());
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Centre"));
    // The EAN size follows the width while it is typed; the stored line's
    // separators are refused as they are typed.
    w.findChild<QComboBox*>("variable_type")->setCurrentText(QStringLiteral("EAN 13"));
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    click_cell(table, 3, 5);
    QWidget* width = table->indexWidget(table->model()->index(3, 5));
    QVERIFY(width);
    qobject_cast<QLineEdit*>(width)->selectAll();
    // For an EAN item column 5 is the width, and the size in column 9 is worked out again while
    // the editor is still open: 37.29 gives 11 and 20 gives 6.
    QTest::keyClicks(width, QStringLiteral("37.29"));
    QCOMPARE(table->item(3, 9)->text(), QStringLiteral("11"));
    QVERIFY(editing(table, 3, 5));
    qobject_cast<QLineEdit*>(width)->selectAll();
    QTest::keyClicks(width, QStringLiteral("20"));
    QCOMPARE(table->item(3, 9)->text(), QStringLiteral("6"));
    QTest::keyClick(width, Qt::Key_Return);
    QTRY_VERIFY(!editing(table, 3, 5));
    QCOMPARE(table->item(3, 5)->text(), QStringLiteral("20"));
    click_cell(table, 3, 7);
    QWidget* text = table->indexWidget(table->model()->index(3, 7));
    QVERIFY(text);
    // "#", "^" and "~" separate items, cells and keys in the stored line, so these keys are
    // dropped. "|" is let through, since in a Text cell it breaks the line and is stored in
    // another form.
    QTest::keyClicks(text, QStringLiteral("a#b^c~d|e"));
    QCOMPARE(qobject_cast<QLineEdit*>(text)->text(), QStringLiteral("abcd|e"));
    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY(!editing(table, 3, 7));
    click_cell(table, 3, 1);
    QWidget* x = table->indexWidget(table->model()->index(3, 1));
    QVERIFY(x);
    // In the X cell "|" is refused as well, because it separates the fields of the stored line.
    QTest::keyClicks(x, QStringLiteral("1|2"));
    QCOMPARE(qobject_cast<QLineEdit*>(x)->text(), QStringLiteral("12"));
    QTest::keyClick(x, Qt::Key_Escape);
    QTRY_VERIFY(!editing(table, 3, 1));
    click_cell(table, 0, 0);
    // The arrows move the current item.
    auto* down = w.findChild<QWidget*>("UpDownArrows1")->findChild<QToolButton*>("down");
    // The click before made row 0 current. The arrow swaps it with row 1 and the current row moves
    // along, so crow is 1 and the Text item is found there.
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Text"));
    QCOMPARE(w.form().crow(), 1);
}

void variable_data_window_test::recorded_run_replays_to_the_same_bytes() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(3);
    // The recording and the replay have folders and an app_state of their own, so neither run can
    // pick up the other's output. The unit "in" is given so that the test can see the window bring
    // it back.
    test::recorded_replay run(t.path(), input, "in");
    app_state& state = run.recording;
    {
        // The window has a block of its own, so it is closed and destroyed before the recording is
        // stopped and read.
        variable_data_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Without brackets $auto is plain text and must appear on the page as typed.
        add_item_with_text(w, QStringLiteral("No. $auto"));
        if (QTest::currentTestFailed()) return;
        w.findChild<orvane::ui::color_picker*>("text_color_picker")
            ->select_row(2, orvane::ui::change_report::if_changed);
        // The colour is changed between the two stops. Two are the least that make a gradient;
        // with one the row would get no shading.
        QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
        w.findChild<orvane::ui::color_picker*>("text_color_picker")
            ->select_row(5, orvane::ui::change_report::if_changed);
        QTest::mouseClick(button(&w, "gr_add"), Qt::LeftButton);
        w.findChild<QComboBox*>("variable_type")->setCurrentText(QStringLiteral("Code 128"));
        QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
        QTest::mouseClick(member(&w, 0), Qt::LeftButton);
        QTest::keyClicks(field(&w, "prefix_text"), QStringLiteral("A-"));
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of_saying_yes([&] { w.do_action(); }),
                 QStringLiteral("in_variable.pdf file created."));
        QCOMPARE(state.files, std::vector<fs::path>{t / "recorded" / "in_variable.pdf"});
        // reject closes the window and brings back the unit that stood before it opened.
        w.reject();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
    QVERIFY(run.stop_recording());
    const auto lines = run.script_lines();
    // The step is recorded as the tool's name, entry 1, and its settings line, entry 2. The size
    // is checked before either is read.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(QString::fromStdString(lines[1]), QStringLiteral("variable_data"));
    QVERIFY2(lines[2].find("linear@1") != std::string::npos, lines[2].c_str());
    QVERIFY2(lines[2].find("prefix_text~A-") != std::string::npos, lines[2].c_str());
    QVERIFY_QPDF_CHECK_OK(t / "recorded" / "in_variable.pdf");

    // The replay answers its boxes with Yes and returns the text they showed.
    const QString shown = run.replay(test::reply::yes);
    QVERIFY2(shown.startsWith(QStringLiteral("in_variable.pdf file created.")), shown.toUtf8());
    QVERIFY(!run.runner.stopped());
    QVERIFY(run.replaying.openwindows.empty());
    QCOMPARE(run.replaying.pref_unit, std::string("in"));
    QVERIFY_QPDF_CHECK_OK(t / "replayed" / "in_variable.pdf");
    const std::string a = test::read_bytes(t / "recorded" / "in_variable.pdf");
    const std::string b = test::read_bytes(t / "replayed" / "in_variable.pdf");
    QVERIFY2(a == b, "the replayed output differs from the recorded one");
    // The recorded choices are in the file: the text and the barcode's
    // prefixed number on the odd pages only.
    const auto text = test::run_program({"pdftotext", (t / "replayed" / "in_variable.pdf").string(), "-"});
    QCOMPARE(text.exit_code, 0);
    // pdftotext ends each page with a form feed, so a piece of the split is one page.
    const QStringList pages = QString::fromStdString(text.output).split(QLatin1Char('\f'));
    QVERIFY2(pages.size() >= 3, text.output.c_str());
    QVERIFY2(pages[0].contains(QStringLiteral("No. $auto")), text.output.c_str());
    QVERIFY2(pages[0].contains(QStringLiteral("A-1")), text.output.c_str());
    QVERIFY2(pages[1].trimmed().isEmpty(), text.output.c_str());
    // With odd pages chosen the count goes on over the pages passed by, so page 3 prints A-3 and
    // not A-2. A page list behaves otherwise and counts the listed pages alone.
    QVERIFY2(pages[2].contains(QStringLiteral("A-3")), text.output.c_str());
}

// A step records the quantity of its data file but never the file: its
// replay has no records to fill the fields with and writes nothing.
void variable_data_window_test::replay_without_its_data_file_writes_nothing() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(4));
    app_state& state = run.recording;
    {
        variable_data_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        add_item_with_text(w, QStringLiteral("[Name]"));
        if (QTest::currentTestFailed()) return;
        // The quantity that the step records comes from here: the four records set it when the
        // file is loaded.
        load_four_records(w, t.path());
        state.files = {t / "recorded" / "in.pdf"};
        // The same settings run and write their file while the data is loaded, so the refusal in
        // the replay can be put down to the absent data file.
        QCOMPARE(message_of_saying_yes([&] { w.do_action(); }),
                 QStringLiteral("in_variable.pdf file created."));
        w.reject();
    }
    QVERIFY(run.stop_recording());
    QVERIFY(fs::exists(t / "recorded" / "in_variable.pdf"));

    const QString shown = run.replay(test::reply::yes);
    QVERIFY2(shown.contains(QStringLiteral("Please select a Variable Data file")), shown.toUtf8());
    QVERIFY(!fs::exists(t / "replayed" / "in_variable.pdf"));
}

// "No. [$auto]" with a quantity typed numbers that many copies of the page
// without a data file; an item that names a data field still asks for one.
void variable_data_window_test::numbering_with_a_typed_quantity_needs_no_data_file() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(2));
    app_state state;
    variable_data_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    add_item_with_text(w, QStringLiteral("No. [$auto]"));
    if (QTest::currentTestFailed()) return;
    // Qty is hidden until Selected is chosen, so the button is clicked before the field is typed
    // into.
    QTest::mouseClick(member(&w, 3), Qt::LeftButton);
    QVERIFY(!field(&w, "pg_qty")->isHidden());
    QTest::keyClicks(field(&w, "pg_qty"), QStringLiteral("5"));
    state.files = {t / "in.pdf"};
    QCOMPARE(message_of_saying_yes([&] { w.do_action(); }), QStringLiteral("in_variable.pdf file created."));
    QVERIFY_QPDF_CHECK_OK(t / "in_variable.pdf");
    // A document of two pages gives five, so the copies come from the quantity. Below, mid(0, 5)
    // leaves out the empty piece after the last form feed.
    const auto text = test::run_program({"pdftotext", "-raw", (t / "in_variable.pdf").string(), "-"});
    QCOMPARE(QString::fromStdString(text.output).split(QLatin1Char('\f')).mid(0, 5),
             (QStringList{"No. 1\n", "No. 2\n", "No. 3\n", "No. 4\n", "No. 5\n"}));

    // A data field's name: refused, and the earlier output stays.
    const std::string earlier = test::read_bytes(t / "in_variable.pdf");
    add_item_with_text(w, QStringLiteral("[Name]"));
    if (QTest::currentTestFailed()) return;
    // The first run put its output into state.files in place of the input, so the input has to be
    // named again.
    state.files = {t / "in.pdf"};
    QCOMPARE(message_of_saying_yes([&] { w.do_action(); }),
             QStringLiteral("Please select a Variable Data file"));
    QVERIFY(test::read_bytes(t / "in_variable.pdf") == earlier);
}

void variable_data_window_test::opening_state_and_unit() {
    app_state state;
    // Inches are set before the window opens. The window turns the shared unit to mm for as long
    // as it is open and puts the old one back on reject.
    state.pref_unit = "in";
    {
        variable_data_window w(nullptr, state);
        QCOMPARE(w.windowTitle(), QStringLiteral("Variable Data"));
        QCOMPARE(w.tab_panel()->tabText(0), QStringLiteral("VARIABLE DATA"));
        QCOMPARE(state.pref_unit, std::string("mm"));
        QVERIFY(member(&w, 2)->isChecked());
        // The page list and Qty both go with Selected. On opening the choice is all pages, so the
        // one is disabled and the other hidden.
        QVERIFY(!field(&w, "pg_no")->isEnabled());
        QVERIFY(field(&w, "pg_qty")->isHidden());
        QCOMPARE(field(&w, "num_start")->text(), QStringLiteral("1"));
        QCOMPARE(field(&w, "digits")->text(), QStringLiteral("1"));
        QCOMPARE(field(&w, "stroke_width")->text(), QStringLiteral(".25"));
        auto* stroke = w.findChild<orvane::ui::color_picker*>("stroke_color_picker");
        QCOMPARE(stroke->currentText(), QStringLiteral("None"));
        QCOMPARE(button(&w, "data_button")->text(), QStringLiteral("Select Data File"));
        w.reject();
    }
    QCOMPARE(state.pref_unit, std::string("in"));
}

void variable_data_window_test::items_through_the_buttons_and_cells() {
    app_state state;
    variable_data_window w(nullptr, state);
    auto* type = w.findChild<QComboBox*>("variable_type");
    auto* table = w.findChild<QTableWidget*>("variable_box");
    type->setCurrentText(QStringLiteral("EAN 13"));
    // The window is not shown in this test. mouseClick is sent straight to the button, and the
    // cells are set through their table items, whose change signal reaches the window without an
    // editor.
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    type->setCurrentText(QStringLiteral("Text"));
    QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("8"));
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("Kern"));
    // A new EAN 13 row starts at size 8, and the typed width of 37.29 brings it to 11.
    table->item(0, 5)->setText(QStringLiteral("37.29"));
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("11"));
    // A negative X turns the alignment to Right without a click on the Align cell.
    table->item(1, 1)->setText(QStringLiteral("-12"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("Right"));
    // The "#" is taken out even when no key was pressed for it, so it cannot end the item early in
    // the packed table. The "|" stays as a line break.
    table->item(1, 7)->setText(QStringLiteral("a#b|c"));
    QCOMPARE(table->item(1, 7)->text(), QStringLiteral("ab|c"));
    // The colour controls write into the current row.
    field(&w, "stroke_opacity")->setText(QStringLiteral("37.9"));
    // The signal is sent by hand here, as for a value the user has entered. The slider and the
    // current row's colour cell follow from it.
    emit qobject_cast<orvane::ui::reporting_line_edit*>(field(&w, "stroke_opacity"))
        ->value_changed(QStringLiteral("37.9"));
    // The slider holds whole numbers and shows 37, while the cell keeps the 37.9 that was entered.
    QCOMPARE(w.findChild<QSlider*>("stroke_opacity_slider")->value(), 37);
    QCOMPARE(table->item(1, 10)->text(), QStringLiteral("0 0 0 1,None,.25,100,37.9"));
    // PushButton2 takes away the current row, PushButton3 empties the table.
    QTest::mouseClick(button(&w, "PushButton2"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    QTest::mouseClick(button(&w, "PushButton3"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
}

void variable_data_window_test::data_file_sets_qty_and_selected() {
    test::temp_folder t;
    test::write_bytes(t / "data.txt", "Name\tCity\r\nAnn\tParis\r\nBob\tRome\r\nCy\tOslo\r\nDi\tBern\r\n");
    app_state state;
    variable_data_window w(nullptr, state);
    w.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "data.txt"); });
    // The heading question is answered Yes.
    QTimer yes;
    // choose_data_file blocks on a modal question, so the answer has to come from inside the
    // dialog's own event loop. The timer looks for a message box every 20 ms and clicks Yes. It is
    // started before the call and stopped after it.
    yes.setInterval(20);
    QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (auto* b = m->button(QMessageBox::Yes)) b->click();
    });
    yes.start();
    w.choose_data_file();
    yes.stop();
    // The file has five lines, and with the first taken as heading four records remain. That count
    // goes into Qty, and Selected is checked without a click.
    QCOMPARE(w.data_engine().settings().data.datacount, 4);
    QVERIFY(member(&w, 3)->isChecked());
    QCOMPARE(field(&w, "pg_qty")->text(), QStringLiteral("4"));
    QVERIFY(!field(&w, "pg_qty")->isHidden());
    w.clear_data();
    QVERIFY(field(&w, "pg_qty")->isHidden());
    QCOMPARE(button(&w, "data_button")->text(), QStringLiteral("Select Data File"));
}

void variable_data_window_test::saved_settings_load_and_run_to_the_same_bytes() {
    test::temp_folder t;
    const std::string input = test::simple_pdf(3);
    app_state state;
    variable_data_window first(nullptr, state);
    // The rows are put into the form directly, so this test covers saving, loading and writing
    // apart from clicks and cell editors.
    first.form().add_item("Text");
    first.form().type_cell(0, 7, "No. [$auto]");
    first.form().add_item("Code 128");
    first.show_form();
    first.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "variable_data.txt"); });
    first.save_settings();
    QVERIFY(fs::exists(t / "variable_data.txt"));

    // The second window starts without rows and gets them from the saved file alone.
    variable_data_window second(nullptr, state);
    second.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "variable_data.txt"); });
    second.load_settings();
    // Row 0 becomes current and shows its colours; the table comes back whole.
    QVERIFY(second.data_engine().settings().items == first.data_engine().settings().items);
    QCOMPARE(second.form().crow(), 0);

    std::string bytes[2];
    int i = 0;
    // The two outputs go into folders 0 and 1 under the same file names, so neither overwrites the
    // other and the names cannot cause a difference.
    for (variable_data_window* w : {&first, &second}) {
        const fs::path folder = t / std::to_string(i);
        fs::create_directories(folder);
        test::write_bytes(folder / "in.pdf", input);
        orvane::base::silent_user_port user;
        // The engine is run without the window's run button. It is given the input's bytes to
        // analyze first, then the paths to write, and a silent user port in place of message
        // boxes.
        QVERIFY(w->data_engine().analyze(input, user));
        QVERIFY(w->data_engine().write_pdf(folder / "in.pdf", folder / "in_variable.pdf", user).written);
        bytes[i++] = test::read_bytes(folder / "in_variable.pdf");
    }
    QVERIFY(bytes[0] == bytes[1]);
}

// Underscores typed into the Text cells come back from Save and Load and
// from a replay of the recorded step: "ORDER_NO" prints on one line and the
// Code 128 "AB_12" scans as one symbol.
void variable_data_window_test::underscores_in_text_cells_survive_save_load_and_replay() {
    test::temp_folder t;
    test::recorded_replay run(t.path(), test::simple_pdf(1), "mm");
    app_state& state = run.recording;
    // The window that saves and the one that loads share this chooser and so the same file. It
    // holds t by reference, and t outlives both windows.
    const auto settings_file = [&](QWidget*, bool) {
        return std::optional<fs::path>(t / "variable_data.txt");
    };
    std::vector<orvane::variable_item> typed;
    {
        variable_data_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        add_item_with_text(w, QStringLiteral("ORDER_NO"));
        if (QTest::currentTestFailed()) return;
        // add_item_with_text takes whatever type the list shows, Text at first, so the type is
        // changed before the barcode row is added.
        w.findChild<QComboBox*>("variable_type")->setCurrentText(QStringLiteral("Code 128"));
        add_item_with_text(w, QStringLiteral("AB_12"));
        if (QTest::currentTestFailed()) return;
        // A copy is taken, because the window and its settings are gone by the time the rows are
        // compared.
        typed = w.data_engine().settings().items;
        w.set_path_chooser(settings_file);
        w.save_settings();
        state.files = {t / "recorded" / "in.pdf"};
        QCOMPARE(message_of_saying_yes([&] { w.do_action(); }),
                 QStringLiteral("in_variable.pdf file created."));
        w.reject();
    }
    QVERIFY(run.stop_recording());
    {
        // With a new app_state the rows can come from the settings file alone, not from something
        // the first window left in the shared state.
        app_state other;
        variable_data_window loaded(nullptr, other);
        loaded.set_path_chooser(settings_file);
        loaded.load_settings();
        QVERIFY(loaded.data_engine().settings().items == typed);
        auto* table = loaded.findChild<QTableWidget*>("variable_box");
        QCOMPARE(table->item(0, 7)->text(), QStringLiteral("ORDER_NO"));
        QCOMPARE(table->item(1, 7)->text(), QStringLiteral("AB_12"));
    }
    const QString shown = run.replay(test::reply::yes);
    QVERIFY2(shown.startsWith(QStringLiteral("in_variable.pdf file created.")), shown.toUtf8());
    const fs::path replayed = t / "replayed" / "in_variable.pdf";
    QVERIFY_QPDF_CHECK_OK(replayed);
    QVERIFY2(test::read_bytes(t / "recorded" / "in_variable.pdf") == test::read_bytes(replayed),
             "the replayed output differs from the recorded one");
    const auto text = test::run_program({"pdftotext", replayed.string(), "-"});
    QVERIFY2(text.output.find("ORDER_NO") != std::string::npos, text.output.c_str());
    // The page is drawn as a picture so that the bars can be scanned. If the drawing fails there
    // is no picture, and the check of the scan fails in turn.
    test::run_program(
        {"pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", replayed.string(), (t / "page").string()});
    const auto scan = test::run_program({"zbarimg", "-q", "--raw", (t / "page.png").string()});
    // The newline belongs to the check: the symbol has to end right after AB_12, with the
    // underscore inside it.
    QVERIFY2(scan.output.find("AB_12\n") != std::string::npos, scan.output.c_str());
}

// The help's steps as a user follows them: the number typed and left by
// Tab, the data file chosen, its field picked in Select Field, then the
// Code 128 row added by "+"; and the other way round, the row first. Both
// print the file's 200 ticket numbers, read back by zbarimg page by page.
void variable_data_window_test::tickets_from_a_data_file_in_the_helps_order_and_the_other() {
    constexpr int tickets = 200;
    std::string data = "Ticket\r\n";
    QStringList expected;
    for (int k = 1; k <= tickets; ++k) {
        // The tickets run from 001001 to 001200, padded to six figures. The leading zeros have to
        // reach the bars, so a record must be carried as text and not as a number.
        const QString number = QStringLiteral("%1").arg(1000 + k, 6, 10, QLatin1Char('0'));
        expected << number;
        data += number.toStdString() + "\r\n";
    }
    for (const bool helps_order : {true, false}) {
        const QString where = helps_order ? QStringLiteral("the help's order") : QStringLiteral("row first");
        test::temp_folder t;
        test::write_bytes(t / "tickets.txt", data);
        test::write_bytes(t / "in.pdf", test::simple_pdf(1, 283.46, 141.73));  // 100 x 50 mm
        app_state state;
        variable_data_window w(nullptr, state);
        // t is declared before w, so the folder is still there for the chooser as long as the
        // window lives.
        w.set_path_chooser([&t](QWidget*, bool) { return std::optional<fs::path>(t / "tickets.txt"); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* table = w.findChild<QTableWidget*>("variable_box");
        auto* names = w.findChild<QComboBox*>("field_names");
        auto* types = w.findChild<QComboBox*>("variable_type");
        auto add_code_128 = [&] {
            types->setFocus(Qt::TabFocusReason);
            // A typed letter picks the next entry that begins with it, which from Text is Code
            // 128.
            QTest::keyClicks(types, QStringLiteral("C"));
            QCOMPARE(types->currentText(), QStringLiteral("Code 128"));
            QTest::mouseClick(button(&w, "PushButton1"), Qt::LeftButton);
        };
        auto load_and_pick = [&] {
            const QString asked =
                message_of_saying_yes([&] { QTest::mouseClick(button(&w, "data_button"), Qt::LeftButton); });
            // The numbers stand one a line, no tab on any: the user is told
            // each line is one field before being asked whether the first
            // line is a heading.
            const QStringList boxes = asked.split(QLatin1Char('|'));
            // The helper returns the texts of both boxes joined by "|", in the order they opened.
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes[0],
                     QStringLiteral("No line of tickets.txt holds a tab, the separator its fields are "
                                    "read by: each line is read as one field."));
            QCOMPARE(boxes[1], QString::fromStdString(data.substr(0, data.find('\r'))) +
                                   QStringLiteral("\nIs this a heading ?"));
            QVERIFY(!names->isHidden());
            names->setFocus(Qt::TabFocusReason);
            QTest::keyClick(names, Qt::Key_Down);
            // With a row in the table the picked field goes into it and the list returns to its
            // prompt, index 0. With an empty table the field stays picked and waits for the next
            // row. The two conditions are therefore true or false together.
            QCOMPARE(names->currentIndex() == 0, table->rowCount() > 0);
        };
        // Step 1: the starting number, typed and left.
        QLineEdit* start = field(&w, "num_start");
        QTest::mouseClick(start, Qt::LeftButton);
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("1"));
        QTest::keyClick(start, Qt::Key_Tab);
        QVERIFY(!start->hasFocus());
        if (helps_order) {
            load_and_pick();
            QCOMPARE(table->rowCount(), 0);
            add_code_128();
        } else {
            add_code_128();
            load_and_pick();
        }
        // A failed check in one of the lambdas leaves that lambda alone, so the test has to stop
        // here by itself.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(table->rowCount(), 1);
        // In the help's order the field was picked before there was a row, and adding the row has
        // put it into the Text cell.
        QVERIFY2(table->item(0, 7)->text() == QStringLiteral("[Ticket]"), qPrintable(where));
        QCOMPARE(names->currentIndex(), 0);
        QCOMPARE(field(&w, "pg_qty")->text(), QString::number(tickets));

        state.files = {t / "in.pdf"};
        QCOMPARE(message_of_saying_yes([&] { w.do_action(); }),
                 QStringLiteral("in_variable.pdf file created."));
        const fs::path out = t / "in_variable.pdf";
        QVERIFY_QPDF_CHECK_OK(out);
        QCOMPARE(test::pdfinfo_page_sizes(out).size(), std::size_t{tickets});
        const auto drawn =
            test::run_program({"pdftoppm", "-r", "200", "-gray", "-png", out.string(), (t / "p").string()});
        QCOMPARE(drawn.exit_code, 0);
        std::vector<std::string> scan{"zbarimg", "-q", "--nodbus", "--raw"};
        // The pictures are named one by one in page order, with the three figures pdftoppm uses
        // for 200 pages. The scan then lists the tickets in the order of expected, and a missing
        // or swapped page fails the comparison.
        for (int k = 1; k <= tickets; ++k)
            scan.push_back(
                (t / QStringLiteral("p-%1.png").arg(k, 3, 10, QLatin1Char('0')).toStdString()).string());
        const auto read = test::run_program(scan);
        const QStringList found =
            QString::fromStdString(read.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(found == expected, qPrintable(where + ": " + found.mid(0, 5).join(QLatin1Char(' '))));
    }
}

// A Kern, Leading or Size cell typed as a user types it, then left by Tab or
// by the click on the run button: a text that is no number is refused by
// its row and heading with nothing written; a leading typed in centimetres
// writes the bytes of its millimetres.
void variable_data_window_test::size_cells_typed_then_tab_or_a_click_on_run_are_read_whole() {
    // The column, the text typed there and the message of the run. The messages count rows from 1
    // and use the column's heading. The last two cases are accepted: 1cm and 10 are the same
    // leading in millimetres.
    const struct {
        int column;
        QString typed, said;
    } cases[] = {
        {5, QStringLiteral("5abc"), QStringLiteral("Row 1 Kern \"5abc\" is not a number.")},
        {6, QStringLiteral("4,5"), QStringLiteral("Row 1 Leading \"4,5\" is not a number.")},
        {9, QStringLiteral("12abc"), QStringLiteral("Row 1 Size \"12abc\" is not a number.")},
        {6, QStringLiteral("1cm"), QStringLiteral("in_variable.pdf file created.")},
        {6, QStringLiteral("10"), QStringLiteral("in_variable.pdf file created.")},
    };
    // Both ways out of the editor are tried. By a click on the run button the editor is still open
    // when the button is pressed, so the typed text has to reach the table before the run reads
    // it.
    for (const bool by_tab : {true, false}) {
        // Takes the outputs of the two accepted cases, in their order, and starts empty for each
        // way of leaving the cell.
        std::vector<std::string> written;
        for (const auto& c : cases) {
            const QString where = c.typed + (by_tab ? QStringLiteral(" Tab") : QStringLiteral(" click"));
            test::temp_folder t;
            test::write_bytes(t / "in.pdf", test::simple_pdf(2));
            app_state state;
            variable_data_window w(nullptr, state);
            w.show();
            // Focus moves as it does for a user only in an active window, so activation is asked
            // for and waited for.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The "|" makes two lines of text; with a single line the leading would have nothing
            // to set apart.
            add_item_with_text(w, QStringLiteral("A|B"));
            if (QTest::currentTestFailed()) return;
            auto* table = w.findChild<QTableWidget*>("variable_box");
            QLineEdit* editor = typed_over(table, 0, c.column, c.typed);
            QVERIFY2(editor, qPrintable(where));
            if (by_tab) QTest::keyClick(editor, Qt::Key_Tab);
            const fs::path in = t / "in.pdf";
            // state.files is empty here, so the run asks for its input and this chooser answers in
            // place of a file dialog.
            w.set_file_chooser(
                [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{in}; });
            const QString said =
                message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
            QVERIFY2(said == c.said, qPrintable(where + QStringLiteral(": ") + said));
            const fs::path out = t / "in_variable.pdf";
            if (!c.said.endsWith(QStringLiteral("created."))) {
                QVERIFY2(!fs::exists(out), qPrintable(where));
                continue;
            }
            QVERIFY_QPDF_CHECK_OK(out);
            written.push_back(test::read_bytes(out));
        }
        // Equal bytes show that the unit was read and converted. Had 1cm been taken for 1, the two
        // lines would stand closer together than with 10.
        QCOMPARE(written.size(), std::size_t{2});
        QVERIFY2(written[0] == written[1], "1cm and 10 differ");
    }
}

// "Selected" with a page list and a quantity, typed as a user types them,
// then Tab and a click on the run button, under millimetres and inches:
// every copy shows the page the list begins with ("1-3" page 1 of seven).
void variable_data_window_test::a_quantity_repeats_the_page_the_list_begins_with() {
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        test::pdf_builder b;
        for (int i = 1; i <= 7; ++i) {
            test::page_spec p;
            // The pages are 101 to 107 points wide, so the width of an output page tells which
            // source page it shows.
            p.media = test::box{0, 0, 100.0 + i, 400};
            b.add_page(p);
        }
        test::write_bytes(t / "in.pdf", b.build());
        app_state state;
        state.pref_unit = unit;
        variable_data_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        add_item_with_text(w, QStringLiteral("No. [$auto]"));
        if (QTest::currentTestFailed()) return;
        QTest::mouseClick(member(&w, 3), Qt::LeftButton);
        test::controls::click_and_type(field(&w, "pg_qty"), QStringLiteral("3"));
        QTest::keyClick(field(&w, "pg_qty"), Qt::Key_Tab);
        test::controls::click_and_type(field(&w, "pg_no"), QStringLiteral("3-5"));
        QTest::keyClick(field(&w, "pg_no"), Qt::Key_Tab);
        // The list of several pages has left the quantity alone. That holds without a data file;
        // with one loaded such a list hides Qty.
        QCOMPARE(field(&w, "pg_qty")->text(), QStringLiteral("3"));
        w.set_file_chooser(
            [&t](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
        QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                 QStringLiteral("in_variable.pdf file created."));
        QVERIFY_QPDF_CHECK_OK(t / "in_variable.pdf");
        std::vector<int> widths;
        for (const auto& size : test::pdfinfo_page_sizes(t / "in_variable.pdf"))
            widths.push_back(static_cast<int>(size.width));
        // The list 3-5 begins with page 3, 103 points wide, so three copies of it are due and not
        // pages 3, 4 and 5.
        QCOMPARE(widths, (std::vector<int>{103, 103, 103}));
    }
}

// With a data file loaded, a Selected list of several items hides Qty and
// prints the listed pages, each its own record; a list with an empty item
// is refused by caption and text. The file that is loaded is never asked
// for.
void variable_data_window_test::a_list_of_several_pages_beside_a_loaded_data_file() {
    // The list typed, the start of the run's message and the text of each page, "" for a page
    // without the item. For "1,3" page 3 prints Cy, the third record: a page takes the record at
    // its own place in the document, not at its place in the list. In "1,1" the page named twice
    // prints its record once.
    const struct {
        const char* list;
        const char* shown;               // the run's message
        std::vector<std::string> texts;  // the written pages' texts; empty: nothing written
    } cases[] = {
        {"1,1", "in_variable.pdf file created.", {"Ann", "", "", ""}},
        {"1,3", "in_variable.pdf file created.", {"Ann", "", "Cy", ""}},
        {"2,,3", "Selected \"2,,3\": an item between two commas is empty.", {}},
    };
    for (const auto& c : cases) {
        test::temp_folder t;
        // A page for each of the four records.
        test::write_bytes(t / "in.pdf", test::simple_pdf(4));
        app_state state;
        variable_data_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        add_item_with_text(w, QStringLiteral("[Name]"));
        if (QTest::currentTestFailed()) return;
        load_four_records(w, t.path());
        if (QTest::currentTestFailed()) return;
        test::controls::click_and_type(field(&w, "pg_no"), QString::fromUtf8(c.list));
        QTest::keyClick(field(&w, "pg_no"), Qt::Key_Tab);
        // Loading the file set Qty to 4. Once the list is typed the quantity is out of play, and
        // the document's own four pages are written.
        QVERIFY(field(&w, "pg_qty")->isHidden());
        w.set_file_chooser(
            [&t](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
        const QString shown =
            message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); });
        QVERIFY2(!shown.contains(QStringLiteral("Variable Data file")), qPrintable(shown));
        QVERIFY2(shown.startsWith(QString::fromUtf8(c.shown)), qPrintable(shown));
        if (c.texts.empty()) {
            QVERIFY(!fs::exists(t / "in_variable.pdf"));
            continue;
        }
        QVERIFY_QPDF_CHECK_OK(t / "in_variable.pdf");
        const auto text = test::run_program({"pdftotext", "-raw", (t / "in_variable.pdf").string(), "-"});
        QStringList pages = QString::fromStdString(text.output).split(QLatin1Char('\f'));
        // The last page ends with a form feed too, so the split gives one empty piece too many. It
        // has to go, because an empty text here means a page without the item.
        pages.removeLast();
        std::vector<std::string> texts;
        for (const QString& page : pages) texts.push_back(page.trimmed().toStdString());
        QCOMPARE(texts, c.texts);
    }
}

// Typed as a user types, each field left by Tab: Save refuses, word for
// word, what the run button refuses, and writes no file; the run writes
// none either. Settings the run takes are saved.
void variable_data_window_test::settings_save_refuses_what_the_run_refuses() {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", test::simple_pdf(2));
    app_state state;
    variable_data_window w(nullptr, state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    add_item_with_text(w, QStringLiteral("No. [$auto]"));
    if (QTest::currentTestFailed()) return;
    w.set_path_chooser([&](QWidget*, bool) { return std::optional<fs::path>(t / "variable_data.txt"); });
    w.set_file_chooser(
        [&t](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
    // The field that is given a bad value, that value and the message due. "2,5" and "3x" fail as
    // whole numbers; -1 is one and fails by its range.
    const struct {
        const char* field;
        const char* typed;
        const char* said;
    } cases[] = {
        {"digits", "2,5", "Min. Digits \"2,5\" is not a whole number."},
        {"digits", "3x", "Min. Digits \"3x\" is not a whole number."},
        {"digits", "-1", "Min. Digits \"-1\" is less than 0."},
    };
    for (const auto& c : cases) {
        // Both fields get good values at the start of each case, so the refusal comes from the
        // field typed last and not from what the case before left in it.
        test::controls::click_and_type(field(&w, "num_start"), QStringLiteral("1"));
        QTest::keyClick(field(&w, "num_start"), Qt::Key_Tab);
        test::controls::click_and_type(field(&w, "digits"), QStringLiteral("3"));
        QTest::keyClick(field(&w, "digits"), Qt::Key_Tab);
        test::controls::click_and_type(field(&w, c.field), QString::fromLatin1(c.typed));
        QTest::keyClick(field(&w, c.field), Qt::Key_Tab);
        // Save and the run button are asked one after the other with nothing changed between them,
        // and both must answer with the same words.
        QCOMPARE(message_of_saying_yes([&] { w.save_settings(); }), QString::fromLatin1(c.said));
        QVERIFY(!fs::exists(t / "variable_data.txt"));
        QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                 QString::fromLatin1(c.said));
        // The cases share one folder, so a file written by one case would also fail the cases
        // after it.
        QVERIFY(!fs::exists(t / "in_variable.pdf"));
    }
    // The last case left -1 in the digits field. Good values are typed once more, and Save must
    // then write its file.
    test::controls::click_and_type(field(&w, "num_start"), QStringLiteral("1"));
    QTest::keyClick(field(&w, "num_start"), Qt::Key_Tab);
    test::controls::click_and_type(field(&w, "digits"), QStringLiteral("3"));
    QTest::keyClick(field(&w, "digits"), Qt::Key_Tab);
    w.save_settings();
    QVERIFY(fs::exists(t / "variable_data.txt"));
}

// A text item's Size "0" typed into its cell prints nothing: it is refused
// by row and heading when the run button is clicked, nothing written.
void variable_data_window_test::a_text_size_of_0_is_refused_by_name() {
    for (const char* unit : {"mm", "in"}) {
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", test::simple_pdf(1));
        app_state state;
        state.pref_unit = unit;
        variable_data_window w(nullptr, state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        add_item_with_text(w, QStringLiteral("Hello"));
        if (QTest::currentTestFailed()) return;
        auto* table = w.findChild<QTableWidget*>("variable_box");
        click_cell(table, 0, 9);
        QWidget* editor = table->indexWidget(table->model()->index(0, 9));
        QVERIFY(editor);
        // Ctrl+A marks the size the row came with, so the 0 replaces it. Typed after the old
        // figures it would make a larger size instead.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("0"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_VERIFY(!editing(table, 0, 9));
        // The cell itself takes the 0. The refusal belongs to the run, which looks at the sizes
        // before it writes.
        QCOMPARE(table->item(0, 9)->text(), QStringLiteral("0"));
        w.set_file_chooser(
            [&t](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
        QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                 QStringLiteral("Row 1 Size \"0\" is not more than 0."));
        QVERIFY(!fs::exists(t / "in_variable.pdf"));
    }
}

// The item table's headings say "X (mm)" and "Y (mm)" whatever unit the
// rest of the program uses: a text item typed at X 25.4 and Y 50.8 lands
// 72 points from the page's left edge and its baseline 144 points above
// the bottom edge, read back with mutool, on
// a page whose preferred unit was inches, centimetres or millimetres
// before the window opened.
void variable_data_window_test::an_x_and_y_typed_in_the_shown_millimetres_land_there() {
    for (const char* unit : {"in", "cm", "mm"}) {
        test::temp_folder t;
        // The page is 400 points wide and 600 high; the height is needed below to turn a distance
        // from the top into one from the bottom.
        test::write_bytes(t / "in.pdf", test::simple_pdf(1, 400, 600));
        app_state state;
        state.pref_unit = unit;
        variable_data_window w(nullptr, state);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        add_item_with_text(w, QStringLiteral("Hello"));
        if (QTest::currentTestFailed()) return;
        auto* table = w.findChild<QTableWidget*>("variable_box");
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("X (mm)"));
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Y (mm)"));
        // 25.4 mm are one inch or 72 points, so X is due at 72 and Y, twice as much, at 144. Read
        // in a preferred unit of inches, X would be 1828.8 points, far off a page 400 wide.
        for (const auto& [column, typed] :
             {std::pair{1, QStringLiteral("25.4")}, std::pair{2, QStringLiteral("50.8")}}) {
            QLineEdit* editor = typed_over(table, 0, column, typed);
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!editing(table, 0, column));
            QCOMPARE(table->item(0, column)->text(), typed);
        }
        w.set_file_chooser(
            [&t](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{t / "in.pdf"}; });
        QCOMPARE(message_of_saying_yes([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }),
                 QStringLiteral("in_variable.pdf file created."));
        QVERIFY_QPDF_CHECK_OK(t / "in_variable.pdf");
        // The first glyph's origin as mutool reads it, from the page's top.
        const auto stext =
            test::run_program({"mutool", "draw", "-F", "stext", "-o", "-", (t / "in_variable.pdf").string()});
        const QString read = QString::fromStdString(stext.output);
        // The first "H" among mutool's char elements begins "Hello". The pattern takes the x and y
        // of its origin, which lies on the baseline.
        const QRegularExpressionMatch first =
            QRegularExpression(QStringLiteral("<char [^>]* x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]* c=\"H\""))
                .match(read);
        QVERIFY2(first.hasMatch(), qPrintable(read));
        QVERIFY2(std::abs(first.captured(1).toDouble() - 72) < 0.01, unit);
        // mutool counts y downwards from the top edge, so the height above the bottom is 600 less
        // y: an origin at 456 gives the 144 expected.
        QVERIFY2(std::abs(600 - first.captured(2).toDouble() - 144) < 0.01, unit);
        w.reject();
    }
}

QTEST_MAIN(variable_data_window_test)
#include "variable_data_window_qtest.moc"
