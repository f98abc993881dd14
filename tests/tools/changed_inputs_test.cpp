// A source another program changes while a run reads it, through the tools
// that read through the mapped file (combine, the library layer, and document
// pages, the copy-writer): a source cut short is refused within seconds,
// with no output; a source whose time alone changed is read as it stands.
#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/file_io.h"
#include "generated_pdf.h"
#include "pdf/hand_pdf.h"
#include "pdf/reader/object_cache.h"
#include "support/damaged_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct outcome {
    bool ok = false;
    std::vector<std::string> messages;
    std::vector<std::string> outputs;  // the files beside the source
    double seconds = 0;                // from the change to the end of the run
    // The first and the last page's text of the first of them, as poppler
    // reads it, blanks trimmed.
    std::vector<std::string> first_and_last;
};

std::string trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t from = 0;
    while (from < text.size() && blank(static_cast<unsigned char>(text[from]))) ++from;
    return text.substr(from);
}

// Runs `run` in a child process as a user who neither owns the source nor
// may lease another's file (nobody), as a shop's shared folder is read: the
// outcome comes back through a pipe, and a failure the child met is told.
void run_as_other_user(const fs::path& folder, const fs::path& in, outcome& o,
                       const std::function<void(outcome&)>& run) {
    fs::permissions(folder, fs::perms::all);
    fs::permissions(in, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        constexpr uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(2);
        outcome child_outcome;
        run(child_outcome);
        std::string said(1, child_outcome.ok ? '1' : '0');
        said += ::testing::Test::HasFailure() ? '1' : '0';
        for (const std::string& m : child_outcome.messages) said += m + '\0';
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t put = ::write(ends[1], said.data() + at, said.size() - at);
            if (put <= 0) ::_exit(3);
            at += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, buffer + got);
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[1], '0') << "the run as another user failed a check";
    o.ok = said[0] == '1';
    for (std::size_t at = 2; at < said.size();) {
        const std::size_t end = said.find('\0', at);
        o.messages.push_back(said.substr(at, end - at));
        at = end + 1;
    }
}

// Step `word` on a source of `bytes`, `change` done to the source while the
// step reads it and `later` at the next caption the step shows; with the
// settings it writes an output with, unless `settings` names others; run by
// a user who does not own the source where `other_user` says so.
outcome run_changed(const std::string& word, const std::string& bytes,
                    const std::function<void(const fs::path&)>& change, const std::string* settings = nullptr,
                    const std::function<void(const fs::path&)>& before = nullptr,
                    const std::function<void(const fs::path&)>& later = nullptr, bool other_user = false) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    test::write_bytes(in, bytes);
    if (before) before(in);
    const auto step = [&](outcome& o) {
        std::chrono::steady_clock::time_point changed;
        test::hooked_user_port user(
            [&] {
                change(in);
                changed = std::chrono::steady_clock::now();
            },
            later ? std::function<void()>([&] { later(in); }) : nullptr);
        user.recorded.answers = std::deque<bool>(8, true);
        const auto written = test::writing_settings();
        const auto line = written.find(word);
        const std::string used = settings ? *settings : line == written.end() ? "" : line->second;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), word, used, {in}, user);
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - changed).count();
        o.ok = run.error.empty() && !run.reports.empty() && run.reports.front().ok;
        o.messages = user.recorded.messages;
    };
    outcome o;
    if (other_user) {
        run_as_other_user(dir.path(), in, o, step);
    } else {
        step(o);
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != "job.pdf") o.outputs.push_back(e.path().filename().string());
    if (!o.outputs.empty()) {
        const fs::path out = dir / o.outputs.front();
        for (const char* page : {"1", "-1"}) {
            std::vector<std::string> argv = {"pdftotext", "-q"};
            if (std::string(page) == "1") {
                argv.insert(argv.end(), {"-f", "1", "-l", "1"});
            } else {
                // The last page: pdftotext counts from the first only.
                const std::string info = test::run_program({"pdfinfo", out.string()}).output;
                const std::size_t at = info.find("Pages:");
                const std::string count = at == std::string::npos
                                              ? "1"
                                              : trimmed(info.substr(at + 6, info.find('\n', at) - at - 6));
                argv.insert(argv.end(), {"-f", count, "-l", count});
            }
            argv.insert(argv.end(), {out.string(), "-"});
            o.first_and_last.push_back(trimmed(test::run_program(argv).output));
        }
    }
    return o;
}

const std::string& long_form() {
    static const std::string form = bench::generate_form_pdf(8000, 13, true, true);
    return form;
}

bool names_the_change(const std::vector<std::string>& messages) {
    for (const std::string& m : messages)
        if (m.find("was changed by another program while it was read") != std::string::npos) return true;
    return false;
}

TEST(changed_inputs, a_source_cut_short_while_it_is_read_is_refused_within_seconds) {
    for (const char* word : {"combine", "page"}) {
        SCOPED_TRACE(word);
        const outcome o = run_changed(word, long_form(),
                                      [](const fs::path& in) { fs::resize_file(in, fs::file_size(in) / 3); });
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(names_the_change(o.messages)) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_TRUE(o.outputs.empty());
        // A handful of messages, not one for each object lost.
        EXPECT_LE(o.messages.size(), 3u);
        // Refused at the first object lost, not after reading on through
        // the rest of the run (which takes some 20 seconds here, sanitizers
        // and all, on an idle machine; a refusal takes 2 to 3). The bound
        // leaves room for a machine busy with other builds.
        EXPECT_LT(o.seconds, 12.0);
    }
}

// Every tool says one thing of a source cut short while it reads it: that
// the source was changed, and nothing of the objects the cut took with it.
TEST(changed_inputs, every_step_says_only_that_a_source_cut_short_was_changed) {
    const std::string source = bench::generate_pdf(400);
    test::for_each_page_step([&](const scripts::tool_registry&, const std::string& word, const std::string&) {
        // Joined whole, the 400 pages would make a page no reader shows,
        // which join refuses before it reads on: two to a page read every
        // page as the other tools do.
        static const std::string two_to_a_page = "jpages~2";
        const outcome o = run_changed(
            word, source, [](const fs::path& in) { fs::resize_file(in, fs::file_size(in) / 3); },
            word == "join" ? &two_to_a_page : nullptr);
        std::string said;
        for (const std::string& m : o.messages) said += "[" + m + "]";
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages.size(), 1u) << said;
        EXPECT_TRUE(names_the_change(o.messages)) << said;
        EXPECT_TRUE(o.outputs.empty());
    });
}

// A file of more pages than the reader keeps parsed is read again page by
// page after the analysis let go of them: the pages read again from the cut
// file must not make the tools that refuse pages of several sizes say so in
// place of the change.
TEST(changed_inputs, a_long_source_cut_short_is_named_changed_by_the_tools_that_check_page_sizes) {
    const std::string source =
        bench::generate_pdf(static_cast<int>(pdf::reader_options{}.parsed_values_kept) + 200);
    for (const char* word : {"blank_page", "centre_pin", "signature", "single_copy"}) {
        SCOPED_TRACE(word);
        const outcome o =
            run_changed(word, source, [](const fs::path& in) { fs::resize_file(in, fs::file_size(in) / 3); });
        std::string said;
        for (const std::string& m : o.messages) said += "[" + m + "]";
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages.size(), 1u) << said;
        EXPECT_TRUE(names_the_change(o.messages)) << said;
        EXPECT_TRUE(o.outputs.empty());
    }
}

TEST(changed_inputs, a_source_whose_time_alone_changed_is_read_as_it_stands) {
    for (const char* word : {"combine", "page"}) {
        SCOPED_TRACE(word);
        const outcome o = run_changed(word, test::simple_pdf(60), [](const fs::path& in) {
            // Both times set, as touch sets them.
            struct stat now {};
            ASSERT_EQ(::stat(in.c_str(), &now), 0);
            struct timespec times[2] = {now.st_atim, now.st_mtim};
            times[0].tv_sec += 30;
            times[1].tv_sec += 30;
            ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
        });
        EXPECT_TRUE(o.ok) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_FALSE(names_the_change(o.messages));
        EXPECT_EQ(o.outputs.size(), 1u);
    }
}

// The same size, other bytes: the digest tells.
TEST(changed_inputs, a_source_rewritten_in_place_while_it_is_read_is_refused) {
    for (const char* word : {"combine", "page"}) {
        SCOPED_TRACE(word);
        const std::string bytes = test::simple_pdf(60);
        const outcome o = run_changed(word, bytes, [&](const fs::path& in) {
            // Written into the same file, as a program that edits in place does.
            std::fstream file(in, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(bytes.rfind("%%EOF") + 4));
            file.put('G');
        });
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(names_the_change(o.messages)) << (o.messages.empty() ? "" : o.messages.front());
        EXPECT_TRUE(o.outputs.empty());
    }
}

// A combine of two inputs neither of which can be leased (one written
// while it is read, the other held open for writing by another program)
// reads both into memory; the one written is refused by name at the end of
// the run, each input read again at most once for each question asked of
// it, never once for each page the output took of it (thousands of reads
// of the whole file, seconds past the end of the run).
TEST(changed_inputs, combine_names_the_changed_input_having_read_each_again_at_most_twice) {
    test::temp_folder dir;
    const std::string bytes = bench::generate_pdf(1500);
    const fs::path job = dir / "job.pdf";
    const fs::path held = dir / "other.pdf";
    test::write_bytes(job, bytes);
    test::write_bytes(held, bytes);
    const int holding = ::open(held.c_str(), O_WRONLY);
    ASSERT_GE(holding, 0);
    std::chrono::steady_clock::time_point changed;
    test::hooked_user_port user([&] {
        // One byte written, the size kept.
        const int fd = ::open(job.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "Q", 1, 1), 1);
        ::close(fd);
        changed = std::chrono::steady_clock::now();
    });
    user.recorded.answers = std::deque<bool>(8, true);
    const std::uint64_t before = base::input_rereads();
    const auto run = scripts::run_step_on_all(tools::builtin_tools(), "combine", "", {job, held}, user);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - changed).count();
    ::close(holding);
    std::string said;
    for (const std::string& m : user.recorded.messages) said += "[" + m + "]";
    EXPECT_TRUE(run.reports.empty() || !run.reports.front().ok) << said;
    ASSERT_EQ(user.recorded.messages.size(), 1u) << said;
    EXPECT_EQ(
        user.recorded.messages.front(),
        "The input file job.pdf was changed by another program while it was read; job_Combined.pdf was not "
        "written.");
    EXPECT_LE(base::input_rereads() - before, 4u);
    EXPECT_EQ(static_cast<int>(std::distance(fs::directory_iterator(dir.path()), {})), 2);
    // A bound for a machine busy with other builds: the reads of the whole
    // file once for each page took minutes under the sanitizers.
    EXPECT_LT(seconds, 20.0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The value the first and the last page of a valued source show, as
// written, and as another program rewrites it in place.
constexpr std::string_view old_value = "1111";
constexpr std::string_view new_value = "2222";

// Sixty pages, the first showing "First 1111" and the last "Last 1111",
// filled out to about `size` bytes by images of 32 KB that the pages
// between them draw: the first page's content stands at the start of the
// file, the last page's at its end, and a run's lookups pass through all
// of it (a long file's pages let go of and read again on the way).
std::string valued_source(std::size_t size) {
    constexpr int pages = 60;
    constexpr std::size_t image_bytes = 32 * 1024;
    const int images = static_cast<int>(std::max<std::size_t>(size / image_bytes, 1));
    // 1 the catalog, 2 the tree, 3 the font, 4 the first page's content,
    // then the images, then the pages and the other contents.
    std::map<int, std::string> objects;
    const auto text_of = [](const std::string& text) {
        return "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    };
    const auto content_stream = [](const std::string& content) {
        return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    };
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[4] = content_stream(text_of("First " + std::string(old_value)));
    // 128 by 85 pixels of RGB: about 32 KB.
    const std::string pixels(128 * 85 * 3, '\x5a');
    for (int k = 0; k < images; ++k)
        objects[5 + k] =
            "<< /Type /XObject /Subtype /Image /Width 128 /Height 85 /ColorSpace /DeviceRGB "
            "/BitsPerComponent 8 /Length " +
            std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream";
    const int first_page = 5 + images;
    std::string kids;
    for (int p = 0; p < pages; ++p) {
        const int page = first_page + 2 * p;
        const int content = p == 0 ? 4 : page + 1;
        std::string drawn, named;
        if (p > 0 && p + 1 < pages) {
            drawn = text_of("Page " + std::to_string(p + 1));
            for (int k = p - 1; k < images; k += pages - 2) {
                drawn += " q 10 0 0 10 20 20 cm /Im" + std::to_string(k) + " Do Q";
                named += " /Im" + std::to_string(k) + " " + std::to_string(5 + k) + " 0 R";
            }
        }
        if (p + 1 == pages) drawn = text_of("Last " + std::string(old_value));
        objects[page] = "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> /XObject <<" +
                        named + " >> >> /Contents " + std::to_string(content) + " 0 R >>";
        if (p > 0) objects[page + 1] = content_stream(drawn);
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                 " /MediaBox [0 0 595 842] >>";
    return test::classic_pdf(objects, 1);
}

// Where the two values stand in a valued source.
std::vector<std::size_t> value_offsets(const std::string& bytes) {
    return {bytes.find("(First " + std::string(old_value)) + 7,
            bytes.rfind("(Last " + std::string(old_value)) + 6};
}

void write_at(const fs::path& in, const std::vector<std::size_t>& offsets,
              std::string_view value = new_value) {
    const int fd = ::open(in.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    for (const std::size_t at : offsets)
        ASSERT_EQ(::pwrite(fd, value.data(), value.size(), static_cast<off_t>(at)),
                  static_cast<ssize_t>(value.size()));
    ::close(fd);
}

// A mapping another program holds of the whole file, shared and writable.
struct shared_map {
    char* bytes = nullptr;
    std::size_t size = 0;
    void map(const fs::path& in) {
        const int fd = ::open(in.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        size = static_cast<std::size_t>(fs::file_size(in));
        void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        // The mapping keeps the file open for writing; the descriptor goes.
        ::close(fd);
        ASSERT_NE(at, MAP_FAILED);
        bytes = static_cast<char*>(at);
    }
    void write(const std::vector<std::size_t>& offsets) {
        for (const std::size_t at : offsets) std::memcpy(bytes + at, new_value.data(), new_value.size());
    }
    // Or the file merely held open for writing, as an editor holds it.
    int writing = -1;
    void open_for_writing(const fs::path& in) {
        writing = ::open(in.c_str(), O_WRONLY);
        ASSERT_GE(writing, 0);
    }
    ~shared_map() {
        if (bytes != nullptr) ::munmap(bytes, size);
        if (writing >= 0) ::close(writing);
    }
};

using change_step = std::function<void(const fs::path&, const std::vector<std::size_t>&, shared_map&)>;

struct change_case {
    const char* name;
    change_step before;
    change_step change;
    // Done once every page is read and written, before the output is kept.
    change_step later = nullptr;
    // Run by a user who neither owns the source nor may lease it.
    bool other_user = false;
    // What a refusal says was done to the source, where only one thing is
    // true; either, where both are.
    const char* refused_as = nullptr;
    // Written below the size from which no digest of a leased source is
    // read (32 MB), refused from it on: a file opened for writing and left
    // as it was, which only a digest tells unchanged.
    bool only_a_digest_tells = false;
    // Read into the run's own memory whatever its size (no lease vouches
    // for it) and put back before the end: written, from the bytes first
    // read.
    bool written = false;
};

// A source of 1, 17, 33 or 70 MB (either side of the size from which a
// leased source is mapped, not read into memory) changed by another
// program at a known point of the run (its progress past the start: the
// source read up to there):
// written in place, through a shared mapping made during the run or
// before it, written with its times put back, appended to, cut short,
// opened for writing and touched, written in place and put back before the
// run ends; and sources the run cannot lease (held open for writing from
// before the run, another user's), written and put back.
// The run refuses it, naming it and what was done to it and writing
// nothing, or writes an output wholly from the bytes it first read: the
// first and the last page show the old value, as poppler reads them.
// Unchanged, it is written.
TEST(changed_inputs, no_output_mixes_bytes_another_program_changed_while_the_source_was_read) {
    const std::vector<change_case> cases = {
        {"unchanged", nullptr, nullptr},
        {"written in place", nullptr,
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at); }},
        {"written through a shared mapping", nullptr,
         [](const fs::path& in, const auto& at, shared_map& m) {
             m.map(in);
             m.write(at);
         }},
        {"written through a shared mapping made before the run",
         [](const fs::path& in, const auto&, shared_map& m) { m.map(in); },
         [](const fs::path&, const auto& at, shared_map& m) { m.write(at); }},
        {"written with its times put back", nullptr,
         [](const fs::path& in, const auto& at, shared_map&) {
             struct stat then {};
             ASSERT_EQ(::stat(in.c_str(), &then), 0);
             write_at(in, at);
             const struct timespec times[2] = {then.st_atim, then.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
         }},
        {"appended to", nullptr,
         [](const fs::path& in, const auto&, shared_map&) {
             std::ofstream(in, std::ios::binary | std::ios::app) << "% appended\n";
         },
         nullptr, false, "changed"},
        {"cut short", nullptr,
         [](const fs::path& in, const auto&, shared_map&) { fs::resize_file(in, fs::file_size(in) * 2 / 3); },
         nullptr, false, "changed"},
        // Opened for writing and left as it was: a large file, whose bytes
        // no digest set aside, is refused for the open, and says so.
        {"opened for writing and touched", nullptr,
         [](const fs::path& in, const auto&, shared_map&) {
             const int fd = ::open(in.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::futimens(fd, nullptr), 0);
             ::close(fd);
         },
         nullptr, false, "opened for writing", true},
        // Leased, the lease broken by the write, and put back before the
        // run ends: the file at the end is the file at the start.
        {"written in place and put back", nullptr,
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at); },
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at, old_value); }},
        // Sources the run cannot lease, changed while it reads them and put
        // back before it ends: a digest of the file at the start and one at
        // the end are alike, so only bytes that cannot change under the run
        // keep the new value out of the output.
        {"held open for writing from before the run, written and put back",
         [](const fs::path& in, const auto&, shared_map& m) { m.open_for_writing(in); },
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at); },
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at, old_value); }, false, nullptr,
         false, true},
        {"another user's, written and put back", nullptr,
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at); },
         [](const fs::path& in, const auto& at, shared_map&) { write_at(in, at, old_value); }, true, nullptr,
         false, true},
    };
    for (const std::size_t megabytes : {1, 17, 33, 70}) {
        const std::string source = valued_source(megabytes << 20);
        const std::vector<std::size_t> offsets = value_offsets(source);
        // The library layer's reading of a source is the copy-writer's:
        // one size of it shows it guarded as well, and keeps the test short.
        for (const std::string word : {"rotate", "combine"}) {
            if (word == "combine" && megabytes != 17) continue;
            for (const change_case& c : cases) {
                SCOPED_TRACE(std::to_string(megabytes) + " MB, " + word + ", " + c.name);
                // Only root can run a step as another user. The library
                // layer shows no caption between its last page and its
                // output's check, so nothing is put back there.
                if ((c.other_user && ::geteuid() != 0) || (c.later && word == "combine")) continue;
                shared_map held;
                const outcome o = run_changed(
                    word, source,
                    [&](const fs::path& in) {
                        if (c.change) c.change(in, offsets, held);
                    },
                    nullptr,
                    [&](const fs::path& in) {
                        if (c.before) c.before(in, offsets, held);
                    },
                    [&](const fs::path& in) {
                        if (c.later) c.later(in, offsets, held);
                    },
                    c.other_user);
                std::string said;
                for (const std::string& m : o.messages) said += "[" + m + "]";
                if (c.only_a_digest_tells) EXPECT_EQ(o.ok, megabytes < 32) << said;
                if (c.written) EXPECT_TRUE(o.ok) << said;
                if (!o.ok) {
                    ASSERT_FALSE(o.messages.empty());
                    const std::string& refusal = o.messages.front();
                    const auto says = [&](std::string_view done) {
                        return (c.refused_as == nullptr || done == c.refused_as) &&
                               refusal.starts_with("The input file job.pdf was " + std::string(done) +
                                                   " by another program while it was read; ");
                    };
                    EXPECT_TRUE(says("changed") || says("opened for writing")) << said;
                    EXPECT_TRUE(refusal.ends_with(" was not written.")) << said;
                    EXPECT_TRUE(o.outputs.empty());
                    EXPECT_TRUE(c.change) << said;
                    continue;
                }
                ASSERT_EQ(o.outputs.size(), 1u) << said;
                EXPECT_EQ(o.first_and_last, (std::vector<std::string>{"First " + std::string(old_value),
                                                                      "Last " + std::string(old_value)}));
            }
        }
    }
}

// A run reads a source whole at most twice: one it cannot lease (held
// open for writing from before the run) into memory, and once more at the
// end to be set against what it read, never again in between; a leased
// one, small and read into memory or large and mapped, is not read again.
TEST(changed_inputs, a_run_reads_its_source_whole_at_most_twice) {
    struct read_case {
        std::size_t megabytes;
        bool held_open;
        std::uint64_t read_again;
    };
    for (const read_case& c :
         std::vector<read_case>{{1, true, 1}, {33, true, 1}, {1, false, 0}, {33, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.megabytes) + " MB" + (c.held_open ? ", held open for writing" : ""));
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, valued_source(c.megabytes << 20));
        shared_map held;
        if (c.held_open) held.open_for_writing(in);
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const std::uint64_t before = base::input_rereads();
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "rotate", "", {in}, user);
        EXPECT_EQ(base::input_rereads() - before, c.read_again);
        ASSERT_FALSE(run.reports.empty());
        EXPECT_TRUE(run.reports.front().ok);
        EXPECT_TRUE(fs::exists(dir / "job_rotated.pdf"));
    }
}

}  // namespace
}  // namespace orvane
