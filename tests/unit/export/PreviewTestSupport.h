// A running host with a document open, for the page-preview tests: the
// three-page fixture (612 x 792, 612 x 792, then 400 x 300 points; page 1
// shows a red picture, page 2 a blue one) or a document built in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostIDs.h"
#include "IDocument.h"
#include "InterfacePtr.h"
#include "document/OpenDocument.h"
#include "export/CreatePagesPreview.h"
#include "unit/PluginTestHost.h"

namespace pagelume_test {

constexpr uint32 k8MiB = 0x800000;

// Sets the preview resolution for the life of the object.
class ScopedResolution {
public:
    explicit ScopedResolution(double dpi) : fSaved(CreatePagesPreview::desiredRes_m) {
        CreatePagesPreview::desiredRes_m = dpi;
    }
    ~ScopedResolution() { CreatePagesPreview::desiredRes_m = fSaved; }

private:
    double fSaved;
};

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Use(pagehost::OpenDocument::Open(std::string(PAGELUME_FIXTURES) + "/three_pages.json"));
    }
    void Use(std::unique_ptr<pagehost::OpenDocument> doc) {
        fDocument.reset();
        fDoc = std::move(doc);
        fDocument = InterfacePtr<IDocument>(fDoc->DocumentRef(), UseDefaultIID());
        ASSERT_TRUE(fDocument);
    }
    UIDRef DocumentRef() { return fDoc->DocumentRef(); }
    UIDRef PageRef(int index) {
        return UIDRef(&fDoc->DB(), fDoc->Nodes().pageList.at(static_cast<size_t>(index)));
    }

    PluginTestHost fHost{PluginParts::kNone};
    std::unique_ptr<pagehost::OpenDocument> fDoc;
    InterfacePtr<IDocument> fDocument;
};

}  // namespace pagelume_test
