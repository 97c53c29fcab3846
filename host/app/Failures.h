// How the failure that ends a command reads. A fault of what the user gave
// (a document, a file, a plug-in, an option, the home folder) is a plain
// error that names the file: "pagehost: FILE: what is wrong". Anything else
// is a fault of the host itself and says so ("pagehost: unexpected failure:
// ..."), so that it is told apart and reported.
#pragma once

#include <exception>
#include <string>

namespace pagehost::app {

// Prints the failure on standard error and answers the exit status.
int ReportFailure(const std::exception& error);

// A fault about `file` as one HostError whose text names the file: the
// fault's own text when it names it already, else "FILE: TEXT".
[[noreturn]] void RethrowNamingFile(const std::string& file, const std::exception& error);

// Runs `work()`; a fault of the user's input that it throws is rethrown
// naming `file` (faults of the host itself pass unchanged).
template <typename Work>
decltype(auto) NamingFile(const std::string& file, Work&& work);

bool IsInputFault(const std::exception& error);

template <typename Work>
decltype(auto) NamingFile(const std::string& file, Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        if (!IsInputFault(e))
            throw;
        RethrowNamingFile(file, e);
    }
}

}  // namespace pagehost::app
