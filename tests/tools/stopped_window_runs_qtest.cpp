// A window's run stopped from outside (a terminal's Ctrl+C, a session's
// SIGTERM at logout) leaves beside its inputs what a stopped headless run
// leaves: nothing but the whole output where it got so far. The test runs
// its own program again as the window's process: rotate or combine on the
// long form, sent the signal while it writes, with the part file unnamed
// as the file system allows or named from the start as on one that does not.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QtTest>

#include "state/app_state.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "support/stopped_runs.h"
#include "tools/pages/combine/combine_window.h"
#include "tools/pages/rotate/rotate_window.h"
#include "tools/window_registry.h"

namespace fs = std::filesystem;
namespace test = orvane::test;

namespace {

// The window the program opens when run as the stopped window's process,
// the folder of its inputs, and the descriptor it tells on that the run
// is about to start.
constexpr const char* window_variable = "ORVANE_STOPPED_WINDOW";
constexpr const char* folder_variable = "ORVANE_STOPPED_WINDOW_FOLDER";
constexpr const char* ready_variable = "ORVANE_STOPPED_WINDOW_READY";

const std::vector<std::string>& inputs_of(const std::string& word) {
    static const std::vector<std::string> rotate = {"job.pdf"};
    static const std::vector<std::string> combine = {"job.pdf", "copy_of_job.pdf"};
    return word == "combine" ? combine : rotate;
}

// The stopped window's process: the tool's window runs on the inputs as a
// user's drop runs it, every message answered.
int run_window(int argc, char** argv, const std::string& word) {
    QApplication app(argc, argv);
    orvane::tools::register_windows();
    const fs::path folder = std::getenv(folder_variable);
    std::vector<fs::path> files;
    for (const std::string& name : inputs_of(word)) files.push_back(folder / name);
    orvane::app_state state;
    std::unique_ptr<orvane::ui::tool_window> window;
    if (word == "combine") {
        auto combine = std::make_unique<orvane::ui::combine_window>(nullptr, state);
        combine->drop_files(files);
        window = std::move(combine);
    } else {
        window = std::make_unique<orvane::ui::rotate_window>(nullptr, state);
        state.files = files;
    }
    window->show();
    const int ready = std::atoi(std::getenv(ready_variable));
    if (::write(ready, "r", 1) != 1) return 3;
    ::close(ready);
    test::message_of([&] { window->do_action(); });
    return 0;
}

// Starts this program as the window's process for `word` on the inputs in
// `dir`; `ready` is the end of the pipe it tells on.
pid_t start_window(const std::string& word, const fs::path& dir, bool named, int& ready) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    const int tell = ::dup(ends[1]);  // without O_CLOEXEC: the window's process holds it
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ORVANE_NAMED_PARTS=", 19) != 0 && std::strncmp(*e, window_variable, 21) != 0)
            environment.emplace_back(*e);
    environment.push_back(std::string(window_variable) + "=" + word);
    environment.push_back(std::string(folder_variable) + "=" + dir.string());
    environment.push_back(std::string(ready_variable) + "=" + std::to_string(tell));
    if (named) environment.emplace_back("ORVANE_NAMED_PARTS=1");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "stopped_window_runs_qtest";
    char* argv[] = {name, nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    ::close(tell);
    ::close(ends[1]);
    ready = ends[0];
    return child;
}

// Waits up to `limit_ms` for the window's process to tell it starts its run.
bool told_ready(int ready, int limit_ms) {
    pollfd wait{ready, POLLIN, 0};
    char byte = 0;
    return ::poll(&wait, 1, limit_ms) == 1 && ::read(ready, &byte, 1) == 1 && byte == 'r';
}

}  // namespace

class stopped_window_runs_test : public QObject {
    Q_OBJECT
private slots:
    void a_window_run_stopped_while_it_writes_leaves_only_its_inputs_data();
    void a_window_run_stopped_while_it_writes_leaves_only_its_inputs();
};

void stopped_window_runs_test::a_window_run_stopped_while_it_writes_leaves_only_its_inputs_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("stop");
    QTest::addColumn<bool>("named");
    // Each word meets each signal and each way of naming the part file
    // once; the headless runner's test takes every combination.
    struct row {
        const char* word;
        int stop;
        bool named;
    };
    for (const row& r : {row{"rotate", SIGINT, false}, row{"rotate", SIGTERM, true},
                         row{"combine", SIGTERM, false}, row{"combine", SIGINT, true}})
        QTest::newRow((std::string(r.word) + (r.stop == SIGINT ? " SIGINT" : " SIGTERM") +
                       (r.named ? " named" : " unnamed"))
                          .c_str())
            << QString(r.word) << r.stop << r.named;
}

void stopped_window_runs_test::a_window_run_stopped_while_it_writes_leaves_only_its_inputs() {
    QFETCH(QString, word);
    QFETCH(int, stop);
    QFETCH(bool, named);
    const std::vector<std::string>& inputs = inputs_of(word.toStdString());
    test::temp_folder dir;
    for (const std::string& name : inputs) fs::create_hard_link(test::large_form(), dir / name);
    int ready = -1;
    const pid_t child = start_window(word.toStdString(), dir.path(), named, ready);
    QVERIFY(child > 0);
    const bool began =
        told_ready(ready, 60'000) && test::wait_until_writing(child, dir.path(), inputs, 60'000);
    ::close(ready);
    if (!began) test::stop_and_wait(child, SIGKILL);
    QVERIFY2(began, "the window's run never wrote its output");
    // Some way into the write, as a user who gives up on a long run stops it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool writing = test::writes_beside(child, dir.path(), inputs);
    const test::stop_end end = test::stop_and_wait(child, stop);
    QVERIFY2(!end.finished, "the input is written too fast");
    QVERIFY2(end.by_signal, std::to_string(end.status).c_str());
    QVERIFY(writing);
    const std::vector<std::string> left = test::left_beside(dir.path(), inputs);
    QVERIFY2(left.empty(), left.empty() ? "" : left.front().c_str());
}

int main(int argc, char** argv) {
    if (const char* word = std::getenv(window_variable); word != nullptr && *word != '\0')
        return run_window(argc, argv, word);
    QApplication app(argc, argv);
    stopped_window_runs_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "stopped_window_runs_qtest.moc"
