// Running text for the benchmarks' documents.
#pragma once

#include <cstddef>
#include <string>

// About `units` characters of words, a paragraph every 60 words; `seed`
// starts the words at another place, so stories differ.
inline std::string RunningText(std::size_t units, std::size_t seed = 0) {
    static const char* const words[] = {
        "The",   "harbour",  "wall",  "was",   "built",     "in",     "1842",  "from",
        "stone", "quarried", "on",    "the",   "hill",      "behind", "town.", "Walk",
        "its",   "length",   "at",    "low",   "tide,",     "and",    "you",   "will",
        "see",   "iron",     "rings", "where", "fishermen", "tied"};
    std::string text;
    for (std::size_t k = seed; text.size() < units; ++k) {
        if (!text.empty())
            text += k % 60 == 0 ? "\r" : " ";
        text += words[k % (sizeof words / sizeof *words)];
    }
    text.resize(units);
    return text;
}
