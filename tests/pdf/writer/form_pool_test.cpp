// The form pool hands the writer every page's form in order, the same as
// building each one on the writer's thread, however many threads it starts
// and however many pages each claims at once; it never holds more than its
// window of pages; and it starts threads only where a timing of the first
// pages shows the work pays for the hand-offs.
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/reader/filters.h"
#include "pdf/writer/form_pool.h"
#include "pdf/writer_test_support.h"

namespace orvane::pdf {
namespace {

using namespace std::chrono_literals;

// `pages` pages of text: one stream kept as its source encodes it, two
// streams joined and compressed, a compressed stream decoded and compressed
// again for a turned page, in turn.
std::string text_pages(int pages) {
    std::map<int, std::string> objects;
    int next = 3;
    std::string kids;
    auto stream = [&](const std::string& entries, const std::string& data) {
        const int n = next++;
        objects[n] = "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                     "\nendstream";
        return std::to_string(n) + " 0 R";
    };
    for (int i = 0; i < pages; ++i) {
        std::string text;
        for (int k = 0; k < 20; ++k)
            text += "BT /F1 9 Tf 40 " + std::to_string(800 - 12 * k) + " Td (Line " + std::to_string(k) +
                    " of page " + std::to_string(i) + ") Tj ET\n";
        std::string contents;
        switch (i % 3) {
            case 0: contents = stream("", text); break;
            case 1:
                contents = "[" + stream("", text) + " " +
                           stream("/Filter /FlateDecode", deflate("0 0 m 9 9 l S")) + "]";
                break;
            default: contents = stream("/Filter /FlateDecode", deflate(text)); break;
        }
        const int page = next++;
        objects[page] =
            "<< /Type /Page /Parent 2 0 R /Contents " + contents + (i % 3 == 2 ? " /Rotate 90" : "") + " >>";
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                 " /MediaBox [0 0 595 842] >>";
    return test::classic_pdf(objects, 1);
}

struct built {
    std::string dictionary, data;
    bool operator==(const built&) const = default;
};

built of(const form_result& form) {
    EXPECT_TRUE(form.ok) << form.error;
    return {form.dictionary.write(), form.data};
}

class gathered_pages {
public:
    explicit gathered_pages(int pages) {
        test::read_with_pages(r_, text_pages(pages));
        EXPECT_TRUE(r_.read.ok);
        lookup_ = r_.lookup();
    }
    std::size_t size() const { return r_.read.state.pages.size(); }
    form_job job(std::size_t p) {
        bool warned = false;
        const page_view view(r_.read.state, list_page{p}, r_.read.port);
        return gather_form(r_.read.state, page_form_input(view, lookup_, options_), options_, r_.read.port,
                           warned);
    }

private:
    test::read_pages r_;
    page_attribute_lookup lookup_;
    form_options options_;
};

// Takes every form as the writer does, topping the window up after each,
// and checks the pool never holds more than its window.
std::vector<built> through_pool(gathered_pages& pages, const form_pool_tuning& tuning, std::size_t& threads) {
    form_pool pool(pages.size(), tuning);
    std::vector<built> out;
    std::size_t added = 0;
    auto top_up = [&] {
        while (pool.room() && added < pages.size()) pool.add(pages.job(added++));
        EXPECT_LE(pool.added() - out.size(), pool.window());
    };
    top_up();
    for (std::size_t k = 0; k < pages.size(); ++k) {
        EXPECT_EQ(pool.number(k), pages.job(k).page.number);
        out.push_back(of(pool.take(k)));
        top_up();
    }
    threads = pool.threads();
    return out;
}

TEST(FormPool, HandsOverTheFormsTheWriterWouldBuildInItsOrder) {
    gathered_pages pages(150);
    std::vector<built> expected;
    form_scratch scratch;
    for (std::size_t p = 0; p < pages.size(); ++p) expected.push_back(of(build_form(pages.job(p), scratch)));

    struct row {
        const char* name;
        form_pool_tuning tuning;
        bool threaded;
    };
    const form_pool_tuning never{.thread_work = std::chrono::hours(1)};
    const form_pool_tuning one_each{
        .probe_pages = 0, .worth_moving = 0, .thread_work = 0ns, .threads = 3, .batch = 1};
    const form_pool_tuning batches{
        .probe_pages = 5, .worth_moving = 0, .thread_work = 0ns, .threads = 4, .batch = 7};
    const form_pool_tuning wide{
        .probe_pages = 0, .worth_moving = 0, .thread_work = 0ns, .threads = 2, .batch = 40};
    for (const row& r :
         {row{"never a thread", never, false}, row{"a page at a time", one_each, true},
          row{"batches after timing", batches, true}, row{"batches past the window", wide, true}}) {
        SCOPED_TRACE(r.name);
        std::size_t threads = 0;
        EXPECT_EQ(through_pool(pages, r.tuning, threads), expected);
        EXPECT_EQ(threads > 0, r.threaded) << threads;
    }
}

TEST(FormPool, StartsThreadsOnlyWhereTheWorkPaysForTheHandOff) {
    struct row {
        const char* name;
        std::chrono::nanoseconds build, writer;
        std::size_t left, window, most;
        std::size_t batch, threads;
    };
    const form_pool_tuning tuning;  // half the writer's time, batches of 0.5 ms, 4 ms a thread
    for (const row& r : {
             // Plain pages kept as their source encodes them: a batch worth
             // the hand-off is longer than the window, and all of their
             // building is less than a thread's start.
             row{"2,000 plain pages", 1300ns, 1700ns, 2'000, 128, 15, 128, 0},
             // A filled form's small pages: building them is a fifth of
             // what the writer does with each.
             row{"a filled form", 18us, 97us, 2'000, 128, 15, 28, 0},
             // Pages decoded and compressed again: batches of a few pages,
             // as many threads as the cores allow, or as keep the writer
             // from waiting.
             row{"pages compressed again", 240us, 8us, 500, 128, 15, 3, 15},
             row{"a busy writer", 240us, 80us, 2'000, 128, 15, 3, 3},
             row{"on four cores", 240us, 8us, 2'000, 32, 3, 3, 3},
             row{"one core", 240us, 8us, 2'000, 8, 0, 3, 0},
             // The window holds every thread's batch and the writer's page.
             row{"a narrow window", 50us, 5us, 2'000, 40, 15, 10, 3},
             // Each thread gets 4 ms of work or is not started.
             row{"little work left", 240us, 8us, 40, 128, 15, 3, 2},
         }) {
        SCOPED_TRACE(r.name);
        const form_pool_plan plan = plan_form_threads(r.build, r.writer, r.left, r.window, r.most, tuning);
        EXPECT_EQ(plan.batch, r.batch);
        EXPECT_EQ(plan.threads, r.threads);
    }
}

}  // namespace
}  // namespace orvane::pdf
