#pragma once
// Builds the form objects of gathered pages ahead of the writer, and hands
// them over in the writer's order: on the writer's own thread while the
// pages are cheap beside what the writer does with each, on a pool of
// threads, each handed a batch of pages at a time, once a timing of the
// first pages shows that the work pays for the hand-offs.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pdf/writer/form_object.h"

namespace orvane::pdf {

// When threads pay. A hand-off (waking a thread, waiting for its page) costs
// some microseconds on both sides, and a form built on another core meets
// what was gathered for it out of that core's cache: a page kept as its
// source encodes it, or a filled form's small page, costs less to build
// than that; a page decoded and compressed again costs some hundred times
// more.
struct form_pool_tuning {
    // Pages the writer takes, building their forms itself and timing them,
    // before the pool decides.
    std::size_t probe_pages = 8;
    // The building must take at least this share of the writer's own time
    // for a page (reading, serving and writing it) to be worth moving off.
    double worth_moving = 0.5;
    // The work a thread is handed at once: enough pages that one hand-off
    // is small beside building them.
    std::chrono::nanoseconds batch_work = std::chrono::microseconds(500);
    // The work left for each thread, at the least, for it to be started.
    std::chrono::nanoseconds thread_work = std::chrono::milliseconds(4);
    // The most threads beside the writer's; 0 for one fewer than the cores.
    std::size_t threads = 0;
    // The pages a thread claims at once; 0 to take it from the timing.
    std::size_t batch = 0;
};

// How the pages left are built: `threads` beside the writer's (none: the
// writer builds every page), each claiming `batch` pages at a time.
struct form_pool_plan {
    std::size_t batch = 1;
    std::size_t threads = 0;
};

// The plan for `pages_left` pages whose forms took `build` each and whose
// writing took the writer `writer` each besides, with `window` pages ahead
// and at most `most` threads. No thread is started for building that takes
// less than `worth_moving` of the writer's time; else as many as keep the
// writer from waiting, a batch being `batch_work` of pages, every thread's
// batch and the writer's page fitting in the window, each thread having
// `thread_work` or more to do.
form_pool_plan plan_form_threads(std::chrono::nanoseconds build, std::chrono::nanoseconds writer,
                                 std::size_t pages_left, std::size_t window, std::size_t most,
                                 const form_pool_tuning& tuning);

// Pages are added as the writer takes them, never more than `window()`
// ahead of the one it takes next, so what the pages' jobs and finished
// forms hold stays bounded however long the file. A page no thread has
// claimed when the writer takes it is built by the writer there and then:
// it never waits for work that is not under way.
class form_pool {
public:
    explicit form_pool(std::size_t count, form_pool_tuning tuning = {});
    ~form_pool();
    form_pool(const form_pool&) = delete;
    form_pool& operator=(const form_pool&) = delete;

    // How many pages may be added and not yet taken.
    std::size_t window() const { return window_; }
    // Whether another page fits in the window.
    bool room() const { return added_ < count_ && added_ < taken_ + window_; }

    // Adds the next page, at most as many as the pool was made for and
    // `window()` ahead of the writer.
    void add(form_job job);

    // The pages the pool was made for, and how many were added.
    std::size_t size() const { return count_; }
    std::size_t added() const { return added_; }
    // The page number of the k-th page, added and not yet taken.
    std::int64_t number(std::size_t k) const { return jobs_[slot(k)].page.number; }

    // The k-th form, waiting for it only while a thread builds it; k counts
    // up from 0 by one, each added.
    form_result take(std::size_t k);

    // The threads started so far, and the pages each claims at once.
    std::size_t threads() const { return threads_.size(); }
    std::size_t batch() const { return batch_; }

private:
    using clock = std::chrono::steady_clock;
    std::size_t slot(std::size_t k) const { return k % window_; }
    // Builds a form on the writer's thread, timing it while the pool has
    // not decided.
    form_result build_here(const form_job& job);
    // Once the first pages are timed: the batch, and the threads to start.
    void decide();
    void work();

    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    const form_pool_tuning tuning_;
    form_scratch scratch_;  // for the forms built on the writer's thread
    const std::size_t cores_;
    const std::size_t window_;
    // By slot (a page's index modulo the window): its job until the writer
    // takes its form, and the form or what stopped it.
    std::vector<form_job> jobs_;
    std::vector<std::optional<form_result>> results_;
    std::vector<std::exception_ptr> errors_;
    const std::size_t count_;
    // The writer's timing before the pool decided: each form it built, and
    // its own time between taking one form and asking for the next, less
    // the forms it built in between.
    bool decided_ = false;
    std::vector<std::chrono::nanoseconds> builds_;
    std::chrono::nanoseconds writer_{0}, built_since_{0};
    std::size_t intervals_ = 0;
    std::optional<clock::time_point> taken_at_;
    std::size_t batch_ = 1;
    // Pages [taken_, next_) are built or being built, [next_, added_) wait
    // to be claimed.
    std::size_t added_ = 0, next_ = 0, taken_ = 0, waiting_for_ = none;
    std::size_t idle_ = 0;  // threads waiting for a batch
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::vector<std::thread> threads_;
};

}  // namespace orvane::pdf
