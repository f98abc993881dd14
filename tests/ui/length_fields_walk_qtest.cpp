// Every length field of every tool window, worked as a user works it: a
// click into the field, the text typed, then Tab or a click on the action
// button, so that the field loses the focus before the run. The fields are
// the length rows of each tool's settings table, found in the window that
// the window table opens. Each text either runs with the exact length it
// stands for (the same bytes as a run with that length set in the field
// without typing) or is refused with a message showing the text, with no
// output written and no step recorded; none writes what its leading number
// alone would. A recorded run of each window replays to its bytes.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "base/settings_line.h"
#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/length.h"
#include "scripts/headless_host.h"
#include "scripts/recorder.h"
#include "support/number_fields_table.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_answers.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/qt_offscreen.h"
#include "support/qt_pdf_check.h"
#include "support/qt_replay.h"
#include "support/recording_user_port.h"
#include "support/unit_fields.h"
#include "tools/album/album_frames.h"
#include "tools/album/album_name_dialog.h"
#include "tools/album/album_settings.h"
#include "tools/album/album_window.h"
#include "tools/imposition/single_copy/single_copy_window.h"
#include "tools/imposition/ups/ups_window.h"
#include "tools/length_fields.h"
#include "tools/tool_engines.h"
#include "tools/window_registry.h"
#include "ui/length_field.h"
#include "ui/reporting_line_edit.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

using test::answers;

// A length row as its window shows it: its key (the field's name) and the
// caption its refusal names it by.
struct length_row {
    std::string key;
    std::string caption;
};

// Each tool window (by its key in the window table, its tool's step word)
// with its settings table's lengths.
std::map<std::string, std::vector<length_row>> window_lengths() {
    std::map<std::string, std::vector<length_row>> out;
    for (const auto& [word, fields] : orvane::tools::length_fields())
        for (const auto& f : fields) out[word].push_back({std::string(f.key), std::string(f.caption)});
    // The photo album holds its lengths in the unit of its own unit menu.
    for (const auto& r : orvane::album_settings_table().rows())
        if (r.kind == orvane::scripts::setting_kind::length && !r.repeat &&
            r.place != orvane::scripts::step_place::kept_out)
            out["jpeg_pdf"].push_back({std::string(r.key), std::string(r.caption)});
    return out;
}

// The fields a window shows with a unit that no table row declares, each
// read by its tool's own refusal under the caption given here: the scale
// of the copies (a length while "%" is off), the OPA marks' sizes and the
// manual sheet, both always in millimetres.
struct field_read_apart {
    const char* window;
    const char* field;
    const char* caption;
};
constexpr field_read_apart read_apart[] = {
    {"ups", "scale_x", "Scale X"},
    {"ups", "scale_y", "Scale Y"},
    {"single_copy", "scale_x", "Scale X"},
    {"single_copy", "scale_y", "Scale Y"},
    {"opa_marks", "opa_dia", "OPA Diameter"},
    {"opa_marks", "top_margin", "Top Margin"},
    {"opa_marks", "side_margin", "Side Margin"},
    {"opa_marks", "white", "White Space"},
    {"manual", "sh_wd", "Sheet width"},
    {"manual", "sh_ht", "Sheet height"},
    {"manual", "prt_wd", "Print width"},
    {"manual", "prt_ht", "Print height"},
};

// The dialogs that run no tool: their fields shown with a unit are the
// lengths of a preset, refused when it is saved.
const std::set<std::string> preset_dialogs{"defaults", "album_defaults"};

// The lists whose cells hold lengths, each read whole by its tool's own
// refusal (walked by a test of its own).
const std::set<std::pair<std::string, std::string>> length_lists{
    {"split", "parts"}, {"color_strip", "strip_box"}, {"variable_data", "variable_box"}};

std::map<std::string, std::vector<std::string>> tables_of_windows() {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& [key, rows] : window_lengths())
        for (const length_row& r : rows) out[key].push_back(r.key);
    for (const field_read_apart& f : read_apart) out[f.window].push_back(f.field);
    return out;
}

// The caption of a window's length field; empty for a field of no row.
std::string caption_of(const std::string& window, const std::string& key) {
    static const auto lengths = window_lengths();
    if (const auto rows = lengths.find(window); rows != lengths.end())
        for (const length_row& r : rows->second)
            if (r.key == key) return r.caption;
    for (const field_read_apart& f : read_apart)
        if (f.window == window && f.field == key) return f.caption;
    return {};
}

// The decimals a window's length field shows (the creep value three).
int decimals_of(const std::string& window, const std::string& key) {
    static const auto fields = orvane::tools::length_fields();
    if (const auto rows = fields.find(window); rows != fields.end())
        for (const auto& f : rows->second)
            if (f.key == key) return f.decimals;
    return 2;
}

// The texts typed: a decimal comma, letters after a number, a number too
// large for a double, a negative length, nothing, and a length in another
// unit's name.
const char* const typed_texts[] = {"70,5", "320abc", "1e999", "-5", "", "2cm"};

// A text no length field can read whole: its run must be refused.
bool unreadable(const QString& text) {
    return text == QStringLiteral("70,5") || text == QStringLiteral("320abc") ||
           text == QStringLiteral("1e999");
}

// The length a readable text stands for, as a plain number in the preferred
// unit: what the field is set to for the run the typed one must equal.
QStringList exact_texts(const QString& typed, const std::string& unit) {
    if (typed != QStringLiteral("2cm")) return {typed};
    // A length typed with another unit's name is converted, as soon as the
    // name is complete, to the exact length it names: two decimals where
    // they hold it (20.00 mm, 2.00 cm), else every digit (under inches never
    // the "0.79" that is 20.066 mm); a field that keeps the text as typed
    // runs with exactly 20 mm.
    if (unit == "mm") return {QStringLiteral("20.00")};
    if (unit == "cm") return {QStringLiteral("2.00")};
    return {QString::number(20.0 / 25.4, 'g', 17),
            QString::number(2.0 / 2.54, 'g', QLocale::FloatingPointShortest)};
}

// What one run left: the messages, each output's name and bytes, the step
// it recorded and what the field showed at the run.
struct run_seen {
    QStringList messages;
    std::map<std::string, std::string> outputs;
    std::string step;
    QString shown;
    QString typed_shown{};  // the field as the user left it, before the run
};

// The files a run wrote beside the input (and the album's photos), taken
// away for the next run.
std::map<std::string, std::string> take_outputs(const fs::path& folder, const fs::path& input) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path() == input || !e.is_regular_file() || e.path().extension() == ".jpg") continue;
        out[e.path().filename().string()] = test::read_bytes(e.path());
        fs::remove(e.path());
    }
    return out;
}

// What a run said last: its summary or its refusal. A window's questions
// and notes about its earlier runs (Join all pages ?, All pages have
// already been saved.) come before it.
QString last_of(const QStringList& messages) { return messages.isEmpty() ? QString() : messages.back(); }

QString describe(const run_seen& r) {
    QStringList names;
    for (const auto& [name, bytes] : r.outputs) names << QString::fromStdString(name);
    return QStringLiteral("shown \"%1\", messages [%2], outputs [%3], step \"%4\"")
        .arg(r.shown, r.messages.join(QStringLiteral(" | ")), names.join(u','),
             QString::fromStdString(r.step).trimmed());
}

// Two photos, one wide and one tall, for the album.
std::vector<fs::path> write_photos(const fs::path& folder) {
    static const std::string wide = test::framed_jpeg(600, 400, 72), tall = test::framed_jpeg(300, 450, 72);
    test::write_bytes(folder / "wide.jpg", wide);
    test::write_bytes(folder / "tall.jpg", tall);
    return {folder / "wide.jpg", folder / "tall.jpg"};
}

// A window that keeps a list of its own files (the album's photos) is given
// them as a user gives them, by dropping them on its list.
void give_own_files(orvane::ui::tool_window* tool, const fs::path& folder) {
    if (auto* album = dynamic_cast<orvane::ui::album_window*>(tool)) {
        answers a;
        test::controls::drop_files(album->file_list()->viewport(), write_photos(folder));
    }
}

// A window that records no step (manual imposition) numbers each run's
// objects after the last run's: its outputs are compared as qpdf writes
// them out again, numbered from 1, without the numbers they had.
std::map<std::string, std::string> renumbered(const std::map<std::string, std::string>& outputs,
                                              const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : outputs) {
        const fs::path in = folder / "renumbering.pdf", qdf = folder / "renumbered.pdf";
        test::write_bytes(in, bytes);
        test::run_program(
            {"qpdf", "--qdf", "--object-streams=disable", "--static-id", in.string(), qdf.string()});
        std::string kept;
        for (const std::string& line : orvane::base::split_lines(test::read_bytes(qdf)))
            if (line.rfind("%% Original object ID", 0) != 0) kept += line + "\n";
        out[name] = kept;
        fs::remove(in);
        fs::remove(qdf);
    }
    return out;
}

// A field set without typing, as its window hears it: a plain text field
// (the OPA marks') is heard by its edits only.
void set_heard(QLineEdit* field, const QString& text) {
    field->setText(text);
    if (!qobject_cast<orvane::ui::reporting_line_edit*>(field)) emit field->textEdited(text);
}

// One window of one tool in one preferred unit, recording, on one input.
struct walked_window {
    walked_window(const std::string& window_key, const std::string& unit, const fs::path& at)
        : key(window_key), folder(at), input(at / "in.pdf") {
        fs::create_directories(folder / "scripts");
        test::write_bytes(input, test::simple_pdf(2, 200, 300));
        state.pref_unit = unit;
        state.scripts_folder = folder / "scripts";
        state.script_name = folder / "scripts" / "walk.sts";
        orvane::scripts::start_recording(state, true, "walk");
        window = orvane::ui::make_registered_window(window_key, nullptr, state);
        tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
        if (!tool) return;
        tool->set_file_chooser(
            [this](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{input}; });
        tool->show();
        activate();
        give_own_files(tool, folder);
        // A window that records no step (manual imposition) takes its file
        // at the first click and lays out its pages; the runs come after.
        if (!tool->tool().scriptable) {
            answers a;
            click_run();
            take_outputs(folder, input);
        }
    }
    ~walked_window() {
        if (window) window->hide();
        window.reset();
        (void)state.script_file_out.close();
    }

    // The window up and active, as the user has it before each run: a tool
    // that closes after its run (blank PDF) is opened again.
    void activate() {
        if (!tool->isVisible()) tool->show();
        tool->activateWindow();
        (void)QTest::qWaitForWindowActive(tool);
    }

    // Clicks the action button. A tool that runs on no file writes beside
    // the input, where its save dialog is answered.
    void click_run() {
        if (tool->tool().intake == orvane::file_intake::run_at_once) state.files = {input};
        QTest::mouseClick(tool->action_button(), Qt::LeftButton);
    }

    // The run as a user makes it: the text typed into the field, which then
    // loses the focus to a Tab or to the click on the action button.
    run_seen typed_run(QLineEdit* field, const QString& text, bool by_tab) {
        activate();
        answers a(folder / "blank.pdf");
        const std::string before = state.script_file_out.text();
        test::controls::click_and_type(field, text);
        if (by_tab) {
            QTest::keyClick(field, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        const QString typed_shown = field->text();
        click_run();
        run_seen r = seen(a, before, field->text());
        r.typed_shown = typed_shown;
        return r;
    }

    // The same run with the field set to `text` without typing or focus.
    run_seen set_run(QLineEdit* field, const QString& text) {
        activate();
        answers a(folder / "blank.pdf");
        const std::string before = state.script_file_out.text();
        set_heard(field, text);
        click_run();
        return seen(a, before, field->text());
    }

    run_seen seen(const answers& a, const std::string& before, const QString& shown) {
        run_seen r;
        r.messages = a.shown;
        r.outputs = take_outputs(folder, input);
        const std::string& after = state.script_file_out.text();
        r.step = after.size() > before.size() ? after.substr(before.size()) : std::string();
        r.shown = shown;
        return r;
    }

    std::string key;
    fs::path folder, input;
    app_state state;
    std::unique_ptr<QDialog> window;
    orvane::ui::tool_window* tool = nullptr;
};

// The length fields of a window that the user can type into as it opens:
// the fields of its table's length rows, and any other length field it
// holds; the rows whose field is hidden or off are listed.
std::vector<std::pair<std::string, QLineEdit*>> typed_fields(QWidget* w, std::vector<std::string> keys,
                                                             QStringList& passed_over) {
    for (const orvane::ui::length_field* f : w->findChildren<orvane::ui::length_field*>())
        if (!f->isHidden() &&
            std::find(keys.begin(), keys.end(), f->objectName().toStdString()) == keys.end())
            keys.push_back(f->objectName().toStdString());
    // And every field it shows with a unit beside it.
    for (const test::unit_field& f : test::fields_shown_with_a_unit(w))
        if (!f.field->isHidden() && std::find(keys.begin(), keys.end(), f.name.toStdString()) == keys.end())
            keys.push_back(f.name.toStdString());
    std::vector<std::pair<std::string, QLineEdit*>> fields;
    for (const std::string& key : keys) {
        QLineEdit* f = w->findChild<QLineEdit*>(QString::fromStdString(key));
        if (f && f->isVisible() && f->isEnabled() && !f->isReadOnly())
            fields.emplace_back(key, f);
        else
            passed_over << QString::fromStdString(key);
    }
    return fields;
}

// What a user clicks to show a field hidden or off as the window opens:
// the one box whose tick, the one radio button or the one popup row that
// makes it typable.
// False when none does.
bool typable(const QLineEdit* f) { return f->isVisible() && f->isEnabled() && !f->isReadOnly(); }

bool reveal(QWidget* w, QLineEdit* f) {
    auto typable = [f] { return ::typable(f); };
    answers a;
    for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
        if (b->window() != w || !b->isVisible() || !b->isEnabled()) continue;
        QTest::mouseClick(b, Qt::LeftButton);
        if (typable()) return true;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    for (QRadioButton* b : w->findChildren<QRadioButton*>()) {
        if (b->window() != w || !b->isVisible() || !b->isEnabled() || b->isChecked()) continue;
        QTest::mouseClick(b, Qt::LeftButton);
        if (typable()) return true;
    }
    for (QComboBox* p : w->findChildren<QComboBox*>()) {
        if (p->window() != w || !p->isVisible() || !p->isEnabled()) continue;
        const int opening = p->currentIndex();
        for (int row = 0; row < p->count(); ++row) {
            if (row == opening) continue;
            p->setCurrentIndex(row);
            if (typable()) return true;
        }
        p->setCurrentIndex(opening);
    }
    return false;
}

}  // namespace

class length_fields_walk_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        orvane::tools::register_windows();
        test::pass_over_size_hint_warnings();
    }

    // Every window of the table that holds a length field is walked, and
    // every length field it holds is a length row of its tool's table.
    void every_window_with_length_fields_is_walked() {
        const auto tables = tables_of_windows();
        QStringList faults;
        for (const std::string& key : orvane::ui::registered_window_keys()) {
            app_state state;
            state.pref_unit = "mm";
            auto window = orvane::ui::make_registered_window(key, nullptr, state);
            QVERIFY(window);
            const QString k = QString::fromStdString(key);
            const auto fields = window->findChildren<orvane::ui::length_field*>();
            const auto table = tables.find(key);
            if (table == tables.end()) {
                // A window that runs no tool (the defaults) records no step.
                if (!fields.isEmpty() && !dynamic_cast<orvane::ui::tool_window*>(window.get()))
                    qInfo("%s runs no tool: its length fields are not walked", key.c_str());
                else if (!fields.isEmpty())
                    faults << k + QStringLiteral(" has length fields and no table here");
                continue;
            }
            // A field the window never shows (the album's rows and columns,
            // which only carry a replayed line) takes no typing.
            for (const orvane::ui::length_field* f : fields)
                if (!f->isHidden() && std::find(table->second.begin(), table->second.end(),
                                                f->objectName().toStdString()) == table->second.end())
                    faults << k + QStringLiteral(": the length field ") + f->objectName() +
                                  QStringLiteral(" is no length row of the table");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The fields each window and dialog shows with a unit, found by what
    // the user sees: each is a length row of its tool's table, and each
    // length row has such a field.
    void every_field_shown_with_a_unit_is_a_length_row() {
        const auto tables = tables_of_windows();
        QStringList faults;
        std::vector<std::pair<std::string, bool>> keys;
        for (const std::string& key : orvane::ui::registered_window_keys()) keys.emplace_back(key, false);
        for (const std::string& name : orvane::ui::registered_dialog_names()) keys.emplace_back(name, true);
        for (const auto& [key, dialog] : keys) {
            app_state state;
            state.pref_unit = "in";
            auto window = dialog ? orvane::ui::make_registered_dialog(key, nullptr, state)
                                 : orvane::ui::make_registered_window(key, nullptr, state);
            QVERIFY(window);
            window->show();
            QCoreApplication::processEvents();
            if (const QByteArray shots = qgetenv("ORVANE_WALK_SHOTS"); !shots.isEmpty())
                window->grab().save(QString::fromUtf8(shots) + u'/' + QString::fromStdString(key) +
                                    QStringLiteral(".png"));
            const QString k = QString::fromStdString(key);
            const auto found = test::fields_shown_with_a_unit(window.get());
            const auto lists = test::lists_shown_with_a_unit(window.get());
            const auto table = tables.find(key);
            std::set<std::string> shown;
            for (const auto& f : found) {
                shown.insert(f.name.toStdString());
                const QString where =
                    QStringLiteral("%1: %2 (\"%3\", shown with %4)").arg(k, f.name, f.caption, f.unit);
                // A field of a length class that the window never shows
                // (the album's rows and columns) shows no unit.
                if (f.unit == QStringLiteral("length field") && f.field->isHidden()) continue;
                if (preset_dialogs.count(key)) {
                    qInfo("%s: a preset's length", qPrintable(where));
                    continue;
                }
                if (table == tables.end() || std::find(table->second.begin(), table->second.end(),
                                                       f.name.toStdString()) == table->second.end())
                    faults << where + QStringLiteral(" is read as no length");
            }
            if (table != tables.end())
                for (const std::string& row : table->second) {
                    QLineEdit* f = window->findChild<QLineEdit*>(QString::fromStdString(row));
                    // A field hidden as the window opens is looked at
                    // after the click that shows it, with its labels.
                    if (f && !shown.count(row) && !typable(f) && reveal(window.get(), f))
                        for (const auto& again : test::fields_shown_with_a_unit(window.get()))
                            if (again.field == f) shown.insert(row);
                    if (f && !shown.count(row))
                        faults << k + QStringLiteral(": the length row ") + QString::fromStdString(row) +
                                      QStringLiteral(" has no unit shown beside its field");
                }
            for (const auto& l : lists)
                if (!length_lists.count({key, l.list->objectName().toStdString()}))
                    faults << k + QStringLiteral(": the list ") + l.list->objectName() +
                                  QStringLiteral(" holds lengths (") + l.unit +
                                  QStringLiteral(") that no refusal reads");
            window->hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void every_length_field_runs_exact_or_refuses_what_was_typed_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("unit");
        // The walk is the longest test there is: CTest runs it in shards,
        // each taking every n-th row.
        const int shards = std::max(1, qEnvironmentVariableIntValue("ORVANE_WALK_SHARDS"));
        const int shard = qEnvironmentVariableIntValue("ORVANE_WALK_SHARD");
        int row = 0;
        for (const auto& [key, lengths] : tables_of_windows())
            for (const char* unit : {"mm", "cm", "in"})
                if (row++ % shards == shard)
                    QTest::newRow((key + " " + unit).c_str())
                        << QString::fromStdString(key) << QString::fromLatin1(unit);
    }
    void every_length_field_runs_exact_or_refuses_what_was_typed() {
        QFETCH(QString, key);
        QFETCH(QString, unit);
        const std::vector<std::string> lengths = tables_of_windows().at(key.toStdString());
        QStringList faults;
        QStringList unreached;
        test::temp_folder t;
        {
            walked_window w(key.toStdString(), unit.toStdString(), t / "opened");
            QVERIFY(w.tool);
            QVERIFY2(w.tool->action_button()->focusPolicy() & Qt::ClickFocus,
                     "the action button takes no focus");
            QStringList passed_over;
            const auto fields = typed_fields(w.tool, lengths, passed_over);
            QVERIFY(!fields.empty());
            walk(w, fields, unit, faults);
            // A field hidden or off as the window opens is walked in a window
            // of its own, after the one click that shows it.
            for (const QString& name : passed_over) {
                walked_window shown(key.toStdString(), unit.toStdString(),
                                    t / ("shown_" + name.toStdString()));
                QLineEdit* f = shown.tool->findChild<QLineEdit*>(name);
                if (!f || !reveal(shown.tool, f)) {
                    unreached << name;
                    continue;
                }
                walk(shown, {{name.toStdString(), f}}, unit, faults);
            }
        }
        if (!unreached.isEmpty()) qInfo("no click shows: %s", qPrintable(unreached.join(u',')));
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 runs went wrong").arg(faults.size())));
    }

    // The lists whose cells hold lengths, found by their headings or the
    // radio button that makes them lengths, worked as a user works them: a
    // click on the cell, the text typed into its editor, then Tab or a click
    // on the action button. A cell's text is refused naming the cell and
    // the text, or runs as the exact length it stands for (the same bytes as
    // the same length typed as a plain number).
    void every_length_cell_runs_exact_or_refuses_what_was_typed_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("cell");  // the refusal's name of the first cell
        for (const char* unit : {"mm", "in"}) {
            QTest::newRow((std::string("split ") + unit).c_str())
                << QStringLiteral("split") << QString::fromLatin1(unit) << QStringLiteral("Part 1");
            QTest::newRow((std::string("color_strip ") + unit).c_str())
                << QStringLiteral("color_strip") << QString::fromLatin1(unit)
                << QStringLiteral("Row 1 X (mm)");
        }
    }
    void every_length_cell_runs_exact_or_refuses_what_was_typed() {
        QFETCH(QString, key);
        QFETCH(QString, unit);
        QFETCH(QString, cell);
        test::temp_folder t;
        walked_window w(key.toStdString(), unit.toStdString(), t / "list");
        QVERIFY(w.tool);
        const auto lists = test::lists_shown_with_a_unit(w.tool);
        QCOMPARE(lists.size(), std::size_t{1});
        const test::unit_list& list = lists.front();
        if (list.choose) QTest::mouseClick(list.choose, Qt::LeftButton);
        // A list that opens empty (or that a recorded run empties: the
        // colour strip's) is given its first row by its "+".
        QPushButton* plus = nullptr;
        for (QPushButton* b : w.tool->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("+") && b->isVisible() && !plus) plus = b;
        QVERIFY(plus);
        const int column = list.columns.front();
        auto typed_run = [&](const QString& text, bool by_tab) {
            w.activate();
            if (list.list->rowCount() == 0) {
                QTest::mouseClick(plus, Qt::LeftButton);
                if (QWidget* editing = QApplication::focusWidget()) QTest::keyClick(editing, Qt::Key_Escape);
            }
            if (list.list->rowCount() == 0) return run_seen{{QStringLiteral("[no row]")}, {}, {}, {}};
            answers a(w.folder / "blank.pdf");
            const std::string before = w.state.script_file_out.text();
            QTableWidgetItem* item = list.list->item(0, column);
            QTest::mouseClick(list.list->viewport(), Qt::LeftButton, {},
                              list.list->visualItemRect(item).center());
            QCoreApplication::processEvents();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!editor) return run_seen{{QStringLiteral("[no editor]")}, {}, {}, {}};
            test::controls::click_and_type(editor, text);
            if (by_tab) {
                QTest::keyClick(editor, Qt::Key_Tab);
                QCoreApplication::processEvents();
            }
            w.click_run();
            const QTableWidgetItem* after = list.list->item(0, column);
            return w.seen(a, before, after ? after->text() : QString());
        };
        QStringList faults;
        bool by_tab = unit == QStringLiteral("in");
        for (const char* typed_c : typed_texts) {
            const QString typed = QString::fromLatin1(typed_c);
            by_tab = !by_tab;
            const QString where = QStringLiteral("\"%1\" (%2): ").arg(typed, by_tab ? "Tab" : "click");
            const run_seen run = typed_run(typed, by_tab);
            if (unreadable(typed)) {
                const bool refused = run.outputs.empty() && run.step.empty() && !run.messages.isEmpty() &&
                                     last_of(run.messages).startsWith(cell + QStringLiteral(" \"") + typed);
                if (!refused) faults << where + describe(run);
            } else if (typed == QStringLiteral("2cm")) {
                // The cell's unit: the unit its heading names, or the
                // preferred unit its radio button names.
                const QString cell_unit = list.choose ? unit : list.unit;
                const QStringList exact = exact_texts(typed, cell_unit.toStdString());
                const run_seen same = typed_run(exact.front(), by_tab);
                if (run.outputs.empty() || run.outputs != same.outputs)
                    faults << where + describe(run) + QStringLiteral("; exact: ") + describe(same);
            }
        }
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 runs went wrong").arg(faults.size())));
    }

    // A length typed in another unit's name into a field of each window,
    // recorded by the real recorder and replayed as the desktop replays a
    // script: the replay writes the recorded bytes.
    void a_recorded_length_replays_to_the_same_bytes_data() {
        QTest::addColumn<QString>("key");
        for (const auto& [key, lengths] : tables_of_windows())
            // Manual imposition records no step.
            if (key != "manual") QTest::newRow(key.c_str()) << QString::fromStdString(key);
    }
    void a_recorded_length_replays_to_the_same_bytes() {
        QFETCH(QString, key);
        test::temp_folder t;
        // The first field of the window whose run writes a file.
        for (int i = 0;; ++i) {
            const fs::path at = t / std::to_string(i);
            test::recorded_replay run(at, test::simple_pdf(2, 200, 300), "in");
            auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, run.recording);
            auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
            QVERIFY(tool);
            const fs::path input = at / "recorded" / "in.pdf";
            tool->set_file_chooser(
                [&](QWidget*, const QString&, const QString&) { return std::vector<fs::path>{input}; });
            tool->show();
            tool->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(tool));
            give_own_files(tool, at / "recorded");
            if (dynamic_cast<orvane::ui::album_window*>(tool))
                run.replaying.files = write_photos(at / "replayed");
            QStringList passed_over;
            const auto fields = typed_fields(tool, tables_of_windows().at(key.toStdString()), passed_over);
            if (i >= static_cast<int>(fields.size())) QSKIP("no field's run writes a file");
            const QString name = QString::fromStdString(fields[i].first);
            {
                answers a(at / "recorded" / "blank.pdf");
                test::controls::click_and_type(fields[i].second, QStringLiteral("2cm"));
                if (tool->tool().intake == orvane::file_intake::run_at_once) run.recording.files = {input};
                QTest::mouseClick(tool->action_button(), Qt::LeftButton);
            }
            window->hide();
            window.reset();
            QVERIFY(run.stop_recording());
            const auto recorded = take_outputs(at / "recorded", input);
            if (recorded.empty()) continue;
            QString replayed_messages;
            {
                answers a(at / "replayed" / "blank.pdf");
                run.runner.replay("proof");
                replayed_messages = a.shown.join(u'|');
            }
            const auto replayed = take_outputs(at / "replayed", at / "replayed" / "in.pdf");
            for (const auto& [name_out, bytes] : recorded)
                if (fs::path(name_out).extension() == ".pdf") {
                    test::write_bytes(at / name_out, bytes);
                    QVERIFY_QPDF_CHECK_OK(at / name_out);
                }
            QVERIFY2(replayed == recorded,
                     qPrintable(name + QStringLiteral(": replay said \"") + replayed_messages +
                                QStringLiteral("\"; script:\n") +
                                QString::fromStdString(test::read_bytes(at / "scripts" / "proof.sts"))));
            return;
        }
    }

    // A replayed step's exact lengths (what "2cm" typed under inches
    // records) open in the window with the field's decimals, in narrow
    // fields as in wide ones, never as the tail of their digits.
    void a_replayed_length_shows_its_decimals_data() {
        QTest::addColumn<QString>("key");
        for (const auto& [word, fields] : orvane::tools::length_fields())
            QTest::newRow(word.c_str()) << QString::fromStdString(word);
    }
    void a_replayed_length_shows_its_decimals() {
        QFETCH(QString, key);
        const auto fields = orvane::tools::length_fields().at(key.toStdString());
        const double exact = 20.0 / 25.4;
        std::string line;
        for (const auto& f : fields)
            line += (line.empty() ? "" : "|") + std::string(f.key) + "~" +
                    QString::number(exact, 'g', QLocale::FloatingPointShortest).toStdString();
        app_state state;
        state.pref_unit = "in";
        state.run_mode = "r";
        state.script_file.open_text(line + "\r\n");
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        window->show();
        QStringList faults;
        for (const auto& f : fields) {
            auto* field = window->findChild<orvane::ui::length_field*>(QString::fromLatin1(f.key));
            if (!field) continue;
            const QString shown = QString::number(exact, 'f', f.decimals);
            if (field->text() != shown)
                faults << QString::fromLatin1(f.key) + QStringLiteral(": ") + field->text();
        }
        window->hide();
        state.script_file.close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // The OPA margins of single copy and multiple copies open at their
    // millimetre defaults, 3, 13.5 and 2 mm, held in the preferred unit as
    // that exact length: never that many inches or centimetres, nor the
    // 0.12 in that sets a mark 0.14 pt from where 3 mm puts it.
    void the_opa_margins_open_in_the_preferred_unit_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("unit");
        for (const char* key : {"single_copy", "ups"})
            for (const char* unit : {"mm", "cm", "in"})
                QTest::newRow((std::string(key) + " " + unit).c_str())
                    << QString::fromLatin1(key) << QString::fromLatin1(unit);
    }
    void the_opa_margins_open_in_the_preferred_unit() {
        QFETCH(QString, key);
        QFETCH(QString, unit);
        app_state state;
        state.pref_unit = unit.toStdString();
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        const double mm_per_unit = unit == QStringLiteral("in")   ? 25.4
                                   : unit == QStringLiteral("cm") ? 10.0
                                                                  : 1.0;
        const std::pair<const char*, double> margins[] = {
            {"s_margin", 3}, {"t_margin", 13.5}, {"w_margin", 2}};
        const auto held = [&](std::string_view name) -> const orvane::geometry::held_length* {
            auto pick = [name](const auto& st) -> const orvane::geometry::held_length* {
                return name == "s_margin" ? &st.s_margin : name == "t_margin" ? &st.t_margin : &st.w_margin;
            };
            if (auto* u = dynamic_cast<orvane::ui::ups_window*>(window.get()))
                return pick(u->ups().settings());
            if (auto* c = dynamic_cast<orvane::ui::single_copy_window*>(window.get()))
                return pick(c->single_engine().settings());
            return nullptr;
        };
        const auto u = orvane::geometry::unit_from_text(unit.toStdString());
        for (const auto& [name, mm] : margins) {
            // The field shows two decimals; the settings hold the length.
            const QLineEdit* f = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(f);
            QCOMPARE(f->text().toDouble(), std::round(mm / mm_per_unit * 100) / 100);
            const auto* length = held(name);
            QVERIFY(length);
            const double value = length->value(u).value_or(-1);
            QVERIFY2(std::abs(value - mm / mm_per_unit) <= 1e-12,
                     qPrintable(QString::fromLatin1(name) + QStringLiteral(" holds ") +
                                QString::number(value, 'g', 17)));
        }
    }

    // Every count, angle and percentage of every tool window, found by what
    // its table's row holds, worked as a user works it: typed, then Tab or
    // the click on the action button. A text that is no whole number (for a
    // count) or no number (for an angle or a percentage) is refused naming
    // the field and the text, with nothing written and no step recorded (a
    // text size of 0 too, which prints nothing); a text the field takes runs
    // without a word about the field. What each must say is the hand-written
    // table's (support/number_fields_table.h), not the row's declaration.
    void every_number_field_reads_whole_or_refuses_what_was_typed_data() {
        QTest::addColumn<QString>("key");
        for (const auto& [word, fields] : orvane::tools::number_fields())
            QTest::newRow(word.c_str()) << QString::fromStdString(word);
    }
    void every_number_field_reads_whole_or_refuses_what_was_typed() {
        QFETCH(QString, key);
        const auto fields = orvane::tools::number_fields().at(key.toStdString());
        QStringList faults, unreached;
        test::temp_folder t;
        int walked = 0, compared = 0;
        for (const orvane::tools::number_field& f : fields) {
            const std::string name(f.key);
            walked_window w(key.toStdString(), "mm", t / name);
            QVERIFY(w.tool);
            QLineEdit* field = w.tool->findChild<QLineEdit*>(QString::fromStdString(name));
            // A field the window never shows (the album's grid counts, which
            // only carry a replayed line) takes no typing.
            if (!field || (!typable(field) && !reveal(w.tool, field))) {
                unreached << QString::fromStdString(name);
                continue;
            }
            ++walked;
            const QString opening = field->text();
            const QString caption = QString::fromUtf8(f.caption.data(), static_cast<int>(f.caption.size()));
            bool by_tab = false;
            for (const char* typed_c : {"2,5", "0.8", "abc", "1e999", "-5", "0", ""}) {
                const QString typed = QString::fromLatin1(typed_c);
                by_tab = !by_tab;
                const QString where = QStringLiteral("%1 \"%2\" (%3): ")
                                          .arg(QString::fromStdString(name), typed,
                                               by_tab ? QStringLiteral("Tab") : QStringLiteral("click"));
                if (!typable(field) && !reveal(w.tool, field)) {
                    faults << where + QStringLiteral("the field can no longer be typed into");
                    continue;
                }
                const auto* by_hand = test::number_field_of(key.toStdString(), f.key);
                if (!by_hand) {
                    faults << where + QStringLiteral("no hand-written row names the field");
                    continue;
                }
                // A field the tool reads in one of its modes alone is typed
                // into with that mode chosen, as its fields give it ("vblanks~1").
                const auto mode_items = orvane::base::settings_line::parse(by_hand->before);
                for (const auto& item : mode_items.items())
                    if (auto* mode = w.tool->findChild<QLineEdit*>(QString::fromStdString(item.key)))
                        set_heard(mode, QString::fromStdString(item.value));
                const run_seen run = w.typed_run(field, typed, by_tab);
                // A field that takes only digits keeps the keys it takes
                // ("2,5" typed is "25"): the run reads what it holds.
                const QString held = field->validator() ? run.shown : typed;
                const QString refusal =
                    QString::fromStdString(test::refusal_by_hand(*by_hand, held.toStdString()));
                if (!refusal.isEmpty()) {
                    const bool refused = run.outputs.empty() && run.step.empty() &&
                                         run.messages.contains(refusal) && run.shown == held;
                    if (!refused) faults << where + describe(run) + QStringLiteral("; wanted: ") + refusal;
                } else {
                    // A list the field reads whole may still name a page the
                    // input lacks ("2,5" of two pages): that is the file's
                    // refusal, not the reading's.
                    for (const QString& m : run.messages)
                        if ((m.startsWith(caption + QStringLiteral(" \"")) ||
                             m.startsWith(caption + QStringLiteral(" is empty."))) &&
                            !m.contains(QStringLiteral(": this file has no page ")))
                            faults << where + describe(run);
                    // What the window wrote is what the headless job of
                    // the step it recorded writes.
                    // (The album's photos are its window's own list.)
                    if (!run.outputs.empty() && !run.step.empty() &&
                        !dynamic_cast<orvane::ui::album_window*>(w.tool) && ++compared &&
                        headless_job(run.step, w.input, t / (name + "_headless")) != run.outputs)
                        faults << where + QStringLiteral("the headless job of the step writes otherwise: ") +
                                      QString::fromStdString(run.step).trimmed();
                }
                set_heard(field, opening);
            }
        }
        if (!unreached.isEmpty()) qInfo("no click shows: %s", qPrintable(unreached.join(u',')));
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 runs went wrong").arg(faults.size())));
        qInfo("%d runs compared with their headless jobs", compared);
        if (walked == 0) QSKIP("no number field of this window takes typing");
    }

private:
    // The files the headless job of a recorded step ("word" and its
    // settings line) writes beside a copy of `input` in `at`.
    static std::map<std::string, std::string> headless_job(const std::string& step, const fs::path& input,
                                                           const fs::path& at) {
        const auto lines = orvane::base::split_lines(step);
        if (lines.size() < 2) return {};
        fs::create_directories(at);
        const fs::path copy = at / input.filename();
        test::write_bytes(copy, test::read_bytes(input));
        test::recording_user_port user;
        user.answers = {true, true, true, true};
        orvane::scripts::run_step_on_each(orvane::tools::builtin_tools(), lines[0], lines[1], {copy}, user);
        auto out = take_outputs(at, copy);
        fs::remove_all(at);
        return out;
    }

    // Each text typed into each field in turn, the fields put back to what
    // they showed as opened after each run.
    static void walk(walked_window& w, const std::vector<std::pair<std::string, QLineEdit*>>& fields,
                     const QString& unit, QStringList& faults) {
        std::vector<QString> opening;
        for (const auto& [name, f] : fields) opening.push_back(f->text());
        auto put_back = [&] {
            for (std::size_t j = 0; j < fields.size(); ++j)
                if (fields[j].second->text() != opening[j]) set_heard(fields[j].second, opening[j]);
        };
        std::set<std::string> checked;
        // A field reads in the unit shown beside it: the preferred one, or
        // millimetres where the window always works in them.
        std::map<QString, QString> shown_units;
        for (const test::unit_field& f : test::fields_shown_with_a_unit(w.tool))
            if (f.unit == QStringLiteral("mm") || f.unit == QStringLiteral("cm") ||
                f.unit == QStringLiteral("in"))
                shown_units[f.name] = f.unit;
        const int unit_index = unit == QStringLiteral("mm") ? 0 : unit == QStringLiteral("cm") ? 1 : 2;
        int text_index = 0;
        for (const char* typed_c : typed_texts) {
            const QString typed = QString::fromLatin1(typed_c);
            // Each text leaves its field by Tab in one unit and by the click
            // in the next.
            const bool by_tab = (text_index++ + unit_index) % 2 == 0;
            for (const auto& [name, field] : fields) {
                const QString where = QStringLiteral("%1 \"%2\" (%3): ")
                                          .arg(QString::fromStdString(name), typed,
                                               by_tab ? QStringLiteral("Tab") : QStringLiteral("click"));
                // A run may set the form back to how it opened (shapes after
                // a recorded step): the field is shown again as it was.
                if (!typable(field) && !reveal(w.tool, field)) {
                    faults << where + QStringLiteral("the field can no longer be typed into");
                    continue;
                }
                const run_seen run = w.typed_run(field, typed, by_tab);
                if (unreadable(typed)) {
                    // The refusal names the field as its window captions it,
                    // then shows the text typed.
                    const QString caption = QString::fromStdString(caption_of(w.key, name));
                    const QString quoted = QStringLiteral("\"") + typed + QStringLiteral("\"");
                    const bool refused =
                        run.outputs.empty() && run.step.empty() && run.messages.size() == 1 &&
                        (caption.isEmpty() ? run.messages.front().contains(quoted)
                                           : run.messages.front().startsWith(caption + u' ' + quoted));
                    if (!refused || run.shown != typed) faults << where + describe(run);
                } else {
                    put_back();
                    QStringList tried;
                    bool same = false;
                    const auto shown_unit = shown_units.find(QString::fromStdString(name));
                    const QString field_unit = shown_unit == shown_units.end() ? unit : shown_unit->second;
                    // A size never turns a negative typed into it into
                    // another text: a refusal quotes it as typed.
                    if (typed == QStringLiteral("-5") && qobject_cast<orvane::ui::measure*>(field) &&
                        (run.typed_shown != typed ||
                         run.messages.join(u'|').contains(QStringLiteral("\"-5.00\""))))
                        faults << where + QStringLiteral("shows \"%1\" and says: ").arg(run.typed_shown) +
                                      run.messages.join(u'|');
                    // A field shows the length a unit's name gives with its
                    // decimals in its unit (20 mm is 0.79 in), the exact
                    // length held behind them.
                    if (typed == QStringLiteral("2cm") && qobject_cast<orvane::ui::length_field*>(field)) {
                        const int decimals = decimals_of(w.key, name);
                        const double in_unit = field_unit == QStringLiteral("mm")   ? 20.0
                                               : field_unit == QStringLiteral("cm") ? 2.0
                                                                                    : 20.0 / 25.4;
                        const QString two = QString::number(in_unit, 'f', decimals);
                        if (run.typed_shown != two)
                            faults << where + QStringLiteral("shows \"%1\", not \"%2\"")
                                                  .arg(run.typed_shown, two);
                    }
                    for (const QString& value : exact_texts(typed, field_unit.toStdString())) {
                        if (!tried.isEmpty()) put_back();
                        if (!typable(field)) reveal(w.tool, field);
                        const run_seen exact = w.set_run(field, value);
                        // A message quotes the field as it stands ("-5.00"
                        // for a typed "-5").
                        QString said = last_of(run.messages);
                        if (run.shown != exact.shown)
                            said.replace(QStringLiteral("\"") + run.shown + QStringLiteral("\""),
                                         QStringLiteral("\"") + exact.shown + QStringLiteral("\""));
                        const bool same_outputs =
                            w.tool->tool().scriptable
                                ? run.outputs == exact.outputs
                                : renumbered(run.outputs, w.folder) == renumbered(exact.outputs, w.folder);
                        same = same_outputs && said == last_of(exact.messages) &&
                               run.step.empty() == exact.step.empty() &&
                               (!w.tool->tool().scriptable || run.outputs.empty() == run.step.empty());
                        tried << describe(exact);
                        if (same) break;
                    }
                    if (!same)
                        faults << where + describe(run) + QStringLiteral("; exact: ") +
                                      tried.join(QStringLiteral("; or "));
                    for (const auto& [out_name, bytes] : run.outputs) {
                        if (fs::path(out_name).extension() != ".pdf" || !checked.insert(bytes).second)
                            continue;
                        const fs::path file = w.folder / ("checked_" + out_name);
                        test::write_bytes(file, bytes);
                        const auto qpdf = test::qpdf_check(file);
                        fs::remove(file);
                        if (qpdf.exit_code != 0)
                            faults << where + QStringLiteral("qpdf --check: ") +
                                          QString::fromStdString(qpdf.output);
                    }
                }
                put_back();
            }
        }
    }
};

QTEST_MAIN(length_fields_walk_test)
#include "length_fields_walk_qtest.moc"
