/*
 * Runs poppler's pdfinfo on a file and turns its report into a PdfInfo. It asks for pages 1
 * through 100000, so pdfinfo prints a "Page N size:" line for each page. Field picks out the page
 * count, version and title by their line prefixes. A nonzero exit leaves ok false and keeps
 * pdfinfo's standard error.
 */
#include "support/PdfProbe.h"

#include <cstdio>
#include <sstream>

#include "support/Process.h"

namespace pagelume::test {

namespace {

// The text after "Key:" and its blanks, or "" when the line is another key.
bool Field(const std::string& line, const std::string& key, std::string& value) {
    if (line.compare(0, key.size(), key) != 0)
        return false;
    // Skips the blanks after the key, so "Pages:          3" gives "3"; a key with nothing after
    // it gives an empty value.
    const size_t start = line.find_first_not_of(' ', key.size());
    value = start == std::string::npos ? "" : line.substr(start);
    return true;
}

}  // namespace

PdfInfo ProbePdf(const std::string& path) {
    PdfInfo info;
    const ProcessResult result = RunProcess({"/usr/bin/pdfinfo", "-f", "1", "-l", "100000", path});
    if (result.status != 0) {
        info.error = result.err;
        return info;
    }
    std::istringstream lines(result.out);
    std::string line;
    std::string value;
    while (std::getline(lines, line)) {
        if (Field(line, "Pages:", value)) {
            info.pages = std::stoi(value);
        } else if (Field(line, "PDF version:", value)) {
            info.version = value;
        } else if (Field(line, "Title:", value)) {
            info.title = value;
        } else if (line.compare(0, 5, "Page ") == 0 && line.find(" size:") != std::string::npos) {
            PdfPageSize size;
            // Reads the two numbers after " size:": "612 x 792" gives width 612 and height 792,
            // and any unit after them is ignored.
            if (std::sscanf(line.c_str() + line.find(" size:") + 6, " %lf x %lf", &size.width,
                            &size.height) == 2) {
                info.sizes.push_back(size);
            }
        }
    }
    info.ok = true;
    return info;
}

}  // namespace pagelume::test
