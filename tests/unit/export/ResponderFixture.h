// The fixture of the description tests: a responder made outside any boss,
// the test documents it works on and, for the tests that walk the layout,
// the collector the walk fills. The plug-in's settings come back after each
// test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "IDocument.h"
#include "InterfacePtr.h"
#include "export/QEX5PRVResponder.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "unit/PluginTestHost.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagelume_test {

class ResponderTest : public ::testing::Test {
protected:
    // A document of one letter page, with `packet` as its XMP when given.
    pagehost::OpenDocument& OpenOnePage(const std::string& packet = "") {
        pagehost::DocumentBuilder builder;
        builder.Spread();
        if (!packet.empty())
            builder.Xmp(packet);
        return fDocs.Open(builder);
    }
    static InterfacePtr<IDocument> DocumentOf(pagehost::OpenDocument& doc) {
        return pagehost::testing::OpenTestDocuments::DocumentOf(doc);
    }

    ScopedPluginSettings fSettings;
    pagehost::testing::OpenTestDocuments fDocs;
    QEX5PRVResponder fResponder{nullptr};
};

// The responder with the collector that the layout walk fills.
class ResponderWalkTest : public ResponderTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector, nullptr);
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fCollector;
    }
    void TearDown() override { SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr; }

    QEX5PRVPageItemCollector fCollector;
};

}  // namespace pagelume_test
