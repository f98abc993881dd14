#include "support/folding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "support/backing.h"
#include "support/pdf_tools.h"

namespace orvane::test {

namespace {

// A direction on the sheet as seen from above: x to the right, y down.
struct dir {
    int x = 0, y = 0;
    bool operator==(const dir&) const = default;
};

dir head_of(double hx, double hy) {
    if (std::fabs(hx) > std::fabs(hy)) return {hx > 0 ? 1 : -1, 0};
    return {0, hy > 0 ? 1 : -1};
}

// One leaf of paper: the page facing up and the page facing down, each head
// as seen from above (through the paper for the face down).
struct leaf {
    int up = 0, down = 0;
    dir up_head, down_head;
};

struct cell {
    int r = 0, c = 0;
    bool operator<(const cell& o) const { return r != o.r ? r < o.r : c < o.c; }
};

using stacks = std::map<cell, std::vector<leaf>>;  // each stack from the bottom up

// A page label's cell: its centre counted in steps between the first and the
// last centre of its row or column.
int index_of(double v, double lo, double hi, int count) {
    if (count <= 1 || hi <= lo) return 0;
    return static_cast<int>(std::lround((v - lo) / ((hi - lo) / (count - 1))));
}

struct face {
    int page = 0;
    cell at;
    dir head;
};

std::vector<face> faces_of(const std::vector<placed_word>& words, int rows, int columns) {
    const auto labels = card_words(words, true);
    std::vector<face> out;
    if (labels.empty()) return out;
    double x0 = labels[0].cx, x1 = x0, y0 = labels[0].cy, y1 = y0;
    for (const auto& l : labels) {
        x0 = std::min(x0, l.cx), x1 = std::max(x1, l.cx);
        y0 = std::min(y0, l.cy), y1 = std::max(y1, l.cy);
    }
    for (const auto& l : labels)
        out.push_back({std::stoi(l.card),
                       {index_of(l.cy, y0, y1, rows), index_of(l.cx, x0, x1, columns)},
                       head_of(l.hx, l.hy)});
    return out;
}

// Every way a block of stacks folds down to one stack: the leaves from the
// bottom up and the side of the last fold, the spine.
struct folded {
    std::vector<leaf> stack;
    dir spine;
};

void fold_all(const stacks& s, int r0, int r1, int c0, int c1, dir spine, std::vector<folded>& out) {
    if (r1 - r0 == 1 && c1 - c0 == 1) {
        out.push_back({s.at({r0, c0}), spine});
        return;
    }
    for (const bool across : {true, false}) {  // across: a fold between columns
        const int lo = across ? c0 : r0, hi = across ? c1 : r1;
        for (int b = lo + 1; b < hi; ++b) {
            // An even block folds in half; a block of three panels folds a
            // panel over at a time.
            if ((hi - lo) % 2 == 0 && 2 * (b - lo) != hi - lo) continue;
            for (const bool low_moves : {true, false}) {
                const int moving = low_moves ? b - lo : hi - b;
                if (moving > (low_moves ? hi - b : b - lo)) continue;
                for (const bool over : {true, false}) {
                    stacks next;
                    for (const auto& [at, st] : s) {
                        const int v = across ? at.c : at.r;
                        const bool moves = low_moves ? v < b : v >= b;
                        if (!moves) {
                            auto& target = next[at];
                            // The stationary leaves keep their place: a flap
                            // folded under goes beneath them.
                            target.insert(target.end(), st.begin(), st.end());
                        }
                    }
                    for (const auto& [at, st] : s) {
                        const int v = across ? at.c : at.r;
                        const bool moves = low_moves ? v < b : v >= b;
                        if (!moves) continue;
                        cell to = at;
                        (across ? to.c : to.r) = 2 * b - 1 - v;
                        std::vector<leaf> flap(st.rbegin(), st.rend());
                        for (leaf& l : flap) {
                            std::swap(l.up, l.down);
                            std::swap(l.up_head, l.down_head);
                            for (dir* d : {&l.up_head, &l.down_head}) (across ? d->x : d->y) *= -1;
                        }
                        auto& target = next[to];
                        if (over)
                            target.insert(target.end(), flap.begin(), flap.end());
                        else
                            target.insert(target.begin(), flap.begin(), flap.end());
                    }
                    const int nlo = low_moves ? b : lo, nhi = low_moves ? hi : b;
                    // The fold stands on the side the flap came from.
                    const dir edge = across ? dir{low_moves ? -1 : 1, 0} : dir{0, low_moves ? -1 : 1};
                    if (across)
                        fold_all(next, r0, r1, nlo, nhi, edge, out);
                    else
                        fold_all(next, nlo, nhi, c0, c1, edge, out);
                }
            }
        }
    }
}

dir turned(dir d, int quarter) {
    for (int k = 0; k < quarter; ++k) d = {-d.y, d.x};
    return d;
}

// The readings of a folded stack as a book: turned over or not, and round in
// its plane, with the spine where the plan binds it; each reading lists the
// faces from the top, heads up.
std::vector<std::vector<int>> readings(const folded& f, bool spine_top) {
    std::vector<std::vector<int>> out;
    const dir up{0, -1}, spine_at = spine_top ? dir{0, -1} : dir{-1, 0};
    for (const bool over : {false, true}) {
        std::vector<leaf> stack = f.stack;
        dir spine = f.spine;
        if (over) {
            // Turned over its vertical axis: the stack upside down, left and right change.
            std::reverse(stack.begin(), stack.end());
            for (leaf& l : stack) {
                std::swap(l.up, l.down);
                std::swap(l.up_head, l.down_head);
                l.up_head.x *= -1, l.down_head.x *= -1;
            }
            spine.x *= -1;
        }
        for (int q = 0; q < 4; ++q) {
            if (!(turned(spine, q) == spine_at)) continue;
            std::vector<int> pages;
            bool heads_up = true;
            for (auto l = stack.rbegin(); l != stack.rend(); ++l) {
                // A leaf turned over the spine shows its face down as it
                // turns: over a vertical spine its head stays, over a spine
                // at the top it is reversed.
                const dir down = turned(l->down_head, q);
                heads_up =
                    heads_up && turned(l->up_head, q) == up && (spine_top ? down == dir{0, 1} : down == up);
                pages.push_back(l->up);
                pages.push_back(l->down);
            }
            if (heads_up) out.push_back(pages);
        }
    }
    return out;
}

std::string pages_text(const std::vector<int>& pages) {
    std::string t;
    for (const int p : pages) t += (t.empty() ? "" : " ") + std::to_string(p);
    return t;
}

// How many columns (or rows) the labels of a page stand in: their centres
// counted apart where they lie more than a few points from each other.
int lines_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    int n = 0;
    for (std::size_t k = 0; k < v.size(); ++k)
        if (k == 0 || v[k] - v[k - 1] > 3) ++n;
    return n;
}

}  // namespace

folding_report fold_book(const std::filesystem::path& pdf, const fold_plan& given, int pages) {
    folding_report report;
    const file_words words = words_of(pdf);
    fold_plan plan = given;
    // A block laid a quarter turn round stands on its sheet with its rows
    // across: the plan is read that way round.
    if (!words.pages.empty()) {
        std::vector<double> xs, ys;
        for (const auto& l : card_words(words.pages[0], true)) xs.push_back(l.cx), ys.push_back(l.cy);
        if (lines_of(xs) == plan.rows * plan.blocks_down &&
            lines_of(ys) == plan.columns * plan.blocks_across &&
            plan.rows * plan.blocks_down != plan.columns * plan.blocks_across) {
            std::swap(plan.rows, plan.columns);
            std::swap(plan.blocks_across, plan.blocks_down);
        }
    }
    const int rows = plan.rows * plan.blocks_down, columns = plan.columns * plan.blocks_across;
    // Each block: the readings of its folded leaves, and its first page.
    struct block {
        int first = 0;
        std::vector<std::vector<int>> readings;
    };
    std::vector<std::vector<block>> by_turn(2);
    auto face_text = [](const face& f) {
        const char* way = f.head.y < 0 ? "^" : f.head.y > 0 ? "v" : f.head.x < 0 ? "<" : ">";
        return std::to_string(f.page) + way + "@" + std::to_string(f.at.r) + "," + std::to_string(f.at.c);
    };
    for (std::size_t s = 0; s < words.pages.size(); ++s) {
        report.text += "page " + std::to_string(s + 1) + ":";
        for (const face& f : faces_of(words.pages[s], rows, columns)) report.text += " " + face_text(f);
        report.text += "\n";
    }
    for (int turn = 0; turn < 2; ++turn) {
        std::vector<std::map<cell, leaf>> sheets;
        for (std::size_t s = 0; s + 1 < words.pages.size(); s += 2) {
            std::map<cell, leaf>& sheet = sheets.emplace_back();
            for (const face& f : faces_of(words.pages[s], rows, columns)) {
                sheet[f.at].up = f.page;
                sheet[f.at].up_head = f.head;
            }
            for (face f : faces_of(words.pages[s + 1], rows, columns)) {
                // The back as seen from the front: turned over the side
                // edge, its columns change sides; tumbled, its rows.
                if (turn == 0) {
                    f.at.c = columns - 1 - f.at.c;
                    f.head.x *= -1;
                } else {
                    f.at.r = rows - 1 - f.at.r;
                    f.head.y *= -1;
                }
                sheet[f.at].down = f.page;
                sheet[f.at].down_head = f.head;
            }
        }
        // Each sheet's blocks apart, or the sheets laid one on another, the
        // first on top, and each block of them folded as one.
        const std::size_t groups = plan.together ? 1 : sheets.size();
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t first_sheet = plan.together ? 0 : g;
            const std::size_t end_sheet = plan.together ? sheets.size() : g + 1;
            for (int br = 0; br < plan.blocks_down; ++br) {
                for (int bc = 0; bc < plan.blocks_across; ++bc) {
                    stacks st;
                    block b{pages + 1, {}};
                    for (int r = 0; r < plan.rows; ++r) {
                        for (int c = 0; c < plan.columns; ++c) {
                            auto& stack = st[{r, c}];
                            for (std::size_t k = end_sheet; k-- > first_sheet;) {
                                const leaf l = sheets[k][{br * plan.rows + r, bc * plan.columns + c}];
                                stack.push_back(l);
                                for (const int p : {l.up, l.down})
                                    if (p > 0) b.first = std::min(b.first, p);
                            }
                        }
                    }
                    std::vector<folded> all;
                    fold_all(st, 0, plan.rows, 0, plan.columns, {}, all);
                    std::set<std::vector<int>> seen;
                    for (const folded& f : all)
                        for (auto& r : readings(f, plan.spine_top))
                            if (seen.insert(r).second) b.readings.push_back(std::move(r));
                    by_turn[turn].push_back(std::move(b));
                }
            }
        }
    }
    std::vector<int> wanted(static_cast<std::size_t>(pages));
    std::iota(wanted.begin(), wanted.end(), 1);
    for (auto& blocks : by_turn) {
        std::sort(blocks.begin(), blocks.end(),
                  [](const block& a, const block& b) { return a.first < b.first; });
        const std::size_t k = blocks.size();
        // Every grouping of the blocks in order into sets inserted one into
        // another, the sets gathered one after another; every reading of
        // each block.
        std::vector<std::size_t> choice(k, 0);
        std::function<bool(std::size_t)> each_reading = [&](std::size_t i) -> bool {
            if (i == k) {
                for (std::uint64_t cuts = 0; cuts < (std::uint64_t{1} << (k ? k - 1 : 0)); ++cuts) {
                    std::vector<int> book;
                    std::size_t start = 0;
                    for (std::size_t j = 0; j < k; ++j) {
                        if (j + 1 < k && !((cuts >> j) & 1)) continue;
                        // Blocks start..j inserted one into the next.
                        std::vector<int> set;
                        for (std::size_t m = j + 1; m-- > start;) {
                            const auto& outer = blocks[m].readings[choice[m]];
                            const auto half = static_cast<std::ptrdiff_t>(outer.size() / 2);
                            std::vector<int> wrapped(outer.begin(), outer.begin() + half);
                            wrapped.insert(wrapped.end(), set.begin(), set.end());
                            wrapped.insert(wrapped.end(), outer.begin() + half, outer.end());
                            set = std::move(wrapped);
                        }
                        book.insert(book.end(), set.begin(), set.end());
                        start = j + 1;
                    }
                    if (report.order.empty()) report.order = book;
                    if (book == wanted) {
                        report.order = book;
                        return true;
                    }
                }
                return false;
            }
            for (choice[i] = 0; choice[i] < blocks[i].readings.size(); ++choice[i])
                if (each_reading(i + 1)) return true;
            return false;
        };
        bool readable = k > 0;
        for (const block& b : blocks) readable = readable && !b.readings.empty();
        if (readable && each_reading(0)) {
            report.in_order = true;
            break;
        }
        for (const block& b : blocks) {
            report.text += "block from page " + std::to_string(b.first) + ":";
            if (b.readings.empty()) report.text += " no fold reads with heads up";
            for (const auto& r : b.readings) report.text += " [" + pages_text(r) + "]";
            report.text += "\n";
        }
    }
    if (!report.in_order) report.text += "read: " + pages_text(report.order) + "\n" + words.output;
    return report;
}

}  // namespace orvane::test
