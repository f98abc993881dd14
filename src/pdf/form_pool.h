#pragma once
// Builds the form objects of gathered pages on a pool of threads, a window
// of pages ahead of the writer, and hands them over in the writer's order.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pdf/form_object.h"

namespace orvane::pdf {

// Pages are added as the writer takes them, never more than `window()`
// ahead of the one it takes next, so what the pages' jobs and finished
// forms hold stays bounded however long the file; a thread is started for
// every bytes_per_form_thread of content gathered, up to one per core.
class form_pool {
public:
    explicit form_pool(std::size_t count);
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

    // The k-th form, waiting for it; k counts up from 0 by one, each added.
    form_result take(std::size_t k);

private:
    std::size_t slot(std::size_t k) const { return k % window_; }
    void work();

    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    form_scratch scratch_;  // for the forms built on the writer's thread
    const std::size_t cores_;
    const std::size_t window_;
    // By slot (a page's index modulo the window): its job until the writer
    // takes its form, and the form or what stopped it.
    std::vector<form_job> jobs_;
    std::vector<std::optional<form_result>> results_;
    std::vector<std::exception_ptr> errors_;
    const std::size_t count_;
    std::size_t encoded_ = 0;  // content bytes gathered, read by the adding thread only
    std::size_t added_ = 0, next_ = 0, taken_ = 0, waiting_for_ = none;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::vector<std::thread> threads_;
};

}  // namespace orvane::pdf
