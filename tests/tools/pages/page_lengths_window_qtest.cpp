// The page tools' windows under inches, worked as a user works them: each
// length typed with a unit's name ("2cm", "100mm") into its field, Tab to
// the next one or the click on the action button taking the focus away.
// Each run writes the bytes the same job in millimetres writes through the
// step runner: the window keeps the exact length the name gives, not the
// two decimals it shows in inches.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_controls.h"
#include "support/qt_modal.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

struct typed_job {
    const char* window;
    const char* mm_line;
    // Each field and what is typed into it under inches, in the order typed.
    std::vector<std::pair<const char*, const char*>> typed;
};

const std::vector<typed_job>& jobs() {
    static const std::vector<typed_job> all{
        {"scale", "s_width~100|s_height~50", {{"s_width", "10cm"}, {"s_height", "50mm"}}},
        {"resize",
         "topm~10|leftm~20|rightm~5|bottomm~2",
         {{"topm", "1cm"}, {"leftm", "2cm"}, {"rightm", "5mm"}, {"bottomm", "2mm"}}},
        {"shapes",
         "p_x1~10|p_y1~20|p_x2~50|p_y2~30",
         {{"p_x1", "1cm"}, {"p_y1", "2cm"}, {"p_x2", "50mm"}, {"p_y2", "3cm"}}},
        {"add_text", "p_x~20|p_y~30", {{"p_x", "2cm"}, {"p_y", "30mm"}}},
        {"pagebox",
         "topm~20|bottomm~3|leftm~7|rightm~1",
         {{"topm", "2cm"}, {"bottomm", "3mm"}, {"leftm", "7mm"}, {"rightm", "0.1cm"}}},
    };
    return all;
}

// The bytes the step runner writes for `line` on a copy of `source` in
// `folder`; empty when it writes none.
std::string step_bytes(const orvane::scripts::tool_registry& tools, const std::string& word,
                       const std::string& line, const fs::path& source, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path in = folder / source.filename();
    fs::copy_file(source, in);
    test::recording_user_port user;
    user.answers = {true, true, true};
    const auto run = orvane::scripts::run_step_on_each(tools, word, line, {in}, user);
    if (run.reports.size() != 1u || !run.reports[0].ok) return {};
    return test::read_bytes(run.reports[0].output);
}

// The one file a run wrote beside the input, taken away.
std::string take_output(const fs::path& folder, const fs::path& input) {
    std::string out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path() == input || !e.is_regular_file()) continue;
        out = test::read_bytes(e.path());
        fs::remove(e.path());
    }
    return out;
}

}  // namespace

class page_lengths_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void lengths_typed_with_unit_names_under_inches_write_the_millimetre_job() {
        const auto tools = orvane::tools::builtin_tools();
        test::temp_folder dir;
        const fs::path source = dir / "a4.pdf";
        test::write_bytes(source, test::simple_pdf(2, 595.276, 841.89));
        for (const typed_job& job : jobs()) {
            const QString name = QString::fromLatin1(job.window);
            // The oracle: the step runner's millimetre job.
            const std::string expected =
                step_bytes(tools, job.window, job.mm_line, source, dir / (job.window + std::string("_mm")));
            QVERIFY2(!expected.empty(), qPrintable(name));

            // Tab after every field, or only the click on the action button
            // after the last one.
            for (const bool tab_after_last : {true, false}) {
                const fs::path folder = dir / (job.window + std::string(tab_after_last ? "_tab" : "_click"));
                fs::create_directories(folder);
                const fs::path input = folder / "a4.pdf";
                fs::copy_file(source, input);
                app_state state;
                state.pref_unit = "in";
                auto window = orvane::ui::make_registered_window(job.window, nullptr, state);
                auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
                QVERIFY2(tool, qPrintable(name));
                tool->set_file_chooser([&input](QWidget*, const QString&, const QString&) {
                    return std::vector<fs::path>{input};
                });
                tool->show();
                tool->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(tool));
                for (std::size_t k = 0; k < job.typed.size(); ++k) {
                    QLineEdit* f = tool->findChild<QLineEdit*>(QString::fromLatin1(job.typed[k].first));
                    QVERIFY2(f && f->isVisible(),
                             qPrintable(name + u' ' + QString::fromLatin1(job.typed[k].first)));
                    test::controls::click_and_type(f, QString::fromLatin1(job.typed[k].second));
                    if (tab_after_last || k + 1 < job.typed.size()) {
                        QTest::keyClick(f, Qt::Key_Tab);
                        QCoreApplication::processEvents();
                    }
                }
                const QString said = test::message_of_saying_yes(
                    [&] { QTest::mouseClick(tool->action_button(), Qt::LeftButton); });
                const std::string written = take_output(folder, input);
                QVERIFY2(!written.empty(), qPrintable(name + QStringLiteral(": ") + said));
                QVERIFY2(
                    written == expected,
                    qPrintable(name + QStringLiteral(" under inches differs from the mm job; said ") + said));
                window->hide();
            }
        }
    }
};

QTEST_MAIN(page_lengths_window_test)
#include "page_lengths_window_qtest.moc"
