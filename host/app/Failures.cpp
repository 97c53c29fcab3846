#include "app/Failures.h"

#include <new>
#include <system_error>

#include "app/AppCommand.h"
#include "app/StoredDescription.h"
#include "core/HostError.h"
#include "format/DocumentError.h"

namespace pagehost::app {

bool IsInputFault(const std::exception& error) {
    // Files that cannot be read or written (std::filesystem::filesystem_error
    // is a system error too) are the user's to mend, like damaged documents.
    return dynamic_cast<const HostError*>(&error) || dynamic_cast<const DocumentError*>(&error) ||
           dynamic_cast<const DescriptionError*>(&error) ||
           dynamic_cast<const std::system_error*>(&error);
}

int ReportFailure(const std::exception& error) {
    if (IsInputFault(error))
        return Fail(error.what());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return Fail("out of memory");
    return Fail(std::string("unexpected failure: ") + error.what());
}

void RethrowNamingFile(const std::string& file, const std::exception& error) {
    const std::string text = error.what();
    if (file.empty() || text.find(file) != std::string::npos)
        throw HostError(text);
    throw HostError(file + ": " + text);
}

}  // namespace pagehost::app
