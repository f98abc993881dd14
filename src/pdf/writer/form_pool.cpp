#include "pdf/writer/form_pool.h"

#include <algorithm>
#include <cmath>

namespace orvane::pdf {

form_pool_plan plan_form_threads(std::chrono::nanoseconds build, std::chrono::nanoseconds writer,
                                 std::size_t pages_left, std::size_t window, std::size_t most,
                                 const form_pool_tuning& tuning) {
    form_pool_plan plan;
    // A time read as nothing (a clock too coarse) is a nanosecond.
    const double each = static_cast<double>(std::max<std::int64_t>(build.count(), 1));
    const double rest = static_cast<double>(std::max<std::int64_t>(writer.count(), 1));
    if (tuning.batch > 0)
        plan.batch = tuning.batch;
    else
        plan.batch = static_cast<std::size_t>(
            std::clamp(std::ceil(static_cast<double>(tuning.batch_work.count()) / each), 1.0,
                       static_cast<double>(std::max<std::size_t>(window, 1))));
    if (each < tuning.worth_moving * rest) return plan;
    // Threads enough that the writer, taking a page in `rest`, finds each
    // built; more only wait.
    double wanted = std::ceil(each / rest);
    if (tuning.thread_work.count() > 0)
        wanted = std::min(wanted, std::floor(each * static_cast<double>(pages_left) /
                                             static_cast<double>(tuning.thread_work.count())));
    const std::size_t by_window = window / plan.batch > 1 ? window / plan.batch - 1 : 0;
    plan.threads =
        std::min({most, by_window, static_cast<std::size_t>(std::min(wanted, static_cast<double>(most)))});
    return plan;
}

form_pool::form_pool(std::size_t count, form_pool_tuning tuning)
    : tuning_(tuning),
      cores_(std::max(1u, std::thread::hardware_concurrency())),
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

form_result form_pool::build_here(const form_job& job) {
    if (decided_) return build_form(job, scratch_);
    const clock::time_point start = clock::now();
    form_result result = build_form(job, scratch_);
    const std::chrono::nanoseconds spent = clock::now() - start;
    builds_.push_back(spent);
    built_since_ += spent;
    return result;
}

void form_pool::decide() {
    if (decided_ || intervals_ < tuning_.probe_pages) return;
    decided_ = true;
    // The middle build: the first pages pay for what any first use costs
    // (tables made, memory mapped in).
    std::chrono::nanoseconds build(0);
    if (!builds_.empty()) {
        std::nth_element(builds_.begin(), builds_.begin() + static_cast<std::ptrdiff_t>(builds_.size() / 2),
                         builds_.end());
        build = builds_[builds_.size() / 2];
    }
    const std::chrono::nanoseconds writer(intervals_ ? writer_.count() / static_cast<std::int64_t>(intervals_)
                                                     : 0);
    const form_pool_plan plan = plan_form_threads(build, writer, count_ - next_, window_,
                                                  tuning_.threads ? tuning_.threads : cores_ - 1, tuning_);
    builds_ = {};
    batch_ = plan.batch;
    for (std::size_t t = 0; t < plan.threads; ++t) threads_.emplace_back([this] { work(); });
}

void form_pool::add(form_job job) {
    const std::size_t at = slot(added_);
    if (threads_.empty() && next_ == added_ && !job.annotations.empty()) {
        // No thread is running and the page draws annotations (a filled
        // form's small pages): the form is built now, while what was
        // gathered is still in the cache, and only the page's facts are
        // kept. A page after one that waits waits too, so the pages a
        // thread may later claim follow each other.
        results_[at] = build_here(job);
        jobs_[at] = form_job{};
        jobs_[at].page.number = job.page.number;
        ++added_;
        next_ = added_;
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_[at] = std::move(job);
        ++added_;
        // A thread is woken for a whole batch, or for the last pages.
        wake = idle_ > 0 && (added_ - next_ >= batch_ || added_ == count_);
    }
    if (wake) room_.notify_one();
}

form_result form_pool::take(std::size_t k) {
    const std::size_t at = slot(k);
    if (threads_.empty()) {
        if (!decided_) {
            const clock::time_point now = clock::now();
            if (taken_at_) {
                writer_ += std::chrono::nanoseconds(now - *taken_at_) - built_since_;
                ++intervals_;
            }
            built_since_ = std::chrono::nanoseconds(0);
        }
        // Built when it was added, or built here from what was gathered,
        // which gathering again would only repeat.
        form_result result = results_[at] ? std::move(*results_[at]) : build_here(jobs_[at]);
        results_[at].reset();
        jobs_[at] = form_job{};
        taken_ = k + 1;
        // Threads that start later begin after the pages built here.
        next_ = std::max(next_, taken_);
        if (!decided_) {
            built_since_ = std::chrono::nanoseconds(0);
            taken_at_ = clock::now();
            decide();
        }
        return result;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!results_[at] && !errors_[at] && next_ == k) {
        // No thread claimed it: waiting would only wait for a thread to
        // reach it.
        next_ = k + 1;
        lock.unlock();
        form_result result = build_form(jobs_[at], scratch_);
        jobs_[at] = form_job{};
        taken_ = k + 1;
        return result;
    }
    waiting_for_ = k;
    ready_.wait(lock, [&] { return results_[at].has_value() || errors_[at] != nullptr; });
    waiting_for_ = none;
    taken_ = k + 1;
    // What the page's job held goes as its form is written.
    jobs_[at] = form_job{};
    // The writer's own build would have thrown here (out of memory).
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
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        room_.wait(lock, [&] {
            return stop_ || (added_ > next_ && (added_ - next_ >= batch_ || added_ == count_));
        });
        --idle_;
        if (stop_) return;
        const std::size_t first = next_;
        const std::size_t last = std::min(added_, first + batch_);
        next_ = last;
        lock.unlock();
        for (std::size_t k = first; k < last; ++k) {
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
                std::lock_guard<std::mutex> published(mutex_);
                results_[slot(k)] = std::move(result);
                errors_[slot(k)] = error;
                awaited = waiting_for_ == k;
            }
            if (awaited) ready_.notify_one();
        }
        lock.lock();
    }
}

}  // namespace orvane::pdf
