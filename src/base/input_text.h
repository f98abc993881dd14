#pragma once
// Checks and rewrites of the free texts that users type into the shared text
// and variable input dialogs: the bracket check of description texts and the
// variables in braces of job, plate and album descriptions.

#include <string>
#include <string_view>
#include <vector>

namespace orvane::base {

// True when the text holds as many "(" as ")". Only the totals count: order
// and nesting do not, and square and curly brackets are ignored, because the
// check guards the literal strings that descriptions become in PDF content.
bool brackets_balanced(std::string_view text);

// One variable of a template: the name between the first "{" and the first
// "}" after it (braces do not nest, so a second "{" belongs to the name).
struct template_variable {
    std::size_t open = 0;   // offset of the "{"
    std::size_t close = 0;  // offset of the matching "}"
    std::string_view name;
};

// The variables of a template in order. An opening brace with no closing
// brace after it ends the scan: it and the text after it are plain text.
std::vector<template_variable> find_variables(std::string_view text);

// The distinct names of a template in order of first appearance; names that
// differ only in letter case are one name, shown as first met.
std::vector<std::string> variable_names(std::string_view text);

// The template with every variable, braces included, replaced by the value
// given for its name (matched as variable_names matches: letter case
// ignored; a name without a value gives the empty text). Values are put in
// as they are and not searched for variables again.
std::string fill_variables(std::string_view text, const std::vector<std::string>& names,
                           const std::vector<std::string>& values);

}  // namespace orvane::base
