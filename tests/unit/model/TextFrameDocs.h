// Documents with text frames for the tests of the text-frame and story
// operations: references to their frames and stories, the host's command
// log, a save and reopen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BossUtils.h"
#include "HostIDs.h"
#include "IMultiColumnTextFrame.h"
#include "ITextFrameColumn.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "document/OpenDocument.h"
#include "testing/DocumentBuilder.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagelume_test {

using pagehost::CommandLog;
using pagehost::DocumentBuilder;
using pagehost::ItemId;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;

// The graphic frame of item `id`.
inline UIDRef FrameRef(OpenDocument& doc, ItemId id) {
    return UIDRef(&doc.DB(), doc.Nodes().items.at(id));
}
inline UIDRef StoryRef(OpenDocument& doc, int story) {
    return UIDRef(&doc.DB(), doc.Nodes().stories.at(static_cast<std::size_t>(story)));
}
inline InterfacePtr<ITextModel> Story(OpenDocument& doc, int story) {
    return InterfacePtr<ITextModel>(StoryRef(doc, story), UseDefaultIID());
}
// The column container of a text frame, found through the layout tree.
inline InterfacePtr<IMultiColumnTextFrame> Content(OpenDocument& doc, ItemId id) {
    const auto* node = doc.Nodes().Find(doc.Nodes().items.at(id));
    if (!node || node->children.empty())
        return InterfacePtr<IMultiColumnTextFrame>();
    return OpenTestDocuments::Query<IMultiColumnTextFrame>(doc, node->children.front());
}
// The frame's first column.
inline InterfacePtr<ITextFrameColumn> FirstColumn(OpenDocument& doc, ItemId id) {
    InterfacePtr<IMultiColumnTextFrame> content = Content(doc, id);
    if (!content)
        return InterfacePtr<ITextFrameColumn>();
    return InterfacePtr<ITextFrameColumn>(
        &doc.DB(), content->GetColumnUID(IMultiColumnTextFrame::kFirstColumn), UseDefaultIID());
}
inline std::u16string TextOf(OpenDocument& doc, int story) {
    return doc.Model().stories.at(static_cast<std::size_t>(story)).text;
}

// How many commands of `cls` the host processed.
inline int Processed(OpenTestDocuments& docs, ClassID cls) {
    return CommandLog::Of(docs.host()).Count(cls, CommandLog::Event::Processed);
}
inline std::size_t LogSize(OpenTestDocuments& docs) {
    return CommandLog::Of(docs.host()).Entries().size();
}

// Writes the document to a file of the test's own and opens that file.
inline OpenDocument& SaveAndReopen(OpenTestDocuments& docs, OpenDocument& doc,
                                   const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (name + "-" + PAGELUME_DELIVERABLE ".json");
    doc.WriteTo(file);
    OpenDocument& again = docs.OpenFile(file);
    std::filesystem::remove(file);
    return again;
}

}  // namespace pagelume_test
