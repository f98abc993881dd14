#pragma once
// The seams between the core and the desktop. The core never shows a window:
// it speaks to the user, the clock and the desktop through these interfaces,
// which the Qt layer implements and tests fake.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace orvane::base {

// Everything a running tool tells the user or shows on its window.
class user_port {
public:
    virtual ~user_port() = default;
    // A modal message box with a plain sentence.
    virtual void message(std::string_view text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(std::string_view text) = 0;
    // The tool's action button caption ("Reading PDF", "Analyzing PDF", ...).
    virtual void set_caption(std::string_view text) = 0;
    // The field that shows the name of the file being worked on.
    virtual void set_file_name(std::string_view text) = 0;
    virtual void set_progress_maximum(int maximum) = 0;
    virtual void set_progress_value(int value) = 0;
    virtual void set_progress_visible(bool visible) = 0;
    // Runs happen on the one UI thread; the window repaints what changed.
    virtual void repaint() = 0;
    // A save dialog for a new file: `proposed` names the folder it opens in
    // and the name it proposes; nothing when the user cancels. Without a
    // window nobody is asked and the proposal is taken.
    virtual std::optional<std::filesystem::path> choose_save_file(const std::filesystem::path& proposed) {
        return proposed;
    }
};

// A user port without a window to show a caption, a file name or progress
// on: what it says and asks is its subclass's.
class windowless_user_port : public user_port {
public:
    void set_caption(std::string_view) override {}
    void set_file_name(std::string_view) override {}
    void set_progress_maximum(int) override {}
    void set_progress_value(int) override {}
    void set_progress_visible(bool) override {}
    void repaint() override {}
};

// A user port that says and shows nothing, for runs without a window; every
// question gets `answer`.
class silent_user_port final : public windowless_user_port {
public:
    explicit silent_user_port(bool answer = false) : answer_(answer) {}
    void message(std::string_view) override {}
    bool question(std::string_view) override { return answer_; }

private:
    bool answer_;
};

// A user port that hands everything to `inner` as it is: the base of a
// port that changes or notes one thing on the way.
class forwarding_user_port : public user_port {
public:
    explicit forwarding_user_port(user_port& inner) : inner_(inner) {}
    void message(std::string_view text) override { inner_.message(text); }
    bool question(std::string_view text) override { return inner_.question(text); }
    void set_caption(std::string_view text) override { inner_.set_caption(text); }
    void set_file_name(std::string_view text) override { inner_.set_file_name(text); }
    void set_progress_maximum(int maximum) override { inner_.set_progress_maximum(maximum); }
    void set_progress_value(int value) override { inner_.set_progress_value(value); }
    void set_progress_visible(bool visible) override { inner_.set_progress_visible(visible); }
    void repaint() override { inner_.repaint(); }
    std::optional<std::filesystem::path> choose_save_file(const std::filesystem::path& proposed) override {
        return inner_.choose_save_file(proposed);
    }

protected:
    user_port& inner() { return inner_; }

private:
    user_port& inner_;
};

// Opening a file with the desktop's default application.
class opener_port {
public:
    virtual ~opener_port() = default;
    virtual bool open(const std::filesystem::path& file) = 0;
};

// The wall clock, for date fields.
class clock_port {
public:
    virtual ~clock_port() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

class system_clock final : public clock_port {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

// The wall clock an engine uses when nobody passes one.
inline const system_clock& default_system_clock() {
    static const system_clock clock;
    return clock;
}

// The one random generator of the application. Seeded from the system's
// entropy source unless a test passes a seed.
class random_source {
public:
    random_source() : engine_(std::random_device{}()) {}
    explicit random_source(std::uint32_t seed) : engine_(seed) {}
    // A uniformly drawn integer in [low, high].
    std::int64_t in_range(std::int64_t low, std::int64_t high) {
        if (high < low) return low;
        std::uniform_int_distribution<std::int64_t> d(low, high);
        return d(engine_);
    }
    // A uniformly drawn number in [0, 1).
    double unit() {
        std::uniform_real_distribution<double> d(0.0, 1.0);
        return d(engine_);
    }
    std::mt19937& engine() { return engine_; }

private:
    std::mt19937 engine_;
};

}  // namespace orvane::base
