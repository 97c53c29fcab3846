// A document that a command opens in front for the length of one action and
// closes afterwards (unless the action closed it). No path: nothing opens.
#pragma once

#include <string>

namespace pagehost {
class Host;
class OpenDocument;
}  // namespace pagehost

namespace pagehost::app {

class FrontDocument {
public:
    // Throws HostError naming the file when the document cannot be opened.
    FrontDocument(Host& host, const std::string& path);
    ~FrontDocument();
    FrontDocument(const FrontDocument&) = delete;
    FrontDocument& operator=(const FrontDocument&) = delete;

private:
    Host& fHost;
    OpenDocument* fDocument = nullptr;
};

}  // namespace pagehost::app
