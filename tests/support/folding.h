#pragma once
// A written book folded as a binder folds it, read from the file alone. Each
// source page carries its number and a head word (sized_cards: "F7" at its
// centre, "hF7" near its top edge). The sheets' pages are read with
// pdftotext: every label names the cell it stands in and the way its head
// points. Each sheet (two pages of the file, front and back, the back
// turned over the side edge or tumbled) is cut into the blocks its plan
// names and each block is folded, fold after fold, in half (a block of
// three panels a panel over at a time), either way and either side over,
// every order of the folds across and down being tried; the leaves of
// a folded block stand in a stack, each with a face up and a face down.
// Read as a book, spine on the left (or at the top), the faces of the stack
// from the top must show the pages in order with their heads up; blocks
// are inserted one into another or gathered one after another.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test {

struct fold_plan {
    int rows = 1, columns = 2;  // the cells of one block
    // Blocks side by side on a sheet, cut apart before folding (an 8 + 8
    // sheet holds two blocks across).
    int blocks_across = 1, blocks_down = 1;
    // A book bound at its top edge (a vertical centre pin book) reads with
    // its spine at the top; else the spine is on the left.
    bool spine_top = false;
    // The sheets of the file laid one on another, the first on top, and
    // folded together as one (else each is folded apart and inserted or
    // gathered).
    bool together = false;
};

struct folding_report {
    bool in_order = false;
    std::vector<int> order;  // the pages as the folded book reads, nearest to 1..n found
    std::string text;        // what was read, for a failing test
};

// The book of `pages` pages that the sheets of `pdf` fold into.
folding_report fold_book(const std::filesystem::path& pdf, const fold_plan& plan, int pages);

}  // namespace orvane::test
