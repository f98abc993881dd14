#include "pdf/form_pool.h"

#include <algorithm>

namespace orvane::pdf {

namespace {

// Encoded page content per thread of the form pool: below it, handing a
// page to another thread costs more than converting it here.
constexpr std::size_t bytes_per_form_thread = 64 * 1024;

}  // namespace

form_pool::form_pool(std::size_t count)
    : cores_(std::max(1u, std::thread::hardware_concurrency())),
      // Enough pages ahead to keep every thread busy while the writer
      // waits on one, few enough that finished forms do not pile up.
      window_(std::min<std::size_t>(std::max<std::size_t>(count, 1), cores_ * 8)),
      jobs_(window_),
      results_(window_),
      errors_(window_),
      count_(count) {}

form_pool::~form_pool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    room_.notify_all();
    for (auto& t : threads_) t.join();
}

void form_pool::add(form_job job) {
    for (const form_content& content : job.contents) encoded_ += content.data.size();
    const std::size_t wanted = std::min(cores_, encoded_ / bytes_per_form_thread);
    const std::size_t at = slot(added_);
    if (threads_.empty() && wanted < 2 && !job.annotations.empty() && next_ == added_) {
        // No thread is worth starting yet and the page draws annotations
        // (a filled form's small pages): the form is built now, while
        // what was gathered is still in the cache, and only the page's
        // facts are kept. Other pages wait for the threads that their
        // content may yet start, as do all pages after one that waits.
        results_[at] = build_form(job, scratch_);
        jobs_[at] = form_job{};
        jobs_[at].page.number = job.page.number;
        ++added_;
        next_ = added_;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_[at] = std::move(job);
        ++added_;
    }
    room_.notify_one();
    while (threads_.size() < wanted) threads_.emplace_back([this] { work(); });
}

form_result form_pool::take(std::size_t k) {
    const std::size_t at = slot(k);
    if (threads_.empty()) {
        // Built when it was added, or built here from what was gathered,
        // which gathering again would only repeat.
        form_result result = results_[at] ? std::move(*results_[at]) : build_form(jobs_[at], scratch_);
        results_[at].reset();
        jobs_[at] = form_job{};
        taken_ = k + 1;
        // Threads that start later begin after the pages built here.
        next_ = std::max(next_, taken_);
        return result;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_for_ = k;
    ready_.wait(lock, [&] { return results_[at].has_value() || errors_[at] != nullptr; });
    waiting_for_ = none;
    taken_ = k + 1;
    // What the page's job held goes as its form is written.
    jobs_[at] = form_job{};
    // The sequential path would have thrown here (out of memory).
    if (errors_[at]) {
        std::exception_ptr error = errors_[at];
        errors_[at] = nullptr;
        std::rethrow_exception(error);
    }
    form_result result = std::move(*results_[at]);
    results_[at].reset();
    return result;
}

void form_pool::work() {
    form_scratch scratch;
    for (;;) {
        std::size_t k = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [&] { return stop_ || next_ < added_; });
            if (stop_) return;
            k = next_++;
        }
        std::optional<form_result> result;
        std::exception_ptr error;
        try {
            // The slot is the adding thread's again only once the
            // writer took this form.
            result = build_form(jobs_[slot(k)], scratch);
        } catch (...) {
            error = std::current_exception();
        }
        bool awaited = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            results_[slot(k)] = std::move(result);
            errors_[slot(k)] = error;
            awaited = waiting_for_ == k;
        }
        if (awaited) ready_.notify_one();
    }
}

}  // namespace orvane::pdf
