// Reads PDFs in tests with poppler's pdfinfo: whether it accepts the file,
// its page count, every page's size and its version.
#pragma once

#include <string>
#include <vector>

namespace pagelume::test {

struct PdfPageSize {
    double width = 0;  // points
    double height = 0;
};

struct PdfInfo {
    bool ok = false;  // pdfinfo read the file
    int pages = 0;
    std::vector<PdfPageSize> sizes;  // page 1 first
    std::string version;             // "1.4"
    std::string title;
    std::string error;  // what pdfinfo said when it failed
};

PdfInfo ProbePdf(const std::string& path);

}  // namespace pagelume::test
