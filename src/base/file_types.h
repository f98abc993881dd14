#pragma once
// The kinds of files that the dialogs and drop targets accept. Every open
// dialog, save dialog and drop target takes its filter from one of these.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::base {

struct file_type {
    std::string_view name;        // "application/pdf", "text/plain", ...
    std::string_view extensions;  // ".pdf" or ".jpeg;.jpg;..." separated by ";"
    std::string_view mac_type;
    std::string_view mac_creator;
    std::string_view type_identifier;
    std::string_view conforms_to;
    std::string_view mime_type;  // empty for every member
    bool imported = true;        // opened, not owned, by the application

    // The extensions without their dots, in order ("pdf").
    std::vector<std::string> extension_list() const;
    // Whether a file name ends in one of the extensions, letter case ignored.
    bool matches(const std::filesystem::path& file) const;
};

namespace file_types {

inline constexpr file_type pdf{"application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf", "", "", true};
inline constexpr file_type text{
    "text/plain",
    ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
    "TEXT",
    "????",
    "public.text",
    "",
    "",
    true};
inline constexpr file_type signature_template{"template", ".stp", "TEXT", "", "public.text", "", "", true};
inline constexpr file_type script{"script", ".sts", "TEXT", "", "public.text", "", "", true};
inline constexpr file_type jpeg{"image/jpeg",  ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw",
                                "public.jpeg", "public.image",          "",     true};

// The five members in their declared order.
const std::vector<const file_type*>& members();

// The names of the five members, each followed by ";": the filter of the
// PDF information and analysis windows' open dialogs.
std::string all();

}  // namespace file_types

}  // namespace orvane::base
