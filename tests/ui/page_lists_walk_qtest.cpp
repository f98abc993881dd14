// Every page list of every tool window, worked as a user works it: the
// window opened on the choice beside the list (a replayed step's settings,
// as a script leaves them), a list typed that the field reads and run, then
// each text that names no page typed, the field left by Tab and the action
// button clicked. Each is refused in one message box by the field's
// caption, quoting the text and what is wrong, and the output of the first
// run and the inputs stay byte for byte. The fields are the page-list rows
// of each tool's settings table; what each must say is the hand-written
// table's (support/page_fields_table.h).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "state/app_state.h"
#include "support/page_fields_table.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_answers.h"
#include "support/qt_controls.h"
#include "support/qt_offscreen.h"
#include "tools/album/album_frames.h"
#include "tools/length_fields.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

constexpr int fixture_pages = 8;

// The inputs of a field's tool in a folder of their own.
std::vector<fs::path> write_inputs(const fs::path& folder, test::page_input input) {
    std::vector<std::pair<std::string, std::string>> files;
    switch (input) {
        case test::page_input::one_pdf: files = {{"a.pdf", test::simple_pdf(fixture_pages)}}; break;
        case test::page_input::two_pdfs:
            files = {{"a.pdf", test::simple_pdf(fixture_pages)}, {"b.pdf", test::simple_pdf(fixture_pages)}};
            break;
        case test::page_input::photos:
            files = {{"wide.jpg", test::framed_jpeg(600, 400, 72)},
                     {"tall.jpg", test::framed_jpeg(300, 450, 72)}};
            break;
    }
    std::vector<fs::path> out;
    for (const auto& [name, bytes] : files) {
        test::write_bytes(folder / name, bytes);
        out.push_back(folder / name);
    }
    return out;
}

// Every file of the folder by name, with its bytes.
std::map<std::string, std::string> folder_files(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = test::read_bytes(e.path());
    return out;
}

}  // namespace

class page_lists_walk_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        orvane::tools::register_windows();
        test::pass_over_size_hint_warnings();
    }

    void every_page_list_refuses_what_names_no_page_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("key");
        for (const auto& [word, fields] : orvane::tools::page_list_fields())
            for (const auto& f : fields)
                QTest::newRow((word + " " + std::string(f.key)).c_str())
                    << QString::fromStdString(word) << QString::fromUtf8(f.key.data(), f.key.size());
    }
    void every_page_list_refuses_what_names_no_page() {
        QFETCH(QString, word);
        QFETCH(QString, key);
        const auto* by_hand = test::page_field_of(word.toStdString(), key.toStdString());
        QVERIFY2(by_hand, "a hand-written row names the field");
        test::temp_folder t;
        const std::vector<fs::path> inputs = write_inputs(t.path(), by_hand->input);

        // The window as a replayed step opens it: the step's choices shown,
        // the list of its own filled from the files; then the user's own.
        app_state state;
        state.pref_unit = "mm";
        state.run_mode = "r";
        state.files = inputs;
        state.script_file.open_text(std::string(by_hand->before));
        auto window = orvane::ui::make_registered_window(word.toStdString(), nullptr, state);
        auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
        QVERIFY(tool);
        tool->timer()->stop();
        tool->show();
        QCoreApplication::processEvents();
        state.run_mode.clear();
        tool->set_file_chooser([inputs](QWidget*, const QString&, const QString&) { return inputs; });
        QLineEdit* field = tool->findChild<QLineEdit*>(key);
        QVERIFY(field);
        // A window whose replayed choice leaves the list off takes it on as
        // a user does, by the choice its caption names.
        const QString caption =
            QString::fromUtf8(by_hand->caption.data(), static_cast<int>(by_hand->caption.size()));
        if (!field->isEnabled())
            for (QRadioButton* b : tool->findChildren<QRadioButton*>()) {
                if (b->text() != caption) continue;
                // Chosen already by the step, it is chosen again as a user
                // would: another choice first.
                if (b->isChecked() && b->group())
                    for (QAbstractButton* other : b->group()->buttons())
                        if (other != b) {
                            QTest::mouseClick(other, Qt::LeftButton);
                            break;
                        }
                QTest::mouseClick(b, Qt::LeftButton);
            }
        QVERIFY2(field->isVisible() && field->isEnabled(), "the field takes typing");
        // A list of the window's own that a run empties (combine's) takes
        // the files again as a user drops them.
        auto own_list = tool->findChild<QTreeWidget*>(QStringLiteral("file_list"));

        auto typed_run = [&](std::string_view text) {
            if (own_list && own_list->topLevelItemCount() == 0)
                test::controls::drop_files(own_list->viewport(), inputs);
            test::answers a;
            test::controls::click_and_type(field,
                                           QString::fromUtf8(text.data(), static_cast<int>(text.size())));
            QTest::keyClick(field, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QTest::mouseClick(tool->action_button(), Qt::LeftButton);
            return a.shown;
        };
        const auto before = folder_files(t.path());
        const QStringList good = typed_run(by_hand->good);
        const auto earlier = folder_files(t.path());
        QVERIFY2(earlier.size() > before.size(), qPrintable(QStringLiteral("the list read whole writes: ") +
                                                            good.join(QStringLiteral(" | "))));
        QStringList faults;
        for (std::string_view text : test::page_list_texts) {
            // A letter alone in the field is a shortcut's key ("a" for All);
            // letters typed after the first are the user's text, never a
            // word: "cab" stays as typed, its "a" and "b" keys included.
            if (text == "abc") text = "cab";
            const std::string refusal = test::page_refusal_by_hand(
                *by_hand, text, by_hand->input == test::page_input::photos ? 2 : fixture_pages);
            if (refusal.empty()) continue;
            const QStringList said = typed_run(text);
            const QString where =
                QStringLiteral("\"%1\": ").arg(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
            if (said != QStringList{QString::fromStdString(refusal)})
                faults << where + said.join(QStringLiteral(" | ")) + QStringLiteral("; wanted one box: ") +
                              QString::fromStdString(refusal);
            if (folder_files(t.path()) != earlier) faults << where + QStringLiteral("a file was written");
        }
        window->hide();
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 runs went wrong").arg(faults.size())));
    }
};

QTEST_MAIN(page_lists_walk_test)
#include "page_lists_walk_qtest.moc"
